# Runs the replay tool with its trace going to /dev/full and a picture of
# every frame: it must exit 1 with a message at its first failed write, so
# that only the first few frames (those whose trace lines fit in the output's
# buffer) have pictures.
#   cmake -DTOOL=... -DSCRIPT=<a script of many frames> -DOUT=<scratch dir> -P expect_write_failure.cmake
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${TOOL} --frames ${OUT} ${SCRIPT}
  OUTPUT_FILE /dev/full ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 1)
  message(FATAL_ERROR "expected exit 1, got ${result}: ${errors}")
endif()
if(NOT errors MATCHES "cannot write the trace")
  message(FATAL_ERROR "expected a message about the trace, got: ${errors}")
endif()
file(GLOB pictures ${OUT}/*.png)
list(LENGTH pictures count)
if(count GREATER 32)
  message(FATAL_ERROR "${count} frames ran after the trace could not be written")
endif()
