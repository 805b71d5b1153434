# Host projects built against the installed package, each a separate project that finds it
# with find_package, as a host's project does. The package is installed once, by the fixture
# installed_package; the consumers then build in parallel.
#
# Natively: g++ and clang++ on libstdc++, at C++17 and C++20, under strict warnings; hosts
# with options that must make no difference; and the hosts that the package must refuse when
# they compile, each with what the refusal says. Cross-built for Windows: mingw-w64 hosts of
# both thread models against the Windows package, run under Wine, and one on the other C
# runtime, refused.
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

add_test(NAME installed_headers_include_the_guard
    COMMAND ${CMAKE_COMMAND} "-DPREFIX=${zavo_consumer_prefix}"
        -P "${CMAKE_CURRENT_LIST_DIR}/CheckHeadersIncludeTheGuard.cmake")
set_tests_properties(installed_headers_include_the_guard PROPERTIES
    FIXTURES_REQUIRED installed_package)

# Each install component installs exactly its files: Runtime the shared libraries (with their
# versioned names) or DLLs, Development the rest of the full install.
set(zavo_runtime_files "")
foreach(library IN LISTS zavo_installed_libraries)
    if(WIN32)
        list(APPEND zavo_runtime_files "${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${library}>")
    else()
        list(APPEND zavo_runtime_files "${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:${library}>"
            "${CMAKE_INSTALL_LIBDIR}/$<TARGET_SONAME_FILE_NAME:${library}>")
    endif()
endforeach()
string(REPLACE ";" "|" zavo_runtime_files "${zavo_runtime_files}")
add_test(NAME install_components_install_exactly_their_files
    COMMAND ${CMAKE_COMMAND} "-DBUILD_DIR=${PROJECT_BINARY_DIR}" "-DPREFIX=${zavo_consumer_prefix}"
        "-DWORK=${zavo_consumer_work}/components" "-DRUNTIME_FILES=${zavo_runtime_files}"
        -P "${CMAKE_CURRENT_LIST_DIR}/CheckInstallComponents.cmake")
set_tests_properties(install_components_install_exactly_their_files PROPERTIES
    FIXTURES_REQUIRED installed_package)

# Hosts built without CMake, from pkg-config's flags alone: against the package moved
# elsewhere and found with --define-prefix; found through a relative PKG_CONFIG_PATH and
# taken as an unquoted $(pkg-config ...) gives the words, then run from another folder; and
# installed under a folder whose name holds a space and characters beyond ASCII, which
# pkg-config escapes, taken through eval. A cross build's host links as its toolchain file
# says (-static) and runs under the emulator.
zavo_require_program(ZAVO_PKG_CONFIG FOR ZAVO_BUILD_TESTS SET tests NAMES pkg-config pkgconf)
set(zavo_consumer_emulator "")
set(zavo_pkg_config_fixtures installed_package)
if(CMAKE_CROSSCOMPILING)
    string(REPLACE ";" "|" zavo_consumer_emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
    if(WIN32)
        list(APPEND zavo_pkg_config_fixtures wine_session)
    endif()
endif()
set(zavo_pkg_config_cases "consumer_from_pkg_config|moved|absolute|eval"
    "consumer_from_pkg_config_beyond_ascii|non-ascii|absolute|eval")
if(NOT CMAKE_CROSSCOMPILING)
    list(APPEND zavo_pkg_config_cases
        "consumer_from_pkg_config_through_a_relative_path|installed|relative|words")
endif()
if(NOT CMAKE_CROSSCOMPILING)
    add_test(NAME pkg_config_gives_no_run_path_to_a_system_folder
        COMMAND ${CMAKE_COMMAND} "-DBUILD_DIR=${PROJECT_BINARY_DIR}"
            "-DWORK=${zavo_consumer_work}/system-prefix"
            -P "${CMAKE_CURRENT_LIST_DIR}/CheckSystemPkgConfig.cmake")
endif()
foreach(case IN LISTS zavo_pkg_config_cases)
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 name)
    list(GET case 1 tree)
    list(GET case 2 search)
    list(GET case 3 split)
    add_test(NAME ${name}
        COMMAND ${CMAKE_COMMAND} "-DPKG_CONFIG=${ZAVO_PKG_CONFIG}" "-DCXX=${CMAKE_CXX_COMPILER}"
            "-DCXX_FLAGS=${CMAKE_CXX_FLAGS} ${CMAKE_EXE_LINKER_FLAGS_INIT}"
            "-DEMULATOR=${zavo_consumer_emulator}" "-DEXECUTABLE_SUFFIX=${CMAKE_EXECUTABLE_SUFFIX}"
            "-DPREFIX=${zavo_consumer_prefix}" "-DBUILD_DIR=${PROJECT_BINARY_DIR}"
            "-DWORK=${zavo_consumer_work}/${name}" "-DTREE=${tree}" "-DSEARCH=${search}"
            "-DSPLIT=${split}" -P "${CMAKE_CURRENT_LIST_DIR}/RunPkgConfigConsumer.cmake")
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "${zavo_pkg_config_fixtures}")
endforeach()

# zavo_add_consumer_test(NAME <name> CXX <compiler> CXX_STANDARD <level>
#     [CXX_FLAGS <flags>] [LINKER_FLAGS <flags>] [REQUIRED_VERSION <version>]
#     [COMPONENTS <components, parted by "|">]
#     [EXPECT_FAILURE <step> EXPECT_OUTPUT <regex> [QUOTED_IN <document>]]
#     [FIXTURES <further fixtures>] [ARGS <further -D arguments of RunConsumer.cmake>...])
function(zavo_add_consumer_test)
    cmake_parse_arguments(ARG ""
        "NAME;CXX;CXX_STANDARD;CXX_FLAGS;LINKER_FLAGS;REQUIRED_VERSION;COMPONENTS;EXPECT_FAILURE;EXPECT_OUTPUT;QUOTED_IN;FIXTURES"
        "ARGS" ${ARGN})
    set(optional "-DTEST_NAME=${ARG_NAME}")
    foreach(variable LINKER_FLAGS REQUIRED_VERSION COMPONENTS EXPECT_FAILURE EXPECT_OUTPUT QUOTED_IN)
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

# What the refusals below say, each naming what differs.
set(zavo_refused_packed_map "CollaborationCache was built with another size or alignment of zavo::ElementMap<long long> than this host's")
set(zavo_refused_new_alignment "CollaborationCache was built with another default alignment of operator new than this host's \\(__STDCPP_DEFAULT_NEW_ALIGNMENT__\\)")
set(zavo_refused_msvcrt_version "CollaborationCache was built for another version of Microsoft's C runtime than this host \\(__MSVCRT_VERSION__\\)")

if(CMAKE_CROSSCOMPILING AND WIN32)
    # zavo_consumer_emulator: a list in one argument of the test's command, which
    # RunConsumer.cmake splits at "|".
    # The consumer finds the package through CollaborationCache_DIR: the toolchain file
    # confines find_package's search to the cross compiler's root.
    set(zavo_mingw_consumer_args "-DTOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}"
        "-DPACKAGE_DIR=${zavo_consumer_prefix}/${ZAVO_INSTALL_CMAKEDIR}"
        "-DEMULATOR=${zavo_consumer_emulator}"
        "-DEXECUTABLE_SUFFIX=${CMAKE_EXECUTABLE_SUFFIX}")
    zavo_add_consumer_test(NAME consumer_mingw_gxx_cxx17 CXX "${CMAKE_CXX_COMPILER}"
        CXX_STANDARD 17 FIXTURES wine_session ARGS ${zavo_mingw_consumer_args})
    # The package's DLLs carry their own static libstdc++ of the posix thread model; a host
    # of the win32 thread model (no std::thread in GCC 12) links its own beside them.
    zavo_require_program(ZAVO_CONSUMER_MINGW_WIN32_GXX FOR ZAVO_BUILD_TESTS SET windows
        NAMES x86_64-w64-mingw32-g++-win32)
    zavo_add_consumer_test(NAME consumer_mingw_win32_threads_gxx_cxx17
        CXX "${ZAVO_CONSUMER_MINGW_WIN32_GXX}" CXX_STANDARD 17
        FIXTURES wine_session ARGS ${zavo_mingw_consumer_args})
    # _UCRT is what a mingw-w64 toolchain for the UCRT defines in every file.
    zavo_add_consumer_test(NAME consumer_mingw_refused_on_the_other_c_runtime
        CXX "${CMAKE_CXX_COMPILER}" CXX_FLAGS "-D_UCRT" CXX_STANDARD 17
        EXPECT_FAILURE build EXPECT_OUTPUT "CollaborationCache was built against msvcrt.dll"
        ARGS ${zavo_mingw_consumer_args})
    # 0xC00 is msvcr120.dll's version: another heap than msvcrt.dll's, and still no UCRT.
    zavo_add_consumer_test(NAME consumer_mingw_refused_on_another_msvcrt_version
        CXX "${CMAKE_CXX_COMPILER}" CXX_FLAGS "-D__MSVCRT_VERSION__=0xC00" CXX_STANDARD 17
        EXPECT_FAILURE build EXPECT_OUTPUT "${zavo_refused_msvcrt_version}"
        ARGS ${zavo_mingw_consumer_args})
    zavo_add_consumer_test(NAME consumer_mingw_refused_with_standard_headers_packed
        CXX "${CMAKE_CXX_COMPILER}" CXX_FLAGS "-DCONSUMER_PACKED_STANDARD_HEADERS"
        CXX_STANDARD 17 EXPECT_FAILURE build EXPECT_OUTPUT "${zavo_refused_packed_map}"
        ARGS ${zavo_mingw_consumer_args})
    zavo_add_consumer_test(NAME consumer_mingw_refused_with_faligned_new_4
        CXX "${CMAKE_CXX_COMPILER}" CXX_FLAGS "-faligned-new=4" CXX_STANDARD 17
        EXPECT_FAILURE build EXPECT_OUTPUT "${zavo_refused_new_alignment}"
        ARGS ${zavo_mingw_consumer_args})
    zavo_add_consumer_test(NAME consumer_mingw_with_its_own_closed_pack
        CXX "${CMAKE_CXX_COMPILER}" CXX_FLAGS "-DCONSUMER_OWN_CLOSED_PACK" CXX_STANDARD 17
        FIXTURES wine_session ARGS ${zavo_mingw_consumer_args})
    return()
elseif(CMAKE_CROSSCOMPILING)
    return()
endif()

if(NOT ZAVO_TEST_CONSUMER_MATRIX)
    zavo_add_consumer_test(NAME consumer_of_this_toolchain CXX "${CMAKE_CXX_COMPILER}"
        CXX_FLAGS "${CMAKE_CXX_FLAGS}" CXX_STANDARD 20)
    # A host without RTTI whose class derives from a cache class: what a sanitized package's
    # checks impose on a host must accept it.
    zavo_add_consumer_test(NAME consumer_of_this_toolchain_without_rtti
        CXX "${CMAKE_CXX_COMPILER}" CXX_FLAGS "${CMAKE_CXX_FLAGS} -fno-rtti" CXX_STANDARD 20)
    return()
endif()

zavo_require_program(ZAVO_CONSUMER_GXX FOR ZAVO_TEST_CONSUMER_MATRIX SET base NAMES g++)
zavo_require_program(ZAVO_CONSUMER_CLANGXX FOR ZAVO_TEST_CONSUMER_MATRIX SET linux
    NAMES clang++ clang++-${ZAVO_LLVM_VERSION})
foreach(standard 17 20)
    zavo_add_consumer_test(NAME consumer_gxx_cxx${standard} CXX "${ZAVO_CONSUMER_GXX}"
        CXX_STANDARD ${standard})
    zavo_add_consumer_test(NAME consumer_clangxx_cxx${standard} CXX "${ZAVO_CONSUMER_CLANGXX}"
        CXX_STANDARD ${standard})
endforeach()

# Options that change no name the linker sees and corrupt nothing, each beside the package.
zavo_add_consumer_test(NAME consumer_gxx_without_rtti CXX "${ZAVO_CONSUMER_GXX}"
    CXX_FLAGS "-fno-rtti" CXX_STANDARD 17)
zavo_add_consumer_test(NAME consumer_gxx_with_static_libstdcxx CXX "${ZAVO_CONSUMER_GXX}"
    LINKER_FLAGS "-static-libstdc++" CXX_STANDARD 17)
zavo_add_consumer_test(NAME consumer_gxx_without_exceptions CXX "${ZAVO_CONSUMER_GXX}"
    CXX_FLAGS "-fno-exceptions" CXX_STANDARD 17)

zavo_add_consumer_test(NAME consumer_refused_on_libcxx CXX "${ZAVO_CONSUMER_CLANGXX}"
    CXX_FLAGS "-stdlib=libc++" CXX_STANDARD 20 EXPECT_FAILURE build
    EXPECT_OUTPUT "CollaborationCache was built with libstdc\\+\\+, GCC's standard library, and this host compiles with another: compile it with libstdc\\+\\+ too \\(with clang\\+\\+, leave out -stdlib=libc\\+\\+\\)\\."
    QUOTED_IN "${PROJECT_SOURCE_DIR}/docs/host-boundary.md")
zavo_add_consumer_test(NAME consumer_refused_in_libstdcxx_debug_mode CXX "${ZAVO_CONSUMER_GXX}"
    CXX_FLAGS "-D_GLIBCXX_DEBUG" CXX_STANDARD 20 EXPECT_FAILURE build
    EXPECT_OUTPUT "CollaborationCache was built without libstdc\\+\\+'s debug mode")
zavo_add_consumer_test(NAME consumer_refused_on_the_old_string_abi CXX "${ZAVO_CONSUMER_GXX}"
    CXX_FLAGS "-D_GLIBCXX_USE_CXX11_ABI=0" CXX_STANDARD 20 EXPECT_FAILURE build
    EXPECT_OUTPUT "CollaborationCache was built with libstdc\\+\\+'s C\\+\\+11 string ABI")
# Options that change a type's size or layout and no name: without the guard, each of these
# links and then corrupts what crosses the boundary.
foreach(compiler GXX CLANGXX)
    string(TOLOWER "${compiler}" name)
    zavo_add_consumer_test(NAME consumer_refused_with_short_wchar_${name}
        CXX "${ZAVO_CONSUMER_${compiler}}" CXX_FLAGS "-fshort-wchar" CXX_STANDARD 17
        EXPECT_FAILURE build EXPECT_OUTPUT "CollaborationCache was built with a 4-byte wchar_t")
endforeach()
set(zavo_refused_packing "CollaborationCache was built with another packing of class members than this host's: close every #pragma pack before including the package's headers, and build this host with the packing options of the package \\(by default none: no -fpack-struct\\)\\.")
zavo_add_consumer_test(NAME consumer_refused_with_pragma_pack_left_open CXX "${ZAVO_CONSUMER_GXX}"
    CXX_FLAGS "-DCONSUMER_OPEN_PACK" CXX_STANDARD 17
    EXPECT_FAILURE build EXPECT_OUTPUT "${zavo_refused_packing}"
    QUOTED_IN "${PROJECT_SOURCE_DIR}/docs/host-boundary.md")
zavo_add_consumer_test(NAME consumer_refused_with_fpack_struct CXX "${ZAVO_CONSUMER_GXX}"
    CXX_FLAGS "-fpack-struct" CXX_STANDARD 17
    EXPECT_FAILURE build EXPECT_OUTPUT "${zavo_refused_packing}")
# A third-party header that left its #pragma pack around standard headers read before the
# package's: the containers keep that packing, so each type that crosses is compared whole.
zavo_add_consumer_test(NAME consumer_refused_with_standard_headers_packed
    CXX "${ZAVO_CONSUMER_GXX}" CXX_FLAGS "-DCONSUMER_PACKED_STANDARD_HEADERS" CXX_STANDARD 17
    EXPECT_FAILURE build EXPECT_OUTPUT "${zavo_refused_packed_map}"
    QUOTED_IN "${PROJECT_SOURCE_DIR}/docs/host-boundary.md")
# Below 8, the host frees the module's blocks through the aligned operator delete.
zavo_add_consumer_test(NAME consumer_refused_with_faligned_new_4 CXX "${ZAVO_CONSUMER_GXX}"
    CXX_FLAGS "-faligned-new=4" CXX_STANDARD 17
    EXPECT_FAILURE build EXPECT_OUTPUT "${zavo_refused_new_alignment}")
# The host's ASan would take a vector that the module filled, unannotated, for an overflow.
zavo_add_consumer_test(NAME consumer_refused_with_sanitized_vectors CXX "${ZAVO_CONSUMER_GXX}"
    CXX_FLAGS "-fsanitize=address -D_GLIBCXX_SANITIZE_VECTOR" LINKER_FLAGS "-fsanitize=address"
    CXX_STANDARD 17 EXPECT_FAILURE build
    EXPECT_OUTPUT "CollaborationCache was built without the annotations of std::vector that _GLIBCXX_SANITIZE_VECTOR gives")
# Packing that changes nothing the package lays out, and a host's own pack closed in time.
zavo_add_consumer_test(NAME consumer_gxx_with_fpack_struct_8 CXX "${ZAVO_CONSUMER_GXX}"
    CXX_FLAGS "-fpack-struct=8" CXX_STANDARD 17)
zavo_add_consumer_test(NAME consumer_gxx_with_its_own_closed_pack CXX "${ZAVO_CONSUMER_GXX}"
    CXX_FLAGS "-DCONSUMER_OWN_CLOSED_PACK" CXX_STANDARD 17)
# The install components are no package components: a host that asks find_package for one,
# or for an unknown component (a misspelt Development), is told so. Each case: the test's
# name, then the component asked for.
foreach(case "install_component:Runtime" "unknown_component:Developmnet")
    string(REPLACE ":" ";" case "${case}")
    list(GET case 0 name)
    list(GET case 1 component)
    zavo_add_consumer_test(NAME consumer_asking_for_an_${name}
        CXX "${ZAVO_CONSUMER_GXX}" CXX_STANDARD 17 COMPONENTS ${component}
        EXPECT_FAILURE configure
        EXPECT_OUTPUT "CollaborationCache has no components to ask find_package for: ${component}")
endforeach()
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
