cmake_minimum_required(VERSION 3.25)
# Fails unless every Windows program or DLL of BINARIES imports only DLLs of ALLOWED (compared
# without regard to case, as Windows does): Windows' own DLLs and this project's. A DLL that
# a Windows machine lacks, such as a GCC runtime DLL left dynamically linked, keeps a program
# from starting at all. OBJDUMP reads the import tables. Each finding is one line
# "NAME imports what it may not: DLL..." with the DLLs sorted.
string(TOLOWER "${ALLOWED}" allowed)
set(findings "")
foreach(binary IN LISTS BINARIES)
    execute_process(COMMAND "${OBJDUMP}" -p "${binary}"
        OUTPUT_VARIABLE dump RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${OBJDUMP} -p failed on ${binary}")
    endif()
    string(REGEX MATCHALL "\n\tDLL Name: [^\n]+" imports "${dump}")
    set(disallowed "")
    foreach(import IN LISTS imports)
        string(REGEX REPLACE "^\n\tDLL Name: " "" dll "${import}")
        string(TOLOWER "${dll}" key)
        if(NOT key IN_LIST allowed)
            list(APPEND disallowed "${dll}")
        endif()
    endforeach()
    if(disallowed)
        list(REMOVE_DUPLICATES disallowed)
        list(SORT disallowed CASE INSENSITIVE)
        list(JOIN disallowed " " text)
        get_filename_component(name "${binary}" NAME)
        list(APPEND findings "${name} imports what it may not: ${text}")
    endif()
endforeach()

if(findings)
    list(JOIN findings "\n" text)
    message("${text}")
    message(FATAL_ERROR "Some binaries import DLLs that are neither Windows' nor this project's.")
endif()
list(LENGTH BINARIES count)
message(STATUS "${count} binaries import only: ${ALLOWED}")
