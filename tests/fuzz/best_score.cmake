# The kept best score's parser on arbitrary text.
grindo_add_fuzzer(best_score
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/best_score_fuzz.cpp
  LIBS app_best_score)
