# Tests of the Windows build: GoogleTest is compiled from Debian's sources with the cross compiler,
# and every test program runs under Wine in the build's own prefix (scripts/windows.sh makes it).
set(VELMORA_GTEST_SOURCES /usr/src/googletest CACHE PATH "GoogleTest sources to build for Windows")
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
# It defines the GTest::gtest, GTest::gtest_main and GTest::gmock targets that find_package would.
add_subdirectory(${VELMORA_GTEST_SOURCES} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
# Our own main, which registers the common controls first (tests/wine/WineAwareMain.cpp).
set_property(TARGET gtest_main PROPERTY SOURCES ${PROJECT_SOURCE_DIR}/tests/wine/WineAwareMain.cpp)
target_link_libraries(gtest_main PRIVATE comctl32)

set(VELMORA_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix CACHE PATH "The Wine prefix the Windows tests run in")
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh ${VELMORA_WINEPREFIX})
# Listing the tests of each program when ctest starts, not when it is built: building needs no Wine.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

# velmora_add_locale_tests(<prefix> <program> <test>): runs one test of a program in a Russian and
# in a Japanese user locale, which Wine takes from LC_ALL (<prefix>.cp1251, <prefix>.cp932). There
# the test must run, not skip.
function(velmora_add_locale_tests prefix program test)
  foreach(locale ru_RU:1251 ja_JP:932)
    string(REPLACE ":" ";" localeAndCodePage ${locale})
    list(GET localeAndCodePage 0 name)
    list(GET localeAndCodePage 1 codePage)
    add_test(NAME ${prefix}.cp${codePage} COMMAND ${program} --gtest_filter=${test})
    set_tests_properties(${prefix}.cp${codePage} PROPERTIES ENVIRONMENT "LC_ALL=${name}.UTF-8;LANG=${name}.UTF-8"
                         FAIL_REGULAR_EXPRESSION "SKIPPED" ${ARGN})
  endforeach()
endfunction()
