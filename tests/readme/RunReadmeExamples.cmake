cmake_minimum_required(VERSION 3.25)
# Installs the build tree BUILD_DIR into a fresh prefix under WORK and builds against it, as
# tests/consumer/RunConsumer.cmake does for the consumer: the host project
# examples/host-project/ as it is, and the example programs of this directory. Checks that
# every C++ block of DOCUMENT (the README) and LOADING_DOCUMENT is part of one of them, that
# the host project prints each line that DOCUMENT's block "checked by:
# readme_examples_build_and_run" shows, and runs the loading example.
#   SOURCE_DIR, BUILD_DIR, WORK, GENERATOR, CXX, CXX_FLAGS, BUILD_TYPE, DOCUMENT,
#   LOADING_DOCUMENT
include("${CMAKE_CURRENT_LIST_DIR}/../documents/CheckedBlock.cmake")
set(prefix "${WORK}/prefix")
set(build "${WORK}/build")
set(host_project "${SOURCE_DIR}/examples/host-project")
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
foreach(project IN ITEMS "${host_project}" "${CMAKE_CURRENT_LIST_DIR}")
    cmake_path(GET project FILENAME name)
    run("Configuring ${name}" "${CMAKE_COMMAND}" -S "${project}" -B "${build}/${name}"
        -G "${GENERATOR}" "-DCMAKE_CXX_COMPILER=${CXX}"
        "-DCMAKE_CXX_FLAGS=${CXX_FLAGS} -Wall -Wextra -Wpedantic -Werror"
        "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}" "-DCMAKE_PREFIX_PATH=${prefix}")
    run("Building ${name}" "${CMAKE_COMMAND}" --build "${build}/${name}")
endforeach()
set(examples "${build}/readme")
run("Checking the README's C++ blocks" "${examples}/readme_snippet_check" "${DOCUMENT}"
    "${host_project}/main.cpp")
message(STATUS "${output}")
run("Checking the C++ blocks of ${LOADING_DOCUMENT}" "${examples}/readme_snippet_check"
    "${LOADING_DOCUMENT}" "${CMAKE_CURRENT_LIST_DIR}/LoadedHost.cpp")
message(STATUS "${output}")

run("Running the host project" "${build}/host-project/host")
string(REPLACE "\r\n" "\n" printed "${output}")
string(REPLACE "\n" ";" printed "${printed}")
zavo_checked_block("${DOCUMENT}" readme_examples_build_and_run shown)
# In the order printed: standard output and standard error come through one pipe, as on a
# terminal.
set(position 0)
foreach(line IN LISTS shown)
    list(SUBLIST printed ${position} -1 rest)
    list(FIND rest "${line}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "${DOCUMENT} shows a line that the host project does not print "
            "there, after the lines above it:\n${line}\nIt printed:\n${output}")
    endif()
    math(EXPR position "${position} + ${found} + 1")
endforeach()

file(READ "${examples}/module-path.txt" module)
run("Running the loading host" "${examples}/readme_loaded_host" "${module}")
message(STATUS "The documents' examples build against the installed package and run.")
