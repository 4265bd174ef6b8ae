# Runs the replay tool on a bad script: it must exit 2, print nothing on
# standard output, and name the problem (LINE, when given) on standard error.
# MESSAGE, when given, is a pattern the error must match; with -DFIFO=ON the
# script is first made a FIFO that nobody writes to.
#   cmake -DTOOL=... -DSCRIPT=... [-DLINE=N] [-DARGS=...] [-DMESSAGE=...] [-DFIFO=ON]
#         -P expect_error_exit.cmake
if(FIFO)
  file(REMOVE ${SCRIPT})
  execute_process(COMMAND mkfifo ${SCRIPT} RESULT_VARIABLE made)
  if(NOT made EQUAL 0)
    message(FATAL_ERROR "could not make the FIFO ${SCRIPT}")
  endif()
endif()
execute_process(
  COMMAND ${TOOL} ${SCRIPT} ${ARGS}
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 2)
  message(FATAL_ERROR "expected exit 2, got ${result}")
endif()
if(NOT output STREQUAL "")
  message(FATAL_ERROR "expected no standard output, got: ${output}")
endif()
if(errors STREQUAL "")
  message(FATAL_ERROR "expected an error message on standard error")
endif()
if(DEFINED LINE AND NOT errors MATCHES ":${LINE}: ")
  message(FATAL_ERROR "the message does not name line ${LINE}: ${errors}")
endif()
if(DEFINED MESSAGE AND NOT errors MATCHES "${MESSAGE}")
  message(FATAL_ERROR "the message does not say '${MESSAGE}': ${errors}")
endif()
