# The game for a browser page, compiled to WebAssembly by emscripten
# (configured through emcmake, see scripts/build-web.sh): the libraries of
# the same folders as the desktop's (added by the top-level CMakeLists),
# over the page's own backend (platform_web), linked into one program,
# grindo-molax.js and .wasm, with the page (index.html and grindo-page.js)
# beside it in web-site/. This file holds only the program's link options
# and the site.
#
# The program hands its thread back to the browser between frames
# (platform/frame_yield.h): ASYNCIFY saves and restores the stack around the
# one wait, grindo_page_await_refresh, which only the main loop reaches by
# direct calls, so indirect calls are left uninstrumented.

set(GRINDO_WEB_SITE_DIR ${CMAKE_BINARY_DIR}/web-site)
set_target_properties(grindo-molax PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${GRINDO_WEB_SITE_DIR})

set(GRINDO_WEB_LIBRARIES ${PROJECT_SOURCE_DIR}/platform/web/web_page.js
                         ${PROJECT_SOURCE_DIR}/platform/web/web_synthesizer.js)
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
    # A factory, createGrindoMolax(Module): the page starts the program anew
    # (Play again) as a fresh instance, every global of the game new.
    -sMODULARIZE=1
    -sEXPORT_NAME=createGrindoMolax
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
set(GRINDO_WEB_DEMO_FILES)
foreach(demo ${GRINDO_DEMO_NAMES})
  string(APPEND GRINDO_WEB_DEMO_FILES "'${demo}', ")
endforeach()
# The page's scripts in the order the page runs them (index.html's loader,
# the program's own last), the files copied beside them, and the list of
# the site's page and program files that scripts/build-web.sh copies: the
# one list of them, so that a new script of the page is named here alone.
set(GRINDO_WEB_PAGE_SCRIPTS share-link.js data-pack.js sound-output.js grindo-page.js mute.js touch.js
                            offline.js)
set(GRINDO_WEB_PAGE_COPIES share-link.js data-pack.js sound-output.js mute.js touch.js offline.js
                           sound-worklet.js manifest.json)
set(GRINDO_WEB_LOADED_SCRIPTS)
foreach(script ${GRINDO_WEB_PAGE_SCRIPTS} grindo-molax.js)
  string(APPEND GRINDO_WEB_LOADED_SCRIPTS "'${script}', ")
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/platform/web/site/grindo-page.js.in
               ${GRINDO_WEB_SITE_DIR}/grindo-page.js @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/platform/web/site/index.html.in
               ${GRINDO_WEB_SITE_DIR}/index.html @ONLY)
foreach(page_file ${GRINDO_WEB_PAGE_COPIES})
  configure_file(${PROJECT_SOURCE_DIR}/platform/web/site/${page_file}
                 ${GRINDO_WEB_SITE_DIR}/${page_file} COPYONLY)
endforeach()
list(JOIN GRINDO_WEB_PAGE_COPIES "\n" grindo_copies)
file(WRITE ${GRINDO_WEB_SITE_DIR}/site-files.txt
     "index.html\ngrindo-page.js\n${grindo_copies}\ngrindo-molax.js\ngrindo-molax.wasm\n")
