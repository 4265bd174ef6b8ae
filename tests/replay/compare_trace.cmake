# Runs the replay tool on a script and compares its trace with the committed
# one, byte for byte. With -DLINK_MAKER=..., the script is first made a shared
# link by that program and the tool replays the link (--link).
#   cmake -DTOOL=... -DSCRIPT=... -DEXPECTED=... -DACTUAL=... [-DLINK_MAKER=...]
#         -P compare_trace.cmake
set(source ${SCRIPT})
if(DEFINED LINK_MAKER)
  execute_process(
    COMMAND ${LINK_MAKER} ${SCRIPT}
    OUTPUT_VARIABLE link
    OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE made)
  if(NOT made EQUAL 0)
    message(FATAL_ERROR "the link of ${SCRIPT} could not be made")
  endif()
  set(source --link "https://example.org/grindo/?mute${link}")
endif()
execute_process(
  COMMAND ${TOOL} ${source}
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
