# The game for a browser page, compiled to WebAssembly by emscripten
# (configured through emcmake, see scripts/build-web.sh): the same sources
# of every layer above the platform, over the page's own backend
# (platform/web/), linked into one program, grindo-molax.js and .wasm, with
# the page (index.html and grindo-page.js) beside it in web-site/.
#
# The program hands its thread back to the browser between frames
# (platform/frame_yield.h): ASYNCIFY saves and restores the stack around the
# one wait, grindo_page_await_refresh, which only the main loop reaches by
# direct calls, so indirect calls are left uninstrumented.

set(GRINDO_WEB_SITE_DIR ${CMAKE_BINARY_DIR}/web-site)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${GRINDO_WEB_SITE_DIR})

file(GLOB GRINDO_WEB_SOURCES CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/game/*.cpp
     ${PROJECT_SOURCE_DIR}/video/*.cpp
     ${PROJECT_SOURCE_DIR}/audio/*.cpp
     ${PROJECT_SOURCE_DIR}/audio/music/*.cpp
     ${PROJECT_SOURCE_DIR}/platform/common/*.cpp
     ${PROJECT_SOURCE_DIR}/platform/file/*.cpp
     ${PROJECT_SOURCE_DIR}/platform/web/*.cpp)
list(APPEND GRINDO_WEB_SOURCES
     ${PROJECT_SOURCE_DIR}/frame/frame.cpp
     ${PROJECT_SOURCE_DIR}/demo/replay_script.cpp
     ${PROJECT_SOURCE_DIR}/demo/script_writer.cpp
     ${PROJECT_SOURCE_DIR}/platform/bmp/bmp_header.cpp
     ${PROJECT_SOURCE_DIR}/platform/bmp/bmp_decoder.cpp
     ${PROJECT_SOURCE_DIR}/platform/common/display/memory_display.cpp
     ${PROJECT_SOURCE_DIR}/platform/synth/performance.cpp
     ${PROJECT_SOURCE_DIR}/platform/synth/synth_music.cpp)
# The program above the platform: app/'s CMakeLists, the same as the
# desktop build's, define the page's program (app/page/). Until the lower
# layers' CMakeLists serve here too, their sources above are compiled into
# the program, and the targets app/ links name only the include folders.
add_compile_definitions(GRINDO_YIELD_BETWEEN_FRAMES)
foreach(layer game frame video audio replay_script platform_api platform_file
              platform_file_replace platform_recording_file)
  add_library(${layer} INTERFACE)
  target_include_directories(${layer} INTERFACE ${PROJECT_SOURCE_DIR} ${GRINDO_GENERATED_DIR}
                                                ${CMAKE_BINARY_DIR}/generated)
endforeach()
add_subdirectory(${PROJECT_SOURCE_DIR}/app ${CMAKE_BINARY_DIR}/app)
target_sources(grindo-molax PRIVATE ${GRINDO_WEB_SOURCES})
grindo_target_defaults(grindo-molax)
target_include_directories(grindo-molax PRIVATE ${PROJECT_SOURCE_DIR} ${GRINDO_GENERATED_DIR}
                                                ${CMAKE_BINARY_DIR}/generated)
# WebAssembly's 128-bit SIMD (every current browser has it): the keyed
# copies' vector lanes and the picture's row scans become single instructions
# instead of eight scalar ones each.
target_compile_options(grindo-molax PRIVATE -msimd128)

set(GRINDO_WEB_LIBRARIES ${PROJECT_SOURCE_DIR}/platform/web/web_page.js)
if(EXISTS ${PROJECT_SOURCE_DIR}/platform/web/web_synthesizer.js)
  list(APPEND GRINDO_WEB_LIBRARIES ${PROJECT_SOURCE_DIR}/platform/web/web_synthesizer.js)
endif()
set(GRINDO_WEB_LINK_OPTIONS
    -sENVIRONMENT=web
    -msimd128
    -sASYNCIFY
    "-sASYNCIFY_IMPORTS=['grindo_page_await_refresh']"
    -sASYNCIFY_IGNORE_INDIRECT=1
    -sASYNCIFY_STACK_SIZE=16384
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=33554432
    -sEXIT_RUNTIME=1
    "-sEXPORTED_FUNCTIONS=['_main','_grindo_web_key','_grindo_web_event','_grindo_web_mix','_grindo_web_frames','_grindo_web_flush_recording','_grindo_web_touch_down','_grindo_web_touch_move','_grindo_web_touch_up','_grindo_web_waits_for_space']"
    "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']")
foreach(library ${GRINDO_WEB_LIBRARIES})
  list(APPEND GRINDO_WEB_LINK_OPTIONS "SHELL:--js-library ${library}")
endforeach()
target_link_options(grindo-molax PRIVATE ${GRINDO_WEB_LINK_OPTIONS})
set_property(TARGET grindo-molax APPEND PROPERTY LINK_DEPENDS ${GRINDO_WEB_LIBRARIES})

# The page: its script learns the data files' and demos' names from here.
set(GRINDO_WEB_DATA_FILES)
foreach(file ${GRINDO_DATA_FILES})
  string(APPEND GRINDO_WEB_DATA_FILES "'${file}', ")
endforeach()
file(GLOB GRINDO_WEB_DEMOS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/demos/*.script)
set(GRINDO_WEB_DEMO_FILES)
foreach(demo ${GRINDO_WEB_DEMOS})
  get_filename_component(name ${demo} NAME)
  string(APPEND GRINDO_WEB_DEMO_FILES "'${name}', ")
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/platform/web/site/grindo-page.js.in
               ${GRINDO_WEB_SITE_DIR}/grindo-page.js @ONLY)
foreach(page_file index.html data-pack.js touch.js offline.js sound-worklet.js
                  manifest.json)
  configure_file(${PROJECT_SOURCE_DIR}/platform/web/site/${page_file}
                 ${GRINDO_WEB_SITE_DIR}/${page_file} COPYONLY)
endforeach()
