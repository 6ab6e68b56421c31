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

# Wine takes the system locale from LC_CTYPE and the user's Formats from LANG, but only for
# locales glibc has: the test locales are compiled into the build tree first.
set(VELMORA_TEST_LOCALES ${CMAKE_BINARY_DIR}/locales)
add_test(NAME wine.locales COMMAND ${PROJECT_SOURCE_DIR}/scripts/wine-locales.sh ${VELMORA_TEST_LOCALES}
         en_US ru_RU ja_JP)
set_tests_properties(wine.locales PROPERTIES FIXTURES_SETUP wineLocales)

# velmora_add_locale_tests(<prefix> <program> <test>): runs one test of a program on a Russian
# and on a Japanese system (<prefix>.cp1251, <prefix>.cp932) whose user keeps English Formats:
# legacy text must read in the system's code page, not the Formats'. There the test must run,
# not skip.
function(velmora_add_locale_tests prefix program test)
  foreach(locale ru_RU:1251 ja_JP:932)
    string(REPLACE ":" ";" localeAndCodePage ${locale})
    list(GET localeAndCodePage 0 name)
    list(GET localeAndCodePage 1 codePage)
    add_test(NAME ${prefix}.cp${codePage} COMMAND ${program} --gtest_filter=${test})
    set_tests_properties(${prefix}.cp${codePage} PROPERTIES
                         ENVIRONMENT "LOCPATH=${VELMORA_TEST_LOCALES};LC_CTYPE=${name}.UTF-8;LANG=en_US.UTF-8"
                         ENVIRONMENT_MODIFICATION "LC_ALL=unset:"
                         FIXTURES_REQUIRED wineLocales FAIL_REGULAR_EXPRESSION "SKIPPED" ${ARGN})
  endforeach()
endfunction()
