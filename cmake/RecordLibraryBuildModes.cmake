# Records the standard library, library modes and C runtime that this project's compiler and
# flags build with, numbered as zavo/StandardLibraryModes.h numbers them, the sizes and
# alignments of zavo/TypeLayoutProbes.h, and the size and alignment of every type that crosses
# the libraries' boundary, in the generated header zavo/LibraryBuildModes.h, which is
# installed with the package. zavo/HostBuildCheck.h compares a host with it; the libraries'
# own sources include that check too, so a build whose targets add modes of their own that
# differ from these fails to compile.
#
# Included, it sets ZAVO_LIBRARY_BUILD_MODES_INCLUDE, the include directory of the generated
# header; zavo_record_library_build_modes() writes the header, once the export headers of the
# libraries are generated and the module's public headers are known.

set(ZAVO_LIBRARY_BUILD_MODES_INCLUDE "${PROJECT_BINARY_DIR}/generated/ZavoFoundation/include")

# The types that cross are those the public headers check: each such header names them in a
# line of its own, ZAVO_CHECK_BOUNDARY_LAYOUT(NAME, type); (zavo/BoundaryLayoutCheck.h). Sets
# zavo_boundary_names, zavo_boundary_type_<NAME> and zavo_boundary_headers (the include names
# of the headers that name one).
function(zavo_find_boundary_types)
    set(headers "")
    zavo_public_headers(public_headers)
    foreach(header IN LISTS public_headers)
        cmake_path(GET header FILENAME file_name)
        cmake_path(GET header PARENT_PATH folder)
        cmake_path(GET folder FILENAME folder_name)
        file(STRINGS "${header}" lines REGEX "^ZAVO_CHECK_BOUNDARY_LAYOUT\\(")
        foreach(line IN LISTS lines)
            if(NOT line MATCHES "^ZAVO_CHECK_BOUNDARY_LAYOUT\\(([A-Z0-9_]+), (.+)\\);$")
                message(FATAL_ERROR "${header}: a layout check not on one line: ${line}")
            endif()
            set(name "${CMAKE_MATCH_1}")
            set(type "${CMAKE_MATCH_2}")
            if(DEFINED zavo_boundary_type_${name} AND NOT zavo_boundary_type_${name} STREQUAL type)
                message(FATAL_ERROR "${header}: ${name} names ${type} and "
                    "${zavo_boundary_type_${name}}")
            endif()
            set(zavo_boundary_type_${name} "${type}")
            set(zavo_boundary_type_${name} "${type}" PARENT_SCOPE)
            list(APPEND names "${name}")
            list(APPEND headers "${folder_name}/${file_name}")
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES names)
    list(REMOVE_DUPLICATES headers)
    if(NOT names)
        message(FATAL_ERROR "No public header checks the layout of a type that crosses.")
    endif()
    set(zavo_boundary_names "${names}" PARENT_SCOPE)
    set(zavo_boundary_headers "${headers}" PARENT_SCOPE)
endfunction()

function(zavo_record_library_build_modes)
    if(NOT ZAVO_LIBRARY_BUILD_MODES_INCLUDE)
        message(FATAL_ERROR "zavo_record_library_build_modes() outside the scope that "
            "included RecordLibraryBuildModes")
    endif()
    # Macros, recorded as the probe expands them; a value that is no number (the macro's own
    # name, left unexpanded) means that the mode does not apply to this standard library.
    set(modes STANDARD_LIBRARY GLIBCXX_DEBUG GLIBCXX_USE_CXX11_ABI GLIBCXX_ANNOTATED_VECTORS
        ITERATOR_DEBUG_LEVEL DLL_RUNTIME DEBUG_RUNTIME C_RUNTIME MSVCRT_VERSION
        DEFAULT_NEW_ALIGNMENT)
    # Constant expressions, not macros: each is written as four decimal digits into a text of
    # its own (as CMake's CheckTypeSize does).
    set(layouts WCHAR_SIZE INTEGER_MEMBER_OFFSET INTEGER_MEMBER_ALIGNMENT STRING_MEMBER_OFFSET
        STRING_MEMBER_ALIGNMENT)
    zavo_find_boundary_types()
    set(layout_values "")
    foreach(name IN LISTS zavo_boundary_names)
        list(APPEND layouts SIZE_OF_${name} ALIGNMENT_OF_${name})
        set(value_SIZE_OF_${name} "sizeof(${zavo_boundary_type_${name}})")
        set(value_ALIGNMENT_OF_${name} "alignof(${zavo_boundary_type_${name}})")
    endforeach()

    # The probe reads the public headers, whose guard compares with zavo/LibraryBuildModes.h:
    # it gets one of its own that holds what the probe itself compiles with.
    set(work "${PROJECT_BINARY_DIR}/library-build-modes")
    set(stub "")
    foreach(mode IN LISTS modes)
        string(APPEND stub "#define ZAVO_LIBRARY_${mode} ZAVO_COMPILING_${mode}\n")
    endforeach()
    foreach(layout IN LISTS layouts)
        if(DEFINED value_${layout})
            string(APPEND stub "#define ZAVO_LIBRARY_${layout} ${value_${layout}}\n")
        else()
            string(APPEND stub "#define ZAVO_LIBRARY_${layout} ZAVO_COMPILING_${layout}\n")
        endif()
    endforeach()
    string(APPEND stub "#define ZAVO_LIBRARY_BOUNDARY_ALIGNMENT 1\n")
    file(CONFIGURE OUTPUT "${work}/include/zavo/LibraryBuildModes.h" CONTENT "${stub}")

    set(probe "#include \"zavo/StandardLibraryModes.h\"
#include \"zavo/TypeLayoutProbes.h\"\n")
    foreach(header IN LISTS zavo_boundary_headers)
        string(APPEND probe "#include \"${header}\"\n")
    endforeach()
    string(APPEND probe "#define ZAVO_TEXT(x) #x
#define ZAVO_VALUE(x) ZAVO_TEXT(x)
extern const char zavoLibraryBuildModes[];
const char zavoLibraryBuildModes[] = \"ZAVO_MODES\"")
    foreach(mode IN LISTS modes)
        string(APPEND probe " \" ${mode}=\" ZAVO_VALUE(ZAVO_COMPILING_${mode})")
    endforeach()
    string(APPEND probe ";\n")
    string(APPEND probe
        "#define ZAVO_DIGIT(x, unit) static_cast<char>('0' + (x) / (unit) % 10)\n")
    foreach(layout IN LISTS layouts)
        if(DEFINED value_${layout})
            set(value "(${value_${layout}})")
        else()
            set(value "ZAVO_COMPILING_${layout}")
        endif()
        string(REGEX REPLACE "(.)" "'\\1', " tag "ZAVO_LAYOUT ${layout}=")
        string(APPEND probe "extern const char zavoLayout${layout}[];
const char zavoLayout${layout}[] = {${tag}ZAVO_DIGIT(${value}, 1000), ZAVO_DIGIT(${value}, 100),
    ZAVO_DIGIT(${value}, 10), ZAVO_DIGIT(${value}, 1), '\\0'};\n")
    endforeach()

    # A static library: nothing to link, so the probe builds with any flags a preset sets, at
    # the project's language level (try_compile takes CMAKE_CXX_STANDARD and its siblings).
    set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
    if(CMAKE_BUILD_TYPE)
        set(CMAKE_TRY_COMPILE_CONFIGURATION "${CMAKE_BUILD_TYPE}")
    endif()
    set(include_directories "${work}/include" "${PROJECT_SOURCE_DIR}/platform/include"
        "${PROJECT_SOURCE_DIR}/ZavoSdk/Cache")
    foreach(library ZavoDevServices ZavoCollaborationCacheInterface CollaborationCache)
        list(APPEND include_directories "${PROJECT_BINARY_DIR}/generated/${library}/include")
    endforeach()
    set(probe_library "${work}/probe${CMAKE_STATIC_LIBRARY_SUFFIX}")
    try_compile(probe_built
        SOURCE_FROM_CONTENT LibraryBuildModes.cpp "${probe}"
        CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${include_directories}"
        COPY_FILE "${probe_library}"
        OUTPUT_VARIABLE probe_output)
    if(NOT probe_built)
        message(FATAL_ERROR "The probe of the standard library's modes did not build:\n"
            "${probe_output}")
    endif()
    file(STRINGS "${probe_library}" probe_text REGEX "ZAVO_MODES ")
    string(REGEX MATCHALL "[A-Z_0-9]+=[^ ]+" recorded "${probe_text}")
    file(STRINGS "${probe_library}" layout_texts REGEX "ZAVO_LAYOUT ")
    set(boundary_alignment 1)
    foreach(layout IN LISTS layouts)
        if(NOT layout_texts MATCHES "ZAVO_LAYOUT ${layout}=([0-9][0-9][0-9][0-9])")
            message(FATAL_ERROR "The probe did not record ${layout}:\n${layout_texts}")
        endif()
        math(EXPR value "${CMAKE_MATCH_1}")
        list(APPEND recorded "${layout}=${value}")
        if(layout MATCHES "^ALIGNMENT_OF_" AND value GREATER boundary_alignment)
            set(boundary_alignment ${value})
        endif()
    endforeach()
    # The largest alignment of a type that crosses: every block that crosses holds such types.
    list(APPEND recorded "BOUNDARY_ALIGNMENT=${boundary_alignment}")

    set(defines "")
    set(applied "")
    foreach(entry IN LISTS recorded)
        string(REGEX REPLACE "=.*" "" mode "${entry}")
        string(REGEX REPLACE ".*=" "" value "${entry}")
        # A mode that does not apply to this standard library stays undefined. A number keeps
        # the spelling of its macro (16UL, 0x700).
        if(value MATCHES "^(0x[0-9A-Fa-f]+|[0-9]+)[uUlL]*$")
            string(APPEND defines "#define ZAVO_LIBRARY_${mode} ${value}\n")
            list(APPEND applied "${entry}")
        endif()
    endforeach()
    if(NOT defines MATCHES "ZAVO_LIBRARY_STANDARD_LIBRARY")
        message(FATAL_ERROR "The probe of the standard library's modes said nothing:\n"
            "${probe_text}")
    endif()

    set(header "${ZAVO_LIBRARY_BUILD_MODES_INCLUDE}/zavo/LibraryBuildModes.h")
    file(CONFIGURE OUTPUT "${header}"
        CONTENT "#pragma once

// Generated when the libraries were configured: the standard library, library modes and C
// runtime they were built with, numbered as in zavo/StandardLibraryModes.h, their sizes and
// alignments of zavo/TypeLayoutProbes.h, and the size and alignment of each type that crosses
// their boundary (zavo/BoundaryLayoutCheck.h).

${defines}" @ONLY)
    zavo_add_generated_headers(ZavoFoundation "${ZAVO_LIBRARY_BUILD_MODES_INCLUDE}" "${header}")
    message(STATUS "The libraries build with: ${applied}")
endfunction()
