# One place that sets every target of this project up the same way: language level,
# warnings, source character set, symbol visibility and the stripped __FILE__ prefix.
include(GenerateExportHeader)

# zavo_setup_target(<target> [CXX_STANDARD <level>]): a level other than the project's (the top
# CMakeLists.txt) only for a test of what a host compiles inline of the public headers, at the
# level a host may choose.
function(zavo_setup_target target)
    cmake_parse_arguments(ARG "" "CXX_STANDARD" "" ${ARGN})
    if(ARG_CXX_STANDARD)
        set_target_properties(${target} PROPERTIES CXX_STANDARD ${ARG_CXX_STANDARD})
    endif()
    # What a host compiles of the libraries, their public headers, needs only C++17, so a
    # host's own language level is left as the host chose it.
    target_compile_features(${target} PUBLIC cxx_std_17)
    set_target_properties(${target} PROPERTIES
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)

    if(MSVC)
        target_compile_options(${target} PRIVATE /W4 /utf-8 /permissive- /Zc:__cplusplus
            "/d1trimfile:${PROJECT_SOURCE_DIR}/")
    else()
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
            -finput-charset=UTF-8
            # Warnings name their source file relative to the source tree, never a
            # path of the machine that built the library.
            "-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=")
    endif()
endfunction()

# zavo_add_generated_headers(<target> <base-dir> <header>...): headers written at configure
# time under <base-dir>, installed as the hand-written ones are (file set generated_headers).
function(zavo_add_generated_headers target base_dir)
    get_target_property(type ${target} TYPE)
    set(scope PUBLIC)
    if(type STREQUAL "INTERFACE_LIBRARY")
        set(scope INTERFACE)
    endif()
    target_sources(${target} ${scope} FILE_SET generated_headers TYPE HEADERS
        BASE_DIRS "${base_dir}" FILES ${ARGN})
endfunction()

# zavo_library_sanitizer_options(<target>): what a sanitized build of a library a host links
# must leave out. The undefined-behaviour sanitizer's vptr check reads the type information of
# every object the library makes a member call on, the host's own objects included (a class
# derived from a cache, a warning sink), and a host built without RTTI has none: the check
# would stop a sound host. The host's own code keeps whatever checks the host chose.
function(zavo_library_sanitizer_options target)
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND CMAKE_CXX_FLAGS MATCHES "-fsanitize=[^ ]*(undefined|vptr)")
        target_compile_options(${target} PRIVATE -fno-sanitize=vptr)
    endif()
endfunction()

# A shared library of this project with its one generated export macro.
# EXPORT_HEADER is the path, relative to the generated include root, of the header that
# defines the macro; EXPORT_MACRO is the macro's name; DESCRIPTION says what the library is,
# where Windows shows a DLL's description (its target property ZAVO_DESCRIPTION). The export
# header is in the file set generated_headers of HEADERS_TARGET, the target that carries the
# library's headers (the library itself unless named), beside its FILE_SET HEADERS: the
# headers written by hand.
function(zavo_add_shared_library target)
    cmake_parse_arguments(ARG "" "EXPORT_HEADER;EXPORT_MACRO;DESCRIPTION;HEADERS_TARGET" "" ${ARGN})
    if(NOT ARG_HEADERS_TARGET)
        set(ARG_HEADERS_TARGET ${target})
    endif()
    add_library(${target} SHARED)
    add_library(Zavo::${target} ALIAS ${target})
    set_target_properties(${target} PROPERTIES ZAVO_DESCRIPTION "${ARG_DESCRIPTION}")
    zavo_setup_target(${target})
    zavo_library_sanitizer_options(${target})
    set(generated_include "${PROJECT_BINARY_DIR}/generated/${target}/include")
    generate_export_header(${target}
        EXPORT_MACRO_NAME ${ARG_EXPORT_MACRO}
        EXPORT_FILE_NAME "${generated_include}/${ARG_EXPORT_HEADER}")
    zavo_add_generated_headers(${ARG_HEADERS_TARGET} "${generated_include}"
        "${generated_include}/${ARG_EXPORT_HEADER}")
    target_include_directories(${target} PUBLIC "$<INSTALL_INTERFACE:include>")
    if(WIN32)
        # The platform loads CollaborationCache.dll, not libCollaborationCache.dll.
        set_target_properties(${target} PROPERTIES PREFIX "" IMPORT_PREFIX "")
        # The project's version, where Windows shows and a host reads a DLL's version; a
        # debug build's DLL says that it is one.
        set(zavo_resource_description "${target}: ${ARG_DESCRIPTION}")
        set(resource "${PROJECT_BINARY_DIR}/generated/${target}/${target}.rc")
        configure_file("${PROJECT_SOURCE_DIR}/cmake/VersionResource.rc.in" "${resource}" @ONLY)
        target_sources(${target} PRIVATE "${resource}")
        target_compile_definitions(${target} PRIVATE
            $<$<AND:$<COMPILE_LANGUAGE:RC>,$<CONFIG:Debug>>:ZAVO_DEBUG_BUILD>)
    else()
        # A host's loader refuses a library of another major version by its file name.
        set_target_properties(${target} PROPERTIES
            VERSION "${PROJECT_VERSION}"
            SOVERSION "${PROJECT_VERSION_MAJOR}")
    endif()
endfunction()

# The targets that carry the headers a host compiles against: the platform stand-in's
# libraries and the module's interface.
set(ZAVO_PUBLIC_HEADER_TARGETS
    ZavoFoundation ZavoDevServices ZavoCollaborationCacheInterface zavo_cache_module_interface)

# zavo_public_headers(<variable>): the hand-written headers a host compiles against (the
# FILE_SET HEADERS of each of ZAVO_PUBLIC_HEADER_TARGETS; generated ones are apart), as paths.
function(zavo_public_headers variable)
    set(headers "")
    foreach(target IN LISTS ZAVO_PUBLIC_HEADER_TARGETS)
        get_target_property(target_headers ${target} HEADER_SET)
        list(APPEND headers ${target_headers})
    endforeach()
    list(SORT headers CASE INSENSITIVE)
    set(${variable} "${headers}" PARENT_SCOPE)
endfunction()
