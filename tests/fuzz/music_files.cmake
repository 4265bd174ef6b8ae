# The three music file parsers and the composer behind them; no FluidSynth.
set(GRINDO_MUSIC_DIR ${PROJECT_SOURCE_DIR}/platform/music)
grindo_add_fuzzer(music_files
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/music_files_fuzzer.cpp
          ${GRINDO_MUSIC_DIR}/music_text.cpp ${GRINDO_MUSIC_DIR}/template_file.cpp
          ${GRINDO_MUSIC_DIR}/style_file.cpp ${GRINDO_MUSIC_DIR}/chordmap_file.cpp
          ${GRINDO_MUSIC_DIR}/composer.cpp ${GRINDO_MUSIC_DIR}/midi_writer.cpp
  LIBS platform_api)
