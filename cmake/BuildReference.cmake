cmake_minimum_required(VERSION 3.25)
# Builds the API reference into OUTPUT and fails on any Doxygen warning, or when a public
# header has no file comment: Doxygen checks the free functions and variables of documented
# files only, so without one a header's undocumented entry functions would pass unseen.
# A member takes its contract from the member it overrides (Doxygen's INHERIT_DOCS); a
# special member (made from nothing, a copy or a move, copy or move assignment, destructor)
# from its class's comment, which says how the class is made, copied, moved and destroyed; a
# friend operator== or operator!= of two objects of the class from its class's comment, which
# says when two are equal: the one warning let through is that such a member has no comment
# of its own. A class without a comment is still a warning.
#   DOXYGEN   the doxygen program
#   DOXYFILE  the configured docs/Doxyfile.in
#   OUTPUT    the directory of the reference (html/index.html), and of warnings.log when
#             a warning is not let through: Doxygen's own log, with the let-through ones,
#             is removed once read, so that a clean build leaves no warnings to read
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
set(log "${OUTPUT}/doxygen-log.txt")
file(WRITE "${OUTPUT}/Doxyfile"
    "@INCLUDE = \"${DOXYFILE}\"\nOUTPUT_DIRECTORY = \"${OUTPUT}\"\nWARN_LOGFILE = \"${log}\"\n")
execute_process(COMMAND "${DOXYGEN}" "${OUTPUT}/Doxyfile" WORKING_DIRECTORY "${OUTPUT}"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
set(warnings "")
if(EXISTS "${log}")
    file(STRINGS "${log}" lines)
    foreach(line IN LISTS lines)
        if(line MATCHES "warning: Member (~?)([A-Za-z_][A-Za-z0-9_=!]*)[(]([^()]*)[)][^()]* [(](function|friend)[)] of (class|struct) ([A-Za-z0-9_]+::)*([A-Za-z_][A-Za-z0-9_]*) is not documented[.]$")
            set(member "${CMAKE_MATCH_2}")
            set(arguments "${CMAKE_MATCH_3}")
            set(kind "${CMAKE_MATCH_4}")
            set(class "${CMAKE_MATCH_7}")
            set(from_same "^(const ${class} &|${class} &&)[A-Za-z0-9_]*$")
            if(member STREQUAL class AND (CMAKE_MATCH_1 STREQUAL "~" OR arguments STREQUAL ""
                    OR arguments MATCHES "${from_same}"))
                continue()
            endif()
            if(member STREQUAL "operator=" AND arguments MATCHES "${from_same}")
                continue()
            endif()
            if(kind STREQUAL "friend" AND member MATCHES "^operator(==|!=)$" AND arguments MATCHES
                    "^const ${class} &[A-Za-z0-9_]*, const ${class} &[A-Za-z0-9_]*$")
                continue()
            endif()
        endif()
        string(APPEND warnings "${line}\n")
    endforeach()
    file(REMOVE "${log}")
endif()
if(NOT warnings STREQUAL "")
    file(WRITE "${OUTPUT}/warnings.log" "${warnings}")
endif()
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "" OR NOT output STREQUAL "")
    message(FATAL_ERROR "Doxygen (status ${status}) warned:\n${warnings}${output}")
endif()
message(STATUS "API reference: ${OUTPUT}/html/index.html")
