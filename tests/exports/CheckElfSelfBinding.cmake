cmake_minimum_required(VERSION 3.25)
# Fails when a dynamic relocation of LIBRARY names a symbol that LIBRARY itself defines: such a
# reference is bound by the loader, to the first library in the process that defines the
# name, so a second copy of the module would run the first one's code and read its data.
# READELF is readelf; each offending relocation is printed as "interposable: <type> <symbol>".
# Sets OUT to readelf's table OPTION of LIBRARY, one list element a line.
function(readelf_lines option out)
    execute_process(COMMAND "${READELF}" ${option} --wide "${LIBRARY}"
        OUTPUT_VARIABLE text RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "readelf ${option} failed on ${LIBRARY}")
    endif()
    string(REPLACE "\n" ";" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# "Num: Value Size Type Bind Vis Ndx Name[@version]": defined when Ndx is a section number.
set(defined "")
readelf_lines(--dyn-syms lines)
foreach(line IN LISTS lines)
    if(line MATCHES "^ *[0-9]+: [0-9a-f]+ +[0-9]+ [A-Z_]+ +(GLOBAL|WEAK) +[A-Z]+ +[0-9]+ ([^ @]+)")
        list(APPEND defined "${CMAKE_MATCH_2}")
    endif()
endforeach()
if(defined STREQUAL "")
    message(FATAL_ERROR "no defined dynamic symbol found in ${LIBRARY}")
endif()

# "Offset Info Type Symbol's-Value Symbol's-Name + Addend"
set(interposable "")
readelf_lines(--relocs lines)
foreach(line IN LISTS lines)
    if(line MATCHES "^[0-9a-f]+ +[0-9a-f]+ +(R_[A-Z0-9_]+) +[0-9a-f]+ +([^ @]+)")
        if(CMAKE_MATCH_2 IN_LIST defined)
            list(APPEND interposable "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
        endif()
    endif()
endforeach()
list(REMOVE_DUPLICATES interposable)
foreach(entry IN LISTS interposable)
    message("interposable: ${entry}")
endforeach()
list(LENGTH interposable count)
if(count GREATER 0)
    message(FATAL_ERROR "${count} relocations bind ${LIBRARY}'s own symbols at load")
endif()
