cmake_minimum_required(VERSION 3.25)
# Installs the build tree BUILD_DIR with the prefix /usr into WORK (DESTDIR), as a Debian
# package's build does, and fails when its CollaborationCache.pc gives a host a run path: the
# libraries are then in a folder the linker and the loader search by themselves, and a
# Debian package of a host with a run path to a system folder is refused
# (custom-library-search-path).
#   BUILD_DIR, WORK
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "DESTDIR=${WORK}"
        "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix /usr --component Development
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "Installing under /usr failed (${status}):\n${output}")
endif()
file(GLOB_RECURSE pc_files "${WORK}/usr/*/CollaborationCache.pc")
if(NOT pc_files)
    message(FATAL_ERROR "The install under /usr holds no CollaborationCache.pc:\n${output}")
endif()
file(STRINGS "${pc_files}" libs REGEX "^Libs:")
if(NOT libs MATCHES "-lCollaborationCache" OR libs MATCHES "rpath")
    message(FATAL_ERROR "${pc_files}, installed under /usr, says: ${libs}")
endif()
message(STATUS "${pc_files}: ${libs}")
