# Records the standard library, library modes and C runtime that this project's compiler and
# flags build with, numbered as zavo/StandardLibraryModes.h numbers them, and the sizes and
# alignments of zavo/TypeLayoutProbes.h, in the generated header zavo/LibraryBuildModes.h,
# which is installed with the package. zavo/HostBuildCheck.h
# compares a host with it; the libraries' own sources include that check too, so a build
# whose targets add modes of their own that differ from these fails to compile.
#
# Sets ZAVO_LIBRARY_BUILD_MODES_INCLUDE, the include directory of the generated header.

set(zavo_modes STANDARD_LIBRARY GLIBCXX_DEBUG GLIBCXX_USE_CXX11_ABI ITERATOR_DEBUG_LEVEL
    DLL_RUNTIME DEBUG_RUNTIME C_RUNTIME)
set(zavo_layouts WCHAR_SIZE INTEGER_MEMBER_OFFSET INTEGER_MEMBER_ALIGNMENT STRING_MEMBER_OFFSET
    STRING_MEMBER_ALIGNMENT)
set(zavo_probe "#include \"zavo/StandardLibraryModes.h\"
#include \"zavo/TypeLayoutProbes.h\"
#define ZAVO_TEXT(x) #x
#define ZAVO_VALUE(x) ZAVO_TEXT(x)
extern const char zavoLibraryBuildModes[];
const char zavoLibraryBuildModes[] = \"ZAVO_MODES\"")
foreach(mode IN LISTS zavo_modes)
    string(APPEND zavo_probe " \" ${mode}=\" ZAVO_VALUE(ZAVO_COMPILING_${mode})")
endforeach()
string(APPEND zavo_probe ";\n")
# The layouts are constant expressions, not macros: each is written as three decimal digits
# into a text of its own (as CMake's CheckTypeSize does).
string(APPEND zavo_probe
    "#define ZAVO_DIGIT(x, unit) static_cast<char>('0' + (x) / (unit) % 10)\n")
foreach(layout IN LISTS zavo_layouts)
    string(REGEX REPLACE "(.)" "'\\1', " zavo_layout_tag "ZAVO_LAYOUT ${layout}=")
    string(APPEND zavo_probe "extern const char zavoLayout${layout}[];
const char zavoLayout${layout}[] = {${zavo_layout_tag}ZAVO_DIGIT(ZAVO_COMPILING_${layout}, 100),
    ZAVO_DIGIT(ZAVO_COMPILING_${layout}, 10), ZAVO_DIGIT(ZAVO_COMPILING_${layout}, 1), '\\0'};\n")
endforeach()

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
file(STRINGS "${zavo_probe_library}" zavo_layout_texts REGEX "ZAVO_LAYOUT ")
foreach(layout IN LISTS zavo_layouts)
    if(NOT zavo_layout_texts MATCHES "ZAVO_LAYOUT ${layout}=([0-9][0-9][0-9])")
        message(FATAL_ERROR "The probe did not record ${layout}:\n${zavo_layout_texts}")
    endif()
    math(EXPR value "${CMAKE_MATCH_1}")
    list(APPEND zavo_recorded "${layout}=${value}")
endforeach()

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

// Generated when the libraries were configured: the standard library, library modes and C
// runtime they were built with, numbered as in zavo/StandardLibraryModes.h, and their sizes
// and alignments of zavo/TypeLayoutProbes.h.

${zavo_defines}" @ONLY)
message(STATUS "The libraries build with: ${zavo_applied}")
