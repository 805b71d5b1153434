cmake_minimum_required(VERSION 3.25)
# Configures, builds and runs the consumer project of this directory, in the fresh directory
# WORK, against the package installed under PREFIX.
#   GENERATOR, CXX, CXX_FLAGS, BUILD_TYPE, CXX_STANDARD    the host project's build
#   LINKER_FLAGS                 the flags the host adds to its executable's link, if any
#   TOOLCHAIN_FILE, PACKAGE_DIR  a cross-compiling host's toolchain, and the package's CMake
#                                folder that it names by CollaborationCache_DIR
#   EMULATOR, EXECUTABLE_SUFFIX  what runs the consumer, when it is no native program (its
#                                words parted by "|"), and the suffix of its file name
#   REQUIRED_VERSION             the package version the host asks for (default 1.0)
#   COMPONENTS                   the package components the host asks for, parted by "|"
#   EXPECT_FAILURE, EXPECT_OUTPUT  "configure" or "build": that step must fail, saying what
#                                the regular expression EXPECT_OUTPUT matches
#   QUOTED_IN, TEST_NAME         a document that quotes the failure's message in the block
#                                marked "checked by: TEST_NAME", as "HEADER: error: MESSAGE"
#                                lines: the step must also print each as the compiler does
include("${CMAKE_CURRENT_LIST_DIR}/../documents/CheckedBlock.cmake")
set(build "${WORK}/build")
string(REPLACE "|" ";" EMULATOR "${EMULATOR}")
file(REMOVE_RECURSE "${WORK}")
if(NOT DEFINED REQUIRED_VERSION)
    set(REQUIRED_VERSION 1.0)
endif()

set(configure "${CMAKE_COMMAND}" -S "${CMAKE_CURRENT_LIST_DIR}" -B "${build}"
    -G "${GENERATOR}" "-DCMAKE_CXX_COMPILER=${CXX}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
    "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}" "-DCONSUMER_CXX_STANDARD=${CXX_STANDARD}"
    "-DCONSUMER_REQUIRED_VERSION=${REQUIRED_VERSION}")
if(COMPONENTS)
    string(REPLACE "|" ";" COMPONENTS "${COMPONENTS}")
    list(APPEND configure "-DCONSUMER_PACKAGE_COMPONENTS=${COMPONENTS}")
endif()
# Only when given: an empty value would replace the toolchain's own (mingw-w64's -static).
if(LINKER_FLAGS)
    list(APPEND configure "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}")
endif()
if(TOOLCHAIN_FILE)
    list(APPEND configure "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE}"
        "-DCollaborationCache_DIR=${PACKAGE_DIR}")
else()
    list(APPEND configure "-DCMAKE_PREFIX_PATH=${PREFIX}")
endif()

function(step name)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    if(EXPECT_FAILURE STREQUAL name)
        if(status EQUAL 0)
            message(FATAL_ERROR "The consumer's ${name} step succeeded; it must fail:\n"
                "${output}")
        endif()
        if(NOT output MATCHES "${EXPECT_OUTPUT}")
            message(FATAL_ERROR "The consumer's ${name} step failed, but without saying "
                "\"${EXPECT_OUTPUT}\":\n${output}")
        endif()
        if(QUOTED_IN)
            zavo_checked_block("${QUOTED_IN}" "${TEST_NAME}" quoted)
            foreach(line IN LISTS quoted)
                if(NOT line MATCHES "^([^ ]+): error: (.+)$")
                    message(FATAL_ERROR "${QUOTED_IN} quotes no HEADER: error: MESSAGE: ${line}")
                endif()
                zavo_regex_escape("${CMAKE_MATCH_1}" header)
                zavo_regex_escape("${CMAKE_MATCH_2}" message)
                if(NOT output MATCHES "/${header}:[0-9]+:[0-9]+: error: ${message}")
                    message(FATAL_ERROR "The consumer's ${name} step did not print what "
                        "${QUOTED_IN} quotes:\n${line}\nIt printed:\n${output}")
                endif()
            endforeach()
        endif()
        message(STATUS "The consumer's ${name} step failed as it must.")
        set(refused ON PARENT_SCOPE)
    elseif(NOT status EQUAL 0)
        message(FATAL_ERROR "The consumer's ${name} step failed (${status}):\n${output}")
    endif()
    set(output "${output}" PARENT_SCOPE)
endfunction()

step(configure ${configure})
if(refused)
    return()
endif()
step(build "${CMAKE_COMMAND}" --build "${build}")
if(refused)
    return()
endif()
if(EXPECT_FAILURE)
    message(FATAL_ERROR "The consumer was built; its ${EXPECT_FAILURE} step must fail.")
endif()
step(run ${EMULATOR} "${build}/consumer${EXECUTABLE_SUFFIX}")
if(NOT output MATCHES "^consumer: ok\r?\n$")
    message(FATAL_ERROR "The consumer said:\n${output}")
endif()
message(STATUS "The consumer was built and ran.")
