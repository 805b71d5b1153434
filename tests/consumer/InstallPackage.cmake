cmake_minimum_required(VERSION 3.25)
# Installs the build tree BUILD_DIR into the fresh prefix PREFIX, as a host's machine gets it.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "Installing failed (${status}):\n${output}")
endif()
