# Every option and cache setting of this project, in one place. A preset or the command line
# sets them with -D; the defaults suit a developer's native build.

# Tests, examples and strict warnings belong to this project, not to one that consumes it.
option(ZAVO_BUILD_TESTS "Build the test suite" ${PROJECT_IS_TOP_LEVEL})
option(ZAVO_BUILD_EXAMPLES "Build the example programs" ${PROJECT_IS_TOP_LEVEL})
option(ZAVO_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" ${PROJECT_IS_TOP_LEVEL})
# Off by default; the debug preset turns it on so that the test command builds the suite and
# runs it briefly, the release preset so that bench/run times it. It builds only where
# Google Benchmark is installed.
option(ZAVO_BUILD_BENCHMARKS "Build the benchmark suite (bench/)" OFF)

# The test programs' allocation hook replaces the global operator new. The thread
# sanitizer's runtime defines it itself, in a form a program cannot replace, so its preset
# turns the replacement off; the tests that need the hook then skip, the rest still run.
option(ZAVO_REPLACE_OPERATOR_NEW "Replace operator new in the test programs (allocation hook)" ON)
# The libFuzzer programs; the replay of their corpora builds always.
# An archive is unpacked wherever its user puts it, so its pkg-config file must find the
# tree from its own folder instead of naming the prefix it was installed to.
option(ZAVO_RELOCATABLE_PKG_CONFIG
    "Install CollaborationCache.pc with its prefix relative to its own folder" OFF)
option(ZAVO_BUILD_FUZZERS "Build the libFuzzer programs (clang, fuzz preset)" OFF)
# ZAVO_LLVM_VERSION: the release of every LLVM tool the build names (cmake/llvm-version).
include(LlvmVersion)
# clang-tidy of that release on every source as it compiles, with the checks of .clang-tidy:
# the lint preset.
option(ZAVO_CLANG_TIDY "Run clang-tidy on every source as it compiles (lint preset)" OFF)
if(ZAVO_CLANG_TIDY)
    find_program(ZAVO_CLANG_TIDY_PROGRAM NAMES clang-tidy-${ZAVO_LLVM_VERSION} REQUIRED)
    set(CMAKE_CXX_CLANG_TIDY "${ZAVO_CLANG_TIDY_PROGRAM}" --quiet)
endif()
# The test that every C++ source is as clang-format of that release writes it: the debug
# preset's, which must not lose it quietly on a machine without clang-format.
option(ZAVO_CHECK_FORMAT "Test that the sources are clang-formatted (debug preset)" OFF)
if(ZAVO_CHECK_FORMAT)
    find_program(ZAVO_CLANG_FORMAT NAMES clang-format-${ZAVO_LLVM_VERSION} REQUIRED)
endif()
# Consumers of the installed package with every compiler and language level; a sanitized
# tree builds one consumer only, with its own compiler and flags.
option(ZAVO_TEST_CONSUMER_MATRIX
    "Build consumers with every compiler and language level, and those that must be refused"
    ON)
# The baseline is of the debug build of g++, whose debug information shows every layout and
# virtual slot; other compilers, build types and flags describe the same ABI with other
# details, so only that build checks it (tests/abi/).
set(zavo_abi_default OFF)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING
   AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_BUILD_TYPE STREQUAL "Debug"
   AND CMAKE_CXX_FLAGS STREQUAL "")
    set(zavo_abi_default ON)
endif()
option(ZAVO_TEST_ABI "Check the libraries' ABI against the baseline" ${zavo_abi_default})
option(ZAVO_UPDATE_HOST_TRANSCRIPTS "Host tests write their transcripts instead of checking" OFF)

# Where a cross build finds what a native one takes from the system's packages.
set(ZAVO_UTF8CPP_INCLUDE_DIR "/usr/include/utf8cpp" CACHE PATH
    "Folder holding utf8.h of the header-only UTF-8 codec, for a cross build")
set(ZAVO_GOOGLETEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH
    "Source tree of GoogleTest (Debian's package googletest puts it in /usr/src/googletest)")
set(ZAVO_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine-prefix" CACHE PATH
    "Wine prefix in which the Windows tests run")
