# Runs the replay tool on a script and expects a level to be cleared during
# the game it plays: a frame of the running game on level 1 with the board
# full again.
#   cmake -DTOOL=... -DSCRIPT=... -P expect_level_clear.cmake
execute_process(
  COMMAND ${TOOL} ${SCRIPT}
  OUTPUT_VARIABLE trace
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "grindo-replay exited with ${result}: ${errors}")
endif()
if(NOT trace MATCHES "\"playing\":1,[^\n]*\"level\":1,[^\n]*\"dotsLeft\":14[0-5],")
  message(FATAL_ERROR "${SCRIPT}: no frame of the game on level 1 with a full board")
endif()
