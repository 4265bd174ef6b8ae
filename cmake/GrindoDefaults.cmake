# Project-wide defaults for the targets of our own code.

# Warnings on our own code (not on GoogleTest or system headers); they are
# errors only in the project's own builds, which turn GRINDO_WERROR on, never
# under someone else's compiler and flags.
option(GRINDO_WERROR "Treat warnings in the project's own code as errors" OFF)
function(grindo_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${GRINDO_WERROR}>:-Werror>)
endfunction()

# A GoogleTest executable of our own, registered with CTest.
# Usage: grindo_add_test(NAME sources... LIBS libs...)
function(grindo_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  grindo_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${ARG_LABELS}")
endfunction()
