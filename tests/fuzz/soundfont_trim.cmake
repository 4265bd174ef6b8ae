# The sound font trimmer's SoundFont 2 reader, over any bytes.
grindo_add_fuzzer(soundfont_trim
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/soundfont_trim_fuzzer.cpp
  LIBS soundfont_trim)
