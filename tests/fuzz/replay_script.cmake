# The replay tool's script parser on arbitrary text.
grindo_add_fuzzer(replay_script
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/replay_script_fuzz.cpp
  LIBS replay_script)
