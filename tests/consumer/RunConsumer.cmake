cmake_minimum_required(VERSION 3.25)
# Installs the build tree BUILD_DIR into a fresh prefix under WORK, then configures, builds
# and runs the consumer project of this directory against the installed package. Also
# checks that the package refuses a version of another major number.
#   BUILD_DIR, WORK, GENERATOR, CXX, CXX_FLAGS (those of the build tree: a sanitized tree
#   needs its sanitizers' runtime in the consumer too), BUILD_TYPE
set(prefix "${WORK}/prefix")
set(build "${WORK}/build")
file(REMOVE_RECURSE "${WORK}")

function(run what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${what} failed (${status}):\n${output}")
    endif()
    set(output "${output}" PARENT_SCOPE)
endfunction()

run("Installing" "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}")
set(configure "${CMAKE_COMMAND}" -S "${CMAKE_CURRENT_LIST_DIR}" -G "${GENERATOR}"
    "-DCMAKE_CXX_COMPILER=${CXX}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}"
    "-DCMAKE_PREFIX_PATH=${prefix}")
run("Configuring the consumer" ${configure} -B "${build}")
run("Building the consumer" "${CMAKE_COMMAND}" --build "${build}")
run("Running the consumer" "${build}/consumer")
if(NOT output STREQUAL "consumer: ok\n")
    message(FATAL_ERROR "The consumer said:\n${output}")
endif()

execute_process(COMMAND ${configure} -B "${WORK}/build-v2" -DCONSUMER_REQUIRED_VERSION=2.0
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(status EQUAL 0 OR NOT output MATCHES "compatible with requested version")
    message(FATAL_ERROR "A consumer asking for version 2.0 was not refused:\n${output}")
endif()
message(STATUS "The installed package serves a consumer and refuses version 2.0.")
