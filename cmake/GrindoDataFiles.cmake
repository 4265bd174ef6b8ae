# The 29 data files the game reads from its folder, read from the one list in
# assets/data_files.txt: the images and the sound effects the asset maker
# writes, and the music files copied from assets/. Sets GRINDO_IMAGE_FILES,
# GRINDO_SOUND_FILES, GRINDO_MUSIC_FILES and GRINDO_DATA_FILES (all of them),
# GRINDO_DATA_MANIFEST (the list's path), and the interface library
# data_files, whose generated header assets/data_files.h gives the code the
# same names.
set(GRINDO_DATA_MANIFEST ${PROJECT_SOURCE_DIR}/assets/data_files.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${GRINDO_DATA_MANIFEST})

set(GRINDO_IMAGE_FILES)
set(GRINDO_SOUND_FILES)
set(GRINDO_MUSIC_FILES)
set(GRINDO_DATA_FILES)
set(grindo_extension_image bmp)
set(grindo_extension_sound wav)
file(STRINGS ${GRINDO_DATA_MANIFEST} grindo_manifest_lines)
foreach(grindo_line IN LISTS grindo_manifest_lines)
  if(grindo_line MATCHES "^[ \t]*(#.*)?$")
    continue()
  endif()
  if(NOT grindo_line MATCHES "^(image|sound|music) ([A-Za-z][A-Za-z0-9_]*)\\.([a-z0-9]+)$")
    message(FATAL_ERROR "${GRINDO_DATA_MANIFEST}: not `kind name` (image, sound or music and "
                        "a file name like Name.ext): \"${grindo_line}\"")
  endif()
  set(grindo_kind ${CMAKE_MATCH_1})
  set(grindo_file ${CMAKE_MATCH_2}.${CMAKE_MATCH_3})
  set(grindo_extension ${grindo_extension_${grindo_kind}})
  if(grindo_extension AND NOT CMAKE_MATCH_3 STREQUAL grindo_extension)
    message(FATAL_ERROR "${GRINDO_DATA_MANIFEST}: ${grindo_kind} files end in "
                        ".${grindo_extension}: \"${grindo_line}\"")
  endif()
  if(grindo_file IN_LIST GRINDO_DATA_FILES)
    message(FATAL_ERROR "${GRINDO_DATA_MANIFEST}: ${grindo_file} is listed twice")
  endif()
  string(TOUPPER ${grindo_kind} grindo_kind)
  list(APPEND GRINDO_${grindo_kind}_FILES ${grindo_file})
  list(APPEND GRINDO_DATA_FILES ${grindo_file})
endforeach()
set(GRINDO_DATA_FILES ${GRINDO_IMAGE_FILES} ${GRINDO_SOUND_FILES} ${GRINDO_MUSIC_FILES})

# The C++ text of one kind: the quoted names for an array, and the X-macro
# entries X(Name, index) whose Name is the stem with a capital first letter.
function(grindo_data_file_code files names_var each_var)
  set(names)
  set(each)
  set(index 0)
  foreach(file IN LISTS files)
    string(APPEND names "\n    \"${file}\",")
    string(REGEX REPLACE "\\.[^.]*$" "" stem ${file})
    string(SUBSTRING ${stem} 0 1 first)
    string(SUBSTRING ${stem} 1 -1 rest)
    string(TOUPPER ${first} first)
    string(APPEND each " \\\n  X(${first}${rest}, ${index})")
    math(EXPR index "${index} + 1")
  endforeach()
  set(${names_var} "${names}" PARENT_SCOPE)
  set(${each_var} "${each}" PARENT_SCOPE)
endfunction()

list(LENGTH GRINDO_IMAGE_FILES GRINDO_IMAGE_COUNT)
list(LENGTH GRINDO_SOUND_FILES GRINDO_SOUND_COUNT)
list(LENGTH GRINDO_MUSIC_FILES GRINDO_MUSIC_COUNT)
grindo_data_file_code("${GRINDO_IMAGE_FILES}" GRINDO_IMAGE_NAMES GRINDO_EACH_IMAGE)
grindo_data_file_code("${GRINDO_SOUND_FILES}" GRINDO_SOUND_NAMES GRINDO_EACH_SOUND)
grindo_data_file_code("${GRINDO_MUSIC_FILES}" GRINDO_MUSIC_NAMES GRINDO_EACH_MUSIC)
# Rewritten only when the list changes, so a configure alone rebuilds nothing.
configure_file(${CMAKE_CURRENT_LIST_DIR}/data_files.h.in
               ${CMAKE_BINARY_DIR}/generated/assets/data_files.h @ONLY)

add_library(data_files INTERFACE)
target_include_directories(data_files INTERFACE ${CMAKE_BINARY_DIR}/generated)

# The recorded demos (replay scripts, watched with --play) that the game
# ships in a folder of its own beside the data files; the game never reads
# them by itself, so they are not in the data list. Sets GRINDO_DEMO_NAMES
# and GRINDO_DEMO_FILES (their paths); a listed demo that is missing is a
# configure error.
set(GRINDO_DEMO_NAMES level_clear.script)
set(GRINDO_DEMO_FILES)
foreach(grindo_demo IN LISTS GRINDO_DEMO_NAMES)
  set(grindo_demo_path ${PROJECT_SOURCE_DIR}/assets/demos/${grindo_demo})
  if(NOT EXISTS ${grindo_demo_path})
    message(FATAL_ERROR "assets/demos/${grindo_demo} is missing")
  endif()
  list(APPEND GRINDO_DEMO_FILES ${grindo_demo_path})
endforeach()
