# The BMP header check with our decoder and SDL's loader behind it, over
# arbitrary bytes; SDL's decoded image is then copied into a surface and
# blitted.
grindo_add_fuzzer(bmp
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bmp_fuzzer.cpp
  LIBS platform_sdl_bmp platform_bmp platform_common)
