# GoogleTest and GoogleMock built from their sources with this build's compiler, for a
# cross-build, where the host's prebuilt libraries do not fit. Defines GTest::gtest,
# GTest::gtest_main, GTest::gmock and GTest::gmock_main.
if(NOT EXISTS "${ZAVO_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt")
    zavo_missing("GoogleTest's sources in ZAVO_GOOGLETEST_SOURCE_DIR (${ZAVO_GOOGLETEST_SOURCE_DIR})"
        FOR ZAVO_BUILD_TESTS SET windows)
endif()

set(BUILD_GMOCK ON)
set(INSTALL_GTEST OFF)
# SYSTEM: GoogleTest's headers are not held to this project's warnings.
add_subdirectory("${ZAVO_GOOGLETEST_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/googletest"
    EXCLUDE_FROM_ALL SYSTEM)

foreach(library gtest gtest_main gmock gmock_main)
    if(NOT TARGET GTest::${library})
        add_library(GTest::${library} ALIAS ${library})
    endif()
endforeach()
