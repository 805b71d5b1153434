cmake_minimum_required(VERSION 3.25)
# Builds the API reference into OUTPUT and fails on any Doxygen warning, or when a public
# header has no file comment: Doxygen checks the free functions and variables of documented
# files only, so without one a header's undocumented entry functions would pass unseen.
#   DOXYGEN   the doxygen program
#   DOXYFILE  the configured docs/Doxyfile.in
#   OUTPUT    the directory of the reference (html/index.html) and of warnings.log
#   HEADERS   the public headers, joined by |
string(REPLACE "|" ";" headers "${HEADERS}")
set(missing "")
foreach(header IN LISTS headers)
    file(READ "${header}" text)
    if(NOT text MATCHES "/// \\\\file")
        string(APPEND missing "  ${header}\n")
    endif()
endforeach()
if(missing)
    message(FATAL_ERROR "Public headers without a /// \\file comment:\n${missing}")
endif()

file(REMOVE_RECURSE "${OUTPUT}")
file(MAKE_DIRECTORY "${OUTPUT}")
set(log "${OUTPUT}/warnings.log")
file(WRITE "${OUTPUT}/Doxyfile"
    "@INCLUDE = \"${DOXYFILE}\"\nOUTPUT_DIRECTORY = \"${OUTPUT}\"\nWARN_LOGFILE = \"${log}\"\n")
execute_process(COMMAND "${DOXYGEN}" "${OUTPUT}/Doxyfile" WORKING_DIRECTORY "${OUTPUT}"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
set(warnings "")
if(EXISTS "${log}")
    file(READ "${log}" warnings)
endif()
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "" OR NOT output STREQUAL "")
    message(FATAL_ERROR "Doxygen (status ${status}) warned:\n${warnings}${output}")
endif()
message(STATUS "API reference: ${OUTPUT}/html/index.html")
