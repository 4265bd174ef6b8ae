# Runs the replay tool on a script and compares its trace with the committed
# one, byte for byte.
#   cmake -DTOOL=... -DSCRIPT=... -DEXPECTED=... -DACTUAL=... -P compare_trace.cmake
execute_process(
  COMMAND ${TOOL} ${SCRIPT}
  OUTPUT_FILE ${ACTUAL}
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "grindo-replay exited with ${result}: ${errors}")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E compare_files ${EXPECTED} ${ACTUAL}
  RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "trace differs from ${EXPECTED}; see ${ACTUAL} (diff them; "
                      "if the change is meant, run tests/replay/regenerate.sh)")
endif()
