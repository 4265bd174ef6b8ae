# The three music file parsers and the composer behind them; no FluidSynth.
grindo_add_fuzzer(music_files
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/music_files_fuzzer.cpp
  LIBS audio_music)
