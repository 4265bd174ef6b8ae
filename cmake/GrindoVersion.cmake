# The game's version and the day it was released, kept in one place: the file
# VERSION at the top of the tree, the version on its first line (MAJOR.MINOR or
# MAJOR.MINOR.PATCH), the day on its second (YYYY-MM-DD). The CMake project,
# the generated header app/options/version.h, the AppStream metainfo and the manual
# page take them from here; scripts/check-version.sh holds debian/changelog to
# them.
#
# Included before project(), which takes GRINDO_VERSION as its version.

set(GRINDO_VERSION_FILE ${CMAKE_CURRENT_LIST_DIR}/../VERSION)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${GRINDO_VERSION_FILE})
file(STRINGS ${GRINDO_VERSION_FILE} grindo_version_lines LIMIT_COUNT 2)
list(LENGTH grindo_version_lines grindo_version_count)
if(NOT grindo_version_count EQUAL 2)
  message(FATAL_ERROR "VERSION must hold two lines: the version and the release day")
endif()
list(GET grindo_version_lines 0 GRINDO_VERSION)
list(GET grindo_version_lines 1 GRINDO_RELEASE_DATE)
if(NOT GRINDO_VERSION MATCHES "^[0-9]+\\.[0-9]+(\\.[0-9]+)?$")
  message(FATAL_ERROR "VERSION: '${GRINDO_VERSION}' is no version of the form 1.2 or 1.2.3")
endif()
if(NOT GRINDO_RELEASE_DATE MATCHES "^[0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]$")
  message(FATAL_ERROR "VERSION: '${GRINDO_RELEASE_DATE}' is no day of the form 2026-12-31")
endif()

# The version as a constant for the program (#include "app/options/version.h"), for
# every target that links grindo_version.
set(GRINDO_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/../app/options/version.h.in ${GRINDO_GENERATED_DIR}/app/options/version.h
               @ONLY)
add_library(grindo_version INTERFACE)
target_include_directories(grindo_version INTERFACE ${GRINDO_GENERATED_DIR})
