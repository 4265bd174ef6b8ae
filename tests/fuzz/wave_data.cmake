# WaveData over arbitrary bytes, through the headless sound buffer it fills.
grindo_add_fuzzer(wave_data
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_wave_data.cpp
  LIBS audio platform_headless platform_common)
target_include_directories(fuzz_wave_data PRIVATE ${PROJECT_SOURCE_DIR})
