cmake_minimum_required(VERSION 3.25)
# Builds the consumer of this directory as a host built without CMake does, with the compiler
# and what `pkg-config --cflags --libs CollaborationCache` says alone, and runs it.
#   PKG_CONFIG, CXX, PREFIX, WORK
#   TREE         where the package is: "moved", a copy of the one installed under PREFIX moved
#                to WORK and found with --define-prefix; "installed", the one under PREFIX; or
#                "non-ascii", the build tree BUILD_DIR installed under a folder of WORK whose
#                name holds a space and characters beyond ASCII
#   SEARCH       "absolute" or "relative": the PKG_CONFIG_PATH the host gives, the second
#                relative to the folder pkg-config and the compiler run in
#   SPLIT        how the host's shell takes pkg-config's words: "words", as an unquoted
#                $(pkg-config ...) gives them, or "eval", which also undoes pkg-config's
#                escapes
#   CXX_FLAGS    the flags of the package's own build that a host must share (a sanitizer's),
#                or of its toolchain (mingw-w64's -static)
#   EMULATOR, EXECUTABLE_SUFFIX  what runs a program that is no native one (its words parted
#                by "|"), and the suffix of its file name; such a Windows program gets the
#                package's DLLs copied beside it
# The program runs from a folder of its own, so that no path relative to the build's folder
# can find the libraries.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/build" "${WORK}/run")

function(run what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
        ERROR_VARIABLE errors OUTPUT_STRIP_TRAILING_WHITESPACE WORKING_DIRECTORY "${WORK}/build")
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${what} failed (${status}):\n${output}\n${errors}")
    endif()
    set(output "${output}" PARENT_SCOPE)
endfunction()

set(define_prefix "")
if(TREE STREQUAL "moved")
    set(tree "${WORK}/moved-prefix")
    file(COPY "${PREFIX}/" DESTINATION "${tree}")
    set(define_prefix --define-prefix)
elseif(TREE STREQUAL "installed")
    set(tree "${PREFIX}")
elseif(TREE STREQUAL "non-ascii")
    set(tree "${WORK}/My Zavö 模块")
    run("Installing the package" "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${tree}")
else()
    message(FATAL_ERROR "TREE is moved, installed or non-ascii, not \"${TREE}\"")
endif()
file(GLOB_RECURSE pc_files "${tree}/*/CollaborationCache.pc")
list(LENGTH pc_files count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "The package holds ${count} CollaborationCache.pc: ${pc_files}")
endif()
get_filename_component(pc_dir "${pc_files}" DIRECTORY)
if(SEARCH STREQUAL "relative")
    file(RELATIVE_PATH pc_dir "${WORK}/build" "${pc_dir}")
endif()

# Only the package's folder is searched, none of the machine's.
run("pkg-config" "${CMAKE_COMMAND}" -E env "PKG_CONFIG_LIBDIR=${pc_dir}" --unset=PKG_CONFIG_PATH
    "${PKG_CONFIG}" ${define_prefix} --cflags --libs CollaborationCache)
set(flags "${output}")
message(STATUS "pkg-config says: ${flags}")
if(SPLIT STREQUAL "eval")
    separate_arguments(flags UNIX_COMMAND "${flags}")
else()
    string(REGEX REPLACE "[ \t]+" ";" flags "${flags}")
endif()
# Every folder named is the package's, by its absolute path.
set(folders "")
foreach(flag IN LISTS flags)
    if(flag MATCHES "^-I(.*)$|^-L(.*)$|^-Wl,-rpath,(.*)$|^([^-].*)$")
        list(APPEND folders "${CMAKE_MATCH_1}${CMAKE_MATCH_2}${CMAKE_MATCH_3}${CMAKE_MATCH_4}")
    endif()
endforeach()
if(NOT folders)
    message(FATAL_ERROR "pkg-config names no folder:\n${output}")
endif()
foreach(folder IN LISTS folders)
    string(FIND "${folder}" "${tree}/" at)
    if(NOT at EQUAL 0)
        message(FATAL_ERROR "pkg-config names ${folder}, not a folder of ${tree}, as a host's "
            "shell takes it (${SPLIT}):\n${output}")
    endif()
endforeach()
separate_arguments(toolchain_flags UNIX_COMMAND "${CXX_FLAGS}")

include("${CMAKE_CURRENT_LIST_DIR}/EveryInstalledHeader.cmake")
consumer_write_every_installed_header("${tree}/include" "${WORK}/every-header")

set(program "${WORK}/run/consumer${EXECUTABLE_SUFFIX}")
run("Building the consumer" "${CXX}" -std=c++17 -DCONSUMER_CXX_STANDARD=17 -Wall -Wextra
    -Werror ${toolchain_flags} "${CMAKE_CURRENT_LIST_DIR}/main.cpp" "-I${WORK}/every-header"
    ${flags} -o "${program}")
if(EXECUTABLE_SUFFIX STREQUAL ".exe")
    file(GLOB dlls "${tree}/bin/*.dll")
    file(COPY ${dlls} DESTINATION "${WORK}/run")
endif()
string(REPLACE "|" ";" EMULATOR "${EMULATOR}")
execute_process(COMMAND ${EMULATOR} "${program}" RESULT_VARIABLE status OUTPUT_VARIABLE output
    ERROR_VARIABLE errors WORKING_DIRECTORY "${WORK}/run")
if(NOT status EQUAL 0 OR NOT output MATCHES "^consumer: ok\r?\n$")
    message(FATAL_ERROR "Running the consumer failed (${status}):\n${output}\n${errors}")
endif()
message(STATUS "The consumer was built from pkg-config's flags alone and ran.")
