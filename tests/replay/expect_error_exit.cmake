# Runs the replay tool on a bad script: it must exit 2, print nothing on
# standard output, and name the problem (LINE, when given) on standard error.
#   cmake -DTOOL=... -DSCRIPT=... [-DLINE=N] [-DARGS=...] -P expect_error_exit.cmake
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
