# The kept best score's parser on arbitrary text.
grindo_add_fuzzer(kept_record
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/kept_record_fuzz.cpp
  LIBS app_options)
