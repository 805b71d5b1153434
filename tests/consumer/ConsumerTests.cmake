# Host projects built against the installed package, each a separate project that finds it
# with find_package, as a host's project does. The package is installed once, by the fixture
# installed_package; the consumers then build in parallel.
#
# Natively: g++ and clang++ on libstdc++, at C++17 and C++20, under strict warnings; and the
# hosts that the package must refuse when they compile, each with what the refusal says.
# Cross-built for Windows: a mingw-w64 host against the Windows package, run under Wine.
# A sanitized tree builds one consumer only, with its own compiler and flags (the
# sanitizers' runtime).

set(zavo_consumer_work "${CMAKE_CURRENT_BINARY_DIR}/consumer")
set(zavo_consumer_prefix "${zavo_consumer_work}/prefix")
set(zavo_consumer_script "${CMAKE_CURRENT_LIST_DIR}/RunConsumer.cmake")

add_test(NAME installed_package
    COMMAND ${CMAKE_COMMAND} "-DBUILD_DIR=${PROJECT_BINARY_DIR}"
        "-DPREFIX=${zavo_consumer_prefix}"
        -P "${CMAKE_CURRENT_LIST_DIR}/InstallPackage.cmake")
set_tests_properties(installed_package PROPERTIES FIXTURES_SETUP installed_package)

# zavo_add_consumer_test(NAME <name> CXX <compiler> CXX_STANDARD <level>
#     [CXX_FLAGS <flags>] [REQUIRED_VERSION <version>] [EXPECT_FAILURE <step> EXPECT_OUTPUT <regex>]
#     [FIXTURES <further fixtures>] [ARGS <further -D arguments of RunConsumer.cmake>...])
function(zavo_add_consumer_test)
    cmake_parse_arguments(ARG ""
        "NAME;CXX;CXX_STANDARD;CXX_FLAGS;REQUIRED_VERSION;EXPECT_FAILURE;EXPECT_OUTPUT;FIXTURES"
        "ARGS" ${ARGN})
    set(optional "")
    foreach(variable REQUIRED_VERSION EXPECT_FAILURE EXPECT_OUTPUT)
        if(DEFINED ARG_${variable})
            list(APPEND optional "-D${variable}=${ARG_${variable}}")
        endif()
    endforeach()
    add_test(NAME ${ARG_NAME}
        COMMAND ${CMAKE_COMMAND}
            "-DWORK=${zavo_consumer_work}/${ARG_NAME}" "-DPREFIX=${zavo_consumer_prefix}"
            "-DGENERATOR=${CMAKE_GENERATOR}" "-DCXX=${ARG_CXX}" "-DCXX_FLAGS=${ARG_CXX_FLAGS}"
            "-DBUILD_TYPE=${CMAKE_BUILD_TYPE}" "-DCXX_STANDARD=${ARG_CXX_STANDARD}"
            ${optional} ${ARG_ARGS} -P "${zavo_consumer_script}")
    set_tests_properties(${ARG_NAME} PROPERTIES TIMEOUT 300
        FIXTURES_REQUIRED "installed_package;${ARG_FIXTURES}")
endfunction()

if(CMAKE_CROSSCOMPILING AND WIN32)
    # A list in one argument of the test's command: RunConsumer.cmake splits it at "|".
    string(REPLACE ";" "|" zavo_consumer_emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
    # The consumer finds the package through CollaborationCache_DIR: the toolchain file
    # confines find_package's search to the cross compiler's root.
    zavo_add_consumer_test(NAME consumer_mingw_gxx_cxx17 CXX "${CMAKE_CXX_COMPILER}"
        CXX_STANDARD 17
        FIXTURES wine_session
        ARGS "-DTOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}"
            "-DPACKAGE_DIR=${zavo_consumer_prefix}/${ZAVO_INSTALL_CMAKEDIR}"
            "-DEMULATOR=${zavo_consumer_emulator}"
            "-DEXECUTABLE_SUFFIX=${CMAKE_EXECUTABLE_SUFFIX}")
    return()
elseif(CMAKE_CROSSCOMPILING)
    return()
endif()

if(NOT ZAVO_TEST_CONSUMER_MATRIX)
    zavo_add_consumer_test(NAME consumer_of_this_toolchain CXX "${CMAKE_CXX_COMPILER}"
        CXX_FLAGS "${CMAKE_CXX_FLAGS}" CXX_STANDARD 20)
    return()
endif()

find_program(ZAVO_CONSUMER_GXX NAMES g++ REQUIRED)
find_program(ZAVO_CONSUMER_CLANGXX NAMES clang++ clang++-14 REQUIRED)
foreach(standard 17 20)
    zavo_add_consumer_test(NAME consumer_gxx_cxx${standard} CXX "${ZAVO_CONSUMER_GXX}"
        CXX_STANDARD ${standard})
    zavo_add_consumer_test(NAME consumer_clangxx_cxx${standard} CXX "${ZAVO_CONSUMER_CLANGXX}"
        CXX_STANDARD ${standard})
endforeach()

# A host built without RTTI deriving from a cache class.
zavo_add_consumer_test(NAME consumer_gxx_without_rtti CXX "${ZAVO_CONSUMER_GXX}"
    CXX_FLAGS "-fno-rtti" CXX_STANDARD 20)

zavo_add_consumer_test(NAME consumer_refused_on_libcxx CXX "${ZAVO_CONSUMER_CLANGXX}"
    CXX_FLAGS "-stdlib=libc++" CXX_STANDARD 20 EXPECT_FAILURE build
    EXPECT_OUTPUT "CollaborationCache was built with libstdc\\+\\+, GCC's standard library")
zavo_add_consumer_test(NAME consumer_refused_in_libstdcxx_debug_mode CXX "${ZAVO_CONSUMER_GXX}"
    CXX_FLAGS "-D_GLIBCXX_DEBUG" CXX_STANDARD 20 EXPECT_FAILURE build
    EXPECT_OUTPUT "CollaborationCache was built without libstdc\\+\\+'s debug mode")
zavo_add_consumer_test(NAME consumer_refused_on_the_old_string_abi CXX "${ZAVO_CONSUMER_GXX}"
    CXX_FLAGS "-D_GLIBCXX_USE_CXX11_ABI=0" CXX_STANDARD 20 EXPECT_FAILURE build
    EXPECT_OUTPUT "CollaborationCache was built with libstdc\\+\\+'s C\\+\\+11 string ABI")
# A CMake host is raised to the C++17 that the package's targets ask for; a host built
# otherwise is stopped by the headers.
add_test(NAME consumer_refused_below_cxx17
    COMMAND "${ZAVO_CONSUMER_GXX}" -std=c++14 -fsyntax-only "-I${zavo_consumer_prefix}/include"
        -x c++ "${zavo_consumer_prefix}/include/zavo/ElementId.h")
set_tests_properties(consumer_refused_below_cxx17 PROPERTIES
    FIXTURES_REQUIRED installed_package
    PASS_REGULAR_EXPRESSION "The CollaborationCache headers need C\\+\\+17 or later")
zavo_add_consumer_test(NAME consumer_refused_another_major_version CXX "${ZAVO_CONSUMER_GXX}"
    CXX_STANDARD 20 REQUIRED_VERSION 2.0 EXPECT_FAILURE configure
    EXPECT_OUTPUT "compatible with requested version")
