# Records the standard library and library modes that this project's compiler and flags
# build with, numbered as zavo/StandardLibraryModes.h numbers them, in the generated header
# zavo/LibraryBuildModes.h, which is installed with the package. zavo/HostBuildCheck.h
# compares a host with it; the libraries' own sources include that check too, so a build
# whose targets add modes of their own that differ from these fails to compile.
#
# Sets ZAVO_LIBRARY_BUILD_MODES_INCLUDE, the include directory of the generated header.

set(zavo_modes STANDARD_LIBRARY GLIBCXX_DEBUG GLIBCXX_USE_CXX11_ABI ITERATOR_DEBUG_LEVEL
    DLL_RUNTIME DEBUG_RUNTIME)
set(zavo_probe "#include \"zavo/StandardLibraryModes.h\"
#define ZAVO_TEXT(x) #x
#define ZAVO_VALUE(x) ZAVO_TEXT(x)
extern const char zavoLibraryBuildModes[];
const char zavoLibraryBuildModes[] = \"ZAVO_MODES\"")
foreach(mode IN LISTS zavo_modes)
    string(APPEND zavo_probe " \" ${mode}=\" ZAVO_VALUE(ZAVO_COMPILING_${mode})")
endforeach()
string(APPEND zavo_probe ";\n")

# A static library: nothing to link, so the probe builds with any flags a preset sets.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
if(CMAKE_BUILD_TYPE)
    set(CMAKE_TRY_COMPILE_CONFIGURATION "${CMAKE_BUILD_TYPE}")
endif()
set(zavo_probe_library "${PROJECT_BINARY_DIR}/library-build-modes/probe${CMAKE_STATIC_LIBRARY_SUFFIX}")
try_compile(zavo_probe_built
    SOURCE_FROM_CONTENT LibraryBuildModes.cpp "${zavo_probe}"
    CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${PROJECT_SOURCE_DIR}/platform/include"
    CXX_STANDARD 20
    CXX_STANDARD_REQUIRED ON
    COPY_FILE "${zavo_probe_library}"
    OUTPUT_VARIABLE zavo_probe_output)
if(NOT zavo_probe_built)
    message(FATAL_ERROR "The probe of the standard library's modes did not build:\n"
        "${zavo_probe_output}")
endif()
file(STRINGS "${zavo_probe_library}" zavo_probe_text REGEX "ZAVO_MODES ")
string(REGEX MATCHALL "[A-Z_0-9]+=[^ ]+" zavo_recorded "${zavo_probe_text}")

set(zavo_defines "")
set(zavo_applied "")
foreach(entry IN LISTS zavo_recorded)
    string(REGEX REPLACE "=.*" "" mode "${entry}")
    string(REGEX REPLACE ".*=" "" value "${entry}")
    # A mode that does not apply to this standard library stays undefined.
    if(value MATCHES "^[0-9]+$")
        string(APPEND zavo_defines "#define ZAVO_LIBRARY_${mode} ${value}\n")
        list(APPEND zavo_applied "${entry}")
    endif()
endforeach()
if(NOT zavo_defines MATCHES "ZAVO_LIBRARY_STANDARD_LIBRARY")
    message(FATAL_ERROR "The probe of the standard library's modes said nothing:\n"
        "${zavo_probe_text}")
endif()

set(ZAVO_LIBRARY_BUILD_MODES_INCLUDE "${PROJECT_BINARY_DIR}/generated/ZavoFoundation/include")
file(CONFIGURE OUTPUT "${ZAVO_LIBRARY_BUILD_MODES_INCLUDE}/zavo/LibraryBuildModes.h"
    CONTENT "#pragma once

// Generated when the libraries were configured: the standard library and library modes they
// were built with, numbered as in zavo/StandardLibraryModes.h.

${zavo_defines}" @ONLY)
message(STATUS "The libraries build with: ${zavo_applied}")
