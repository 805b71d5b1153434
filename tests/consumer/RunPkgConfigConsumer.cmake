cmake_minimum_required(VERSION 3.25)
# Builds the consumer of this directory as a host built without CMake does, with the compiler
# and what `pkg-config --cflags --libs CollaborationCache` says alone, against a copy of the
# package installed under PREFIX moved to WORK, and runs it.
#   PKG_CONFIG, CXX, PREFIX, WORK
#   CXX_FLAGS    the flags of the package's own build that a host must share (a sanitizer's),
#                or of its toolchain (mingw-w64's -static)
#   EMULATOR, EXECUTABLE_SUFFIX  what runs a program that is no native one (its words parted
#                by "|"), and the suffix of its file name; such a Windows program gets the
#                package's DLLs copied beside it
set(relocated "${WORK}/moved-prefix")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${PREFIX}/" DESTINATION "${relocated}")
file(GLOB_RECURSE pc_files "${relocated}/*/CollaborationCache.pc")
list(LENGTH pc_files count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "The package holds ${count} CollaborationCache.pc: ${pc_files}")
endif()
get_filename_component(pc_dir "${pc_files}" DIRECTORY)

function(run what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
        ERROR_VARIABLE errors OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${what} failed (${status}):\n${output}\n${errors}")
    endif()
    set(output "${output}" PARENT_SCOPE)
endfunction()

# Only the moved package's folder is searched, none of the machine's.
run("pkg-config" "${CMAKE_COMMAND}" -E env "PKG_CONFIG_LIBDIR=${pc_dir}" --unset=PKG_CONFIG_PATH
    "${PKG_CONFIG}" --cflags --libs CollaborationCache)
set(flags "${output}")
message(STATUS "pkg-config says: ${flags}")
string(FIND "${flags}" "${relocated}" moved_at)
string(FIND "${flags}" "${PREFIX}/" original_at)
if(moved_at EQUAL -1 OR NOT original_at EQUAL -1)
    message(FATAL_ERROR "pkg-config names other folders than the moved package's:\n${flags}")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
separate_arguments(toolchain_flags UNIX_COMMAND "${CXX_FLAGS}")

set(program "${WORK}/consumer${EXECUTABLE_SUFFIX}")
run("Building the consumer" "${CXX}" -std=c++17 -DCONSUMER_CXX_STANDARD=17 -Wall -Wextra
    -Werror ${toolchain_flags} "${CMAKE_CURRENT_LIST_DIR}/main.cpp" ${flags} -o "${program}")
if(EXECUTABLE_SUFFIX STREQUAL ".exe")
    file(GLOB dlls "${relocated}/bin/*.dll")
    file(COPY ${dlls} DESTINATION "${WORK}")
endif()
string(REPLACE "|" ";" EMULATOR "${EMULATOR}")
run("Running the consumer" ${EMULATOR} "${program}")
if(NOT output MATCHES "^consumer: ok\r?$")
    message(FATAL_ERROR "The consumer said:\n${output}")
endif()
message(STATUS "The consumer was built from pkg-config's flags alone and ran.")
