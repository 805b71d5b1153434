# Tests of a Windows cross-build run under Wine, in one Wine prefix inside the build tree.
#
# Every program that CTest starts (a test, or GoogleTest's listing of a program's tests) goes
# through cmake/wine-run, which boots the prefix once and keeps its wineserver up for the
# run. The tests wine_session_start and wine_session_stop are the setup and cleanup of the
# fixture wine_session: a test that runs a Windows program requires it, so that CTest ends
# the session, and every Wine process of it, after the last such test.
#
# Sets ZAVO_WINE_TEST_PROPERTIES, the test properties that such a test needs, and
# ZAVO_TEST_PATH_PREFIX, which makes an absolute path of the build machine one that a Windows
# program can open.

zavo_require_program(ZAVO_WINE FOR ZAVO_BUILD_TESTS SET windows NAMES wine wine64)
zavo_require_program(ZAVO_WINESERVER FOR ZAVO_BUILD_TESTS SET windows NAMES wineserver)
zavo_require_program(ZAVO_WINEBOOT FOR ZAVO_BUILD_TESTS SET windows NAMES wineboot)
zavo_require_program(ZAVO_FLOCK FOR ZAVO_BUILD_TESTS SET windows NAMES flock)
zavo_require_program(ZAVO_SETARCH FOR ZAVO_BUILD_TESTS SET windows NAMES setarch)

set(ZAVO_WINE_RUN "${CMAKE_CURRENT_LIST_DIR}/wine-run")
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${ZAVO_WINE_RUN};${ZAVO_WINE_PREFIX}")
endif()

set(ZAVO_WINE_TEST_PROPERTIES FIXTURES_REQUIRED wine_session)

# Wine's drive Z: is the root of the Unix file system.
set(ZAVO_TEST_PATH_PREFIX "Z:")

# Adds the setup and cleanup of the fixture wine_session; call it where enable_testing() is.
function(zavo_add_wine_session_tests)
    add_test(NAME wine_session_start COMMAND "${ZAVO_WINE_RUN}" "${ZAVO_WINE_PREFIX}" start)
    set_tests_properties(wine_session_start PROPERTIES FIXTURES_SETUP wine_session)
    add_test(NAME wine_session_stop COMMAND "${ZAVO_WINE_RUN}" "${ZAVO_WINE_PREFIX}" stop)
    set_tests_properties(wine_session_stop PROPERTIES FIXTURES_CLEANUP wine_session)
endfunction()
