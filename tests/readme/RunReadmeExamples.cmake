cmake_minimum_required(VERSION 3.25)
# Installs the build tree BUILD_DIR into a fresh prefix under WORK and builds the example
# programs of this directory against it, as tests/consumer/RunConsumer.cmake does for the
# consumer; checks that every C++ block of README.md is part of an example and that the
# warning line the README shows is what the linked example prints; runs the examples.
#   SOURCE_DIR, BUILD_DIR, WORK, GENERATOR, CXX, CXX_FLAGS, BUILD_TYPE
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
run("Configuring the examples" "${CMAKE_COMMAND}" -S "${CMAKE_CURRENT_LIST_DIR}" -B "${build}"
    -G "${GENERATOR}" "-DCMAKE_CXX_COMPILER=${CXX}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
    "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}" "-DCMAKE_PREFIX_PATH=${prefix}")
run("Building the examples" "${CMAKE_COMMAND}" --build "${build}")
run("Checking the README's C++ blocks" "${build}/readme_snippet_check" "${SOURCE_DIR}/README.md"
    "${CMAKE_CURRENT_LIST_DIR}/LinkedHost.cpp" "${CMAKE_CURRENT_LIST_DIR}/LoadedHost.cpp")
message(STATUS "${output}")
run("Running the linked host" "${build}/readme_linked_host")
# The warning line that the README shows is the one this host prints.
file(STRINGS "${SOURCE_DIR}/README.md" shown_warning REGEX "^warning: " ENCODING UTF-8)
if(NOT shown_warning OR output STREQUAL "")
    message(FATAL_ERROR "The README shows no warning line, or the linked host printed none")
endif()
string(FIND "${output}" "${shown_warning}" position)
if(position EQUAL -1)
    message(FATAL_ERROR "The README's warning line\n${shown_warning}\nis not what the linked host printed:\n${output}")
endif()
file(READ "${build}/module-path.txt" module)
run("Running the loading host" "${build}/readme_loaded_host" "${module}")
message(STATUS "The README's examples build against the installed package and run.")
