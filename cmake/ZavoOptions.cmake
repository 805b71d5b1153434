# Every option and cache setting of this project, in one place. A preset or the command line
# sets them with -D; the defaults are the dev preset's, which needs only the base and tests
# sets of scripts/install-deps. What an option that is on needs: cmake/ZavoRequire.cmake.
include(ZavoRequire)

# Tests, examples and strict warnings belong to this project, not to one that consumes it
# (CMAKE_COMPILE_WARNING_AS_ERROR, or --compile-no-warning-as-error, overrides the last).
option(ZAVO_BUILD_TESTS "Build the test suite" ${PROJECT_IS_TOP_LEVEL})
option(ZAVO_BUILD_EXAMPLES "Build the example programs" ${PROJECT_IS_TOP_LEVEL})
if(PROJECT_IS_TOP_LEVEL AND NOT DEFINED CMAKE_COMPILE_WARNING_AS_ERROR)
    set(CMAKE_COMPILE_WARNING_AS_ERROR ON)
endif()
# The tests install the package (tests/consumer/, tests/readme/, the documents' host blocks).
if(ZAVO_BUILD_TESTS AND CMAKE_SKIP_INSTALL_RULES)
    message(FATAL_ERROR "The tests install the package: CMAKE_SKIP_INSTALL_RULES needs "
        "-DZAVO_BUILD_TESTS=OFF.")
endif()
# The debug preset turns it on so that the test command builds the suite and runs it
# briefly, the release preset so that bench/run times it (Google Benchmark, and the report's
# Python with matplotlib for its test).
option(ZAVO_BUILD_BENCHMARKS "Build the benchmark suite (bench/)" OFF)
# absl::flat_hash_map beside the other containers of the benchmarks' context families.
option(ZAVO_BENCH_ABSL "Time absl::flat_hash_map in the benchmarks' context families (Abseil)" ON)

# The test programs' allocation hook replaces the global operator new. The thread
# sanitizer's runtime defines it itself, in a form a program cannot replace, so its preset
# turns the replacement off; the tests that need the hook then skip, the rest still run.
option(ZAVO_REPLACE_OPERATOR_NEW "Replace operator new in the test programs (allocation hook)" ON)
# The seconds a test may run. Under valgrind memcheck a program runs tens of times slower, and
# the allocation-failure tests repeat an operation at each of its allocations over tables of
# 16,000 entries: their preset gives them longer.
set(ZAVO_TEST_TIMEOUT 120 CACHE STRING "Seconds a test may run before it fails")
# An archive is unpacked wherever its user puts it, so its pkg-config file must find the
# tree from its own folder instead of naming the prefix it was installed to.
option(ZAVO_RELOCATABLE_PKG_CONFIG
    "Install CollaborationCache.pc with its prefix relative to its own folder" OFF)
# The libFuzzer programs; the replay of their corpora builds always.
option(ZAVO_BUILD_FUZZERS "Build the libFuzzer programs (clang, fuzz preset)" OFF)
# ZAVO_LLVM_VERSION: the release of every LLVM tool the build names (cmake/llvm-version).
include(LlvmVersion)
# clang-tidy of that release on every source as it compiles, with the checks of .clang-tidy:
# the lint preset.
option(ZAVO_CLANG_TIDY "Run clang-tidy on every source as it compiles (lint preset)" OFF)
if(ZAVO_CLANG_TIDY)
    zavo_require_program(ZAVO_CLANG_TIDY_PROGRAM FOR ZAVO_CLANG_TIDY SET lint
        NAMES clang-tidy-${ZAVO_LLVM_VERSION})
    set(CMAKE_CXX_CLANG_TIDY "${ZAVO_CLANG_TIDY_PROGRAM}" --quiet)
endif()
# The test that every C++ source is as clang-format of that release writes it (debug preset).
option(ZAVO_CHECK_FORMAT "Test that the sources are clang-formatted (debug preset)" OFF)
if(ZAVO_CHECK_FORMAT)
    zavo_require_program(ZAVO_CLANG_FORMAT FOR ZAVO_CHECK_FORMAT SET linux
        NAMES clang-format-${ZAVO_LLVM_VERSION})
endif()
# The API reference (target api_reference) and, with the tests, the test that it documents
# every public member: Doxygen (debug preset).
option(ZAVO_API_REFERENCE "Build the API reference and test it (Doxygen; debug preset)" OFF)
# Consumers of the installed package with every compiler and language level, and those that
# must be refused (clang and libc++; the debug and release presets); off, one consumer of
# the tree's own compiler and flags.
option(ZAVO_TEST_CONSUMER_MATRIX
    "Build consumers with every compiler and language level, and those that must be refused"
    OFF)
# The libraries' ABI against the baseline (abigail-tools; debug preset). The baseline is of
# the debug build of g++, whose debug information shows every layout and virtual slot; other
# compilers, build types and flags describe the same ABI with other details, so only that
# build checks it (tests/abi/).
option(ZAVO_TEST_ABI "Check the libraries' ABI against the baseline (debug preset)" OFF)
if(ZAVO_TEST_ABI AND NOT (CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING
   AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_BUILD_TYPE STREQUAL "Debug"
   AND CMAKE_CXX_FLAGS STREQUAL ""))
    message(FATAL_ERROR "ZAVO_TEST_ABI checks the native g++ debug build without added "
        "flags only, whose debug information the baseline is of.")
endif()
option(ZAVO_UPDATE_HOST_TRANSCRIPTS "Host tests write their transcripts instead of checking" OFF)

# Where a cross build finds what a native one takes from the system's packages.
set(ZAVO_UTF8CPP_INCLUDE_DIR "/usr/include/utf8cpp" CACHE PATH
    "Folder holding utf8.h of the header-only UTF-8 codec, for a cross build")
set(ZAVO_GOOGLETEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH
    "Source tree of GoogleTest (Debian's package googletest puts it in /usr/src/googletest)")
set(ZAVO_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine-prefix" CACHE PATH
    "Wine prefix in which the Windows tests run")
