# The shared link's decoder on arbitrary text (a link as the player pastes it).
grindo_add_fuzzer(share_link
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/share_link_fuzz.cpp
  LIBS share_link)
