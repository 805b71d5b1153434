cmake_minimum_required(VERSION 3.25)
# Runs zavo-host and compares everything it prints (standard output and standard
# error, merged in the order written) and its exit status with an expected transcript.
#
#   HOST      the host program
#   EXPECTED  the expected transcript; its last line is "[exit STATUS]"
#   SCRIPT_FROM_TRANSCRIPT  when true, the script is the commands that the transcript
#             shows after "> ", given on standard input (--script -); ARGS is not used.
#             Lines "[not run] COMMAND" belong to the script too, but must not run: they
#             follow the faulty line, and no trace of them may appear in the output.
#   ARGS      otherwise, the host's arguments, joined by |; <empty> is an empty argument
#   REDIRECT  when set, a redirection or a pipe that bash (with pipefail) applies to the host,
#             such as "<&-" or "| head -n 1 >/dev/null"; standard error alone is then compared
#   WORKDIR   the directory to run in
#   UPDATE    when true, writes the actual transcript to EXPECTED instead of comparing
#   EMULATOR  when set, the command that runs HOST (Wine, for a Windows host)
#   FILE_NAMES  the transcripts name the project's libraries by their Linux file names; each
#             pair "LINUX_NAME=NAME" of this list, joined by |, gives the name on the system
#             under test, which the expected transcript takes (and a written one gives back)
#
# Source line numbers in warnings are written LINE, so that a change elsewhere in a cache's
# source does not touch every transcript; the tests of the caches check the lines.
file(READ "${EXPECTED}" expected)

if(SCRIPT_FROM_TRANSCRIPT)
    file(STRINGS "${EXPECTED}" commands REGEX "^(> |\\[not run\\] )" ENCODING UTF-8)
    set(script "")
    set(not_run "")
    foreach(command IN LISTS commands)
        if(command MATCHES "^> (.*)$")
            string(APPEND script "${CMAKE_MATCH_1}\n")
        else()
            string(APPEND not_run "${command}\n")
            string(REGEX REPLACE "^\\[not run\\] " "" command "${command}")
            string(APPEND script "${command}\n")
        endif()
    endforeach()
    string(REGEX REPLACE "\\[not run\\] [^\n]*\n" "" expected "${expected}")
    get_filename_component(name "${EXPECTED}" NAME_WE)
    set(script_file "${CMAKE_CURRENT_BINARY_DIR}/${name}.script")
    file(WRITE "${script_file}" "${script}")
    execute_process(COMMAND ${EMULATOR} "${HOST}" --script -
        INPUT_FILE "${script_file}"
        WORKING_DIRECTORY "${WORKDIR}"
        OUTPUT_VARIABLE actual ERROR_VARIABLE actual RESULT_VARIABLE status)
else()
    string(REPLACE "|" ";" arguments "${ARGS}")
    set(launch ${EMULATOR})
    if(REDIRECT)
        set(launch bash -o pipefail -c "exec \"$@\" ${REDIRECT}" bash ${EMULATOR})
    endif()
    set(capture WORKING_DIRECTORY "${WORKDIR}"
        OUTPUT_VARIABLE actual ERROR_VARIABLE actual RESULT_VARIABLE status)
    # A list cannot hold an empty element: <empty> stands for it.
    list(FIND arguments "<empty>" empty_at)
    if(empty_at EQUAL -1)
        execute_process(COMMAND ${launch} "${HOST}" ${arguments} ${capture})
    else()
        list(SUBLIST arguments 0 ${empty_at} before)
        math(EXPR after_empty "${empty_at} + 1")
        list(SUBLIST arguments ${after_empty} -1 after)
        execute_process(COMMAND ${launch} "${HOST}" ${before} "" ${after} ${capture})
    endif()
endif()

# A status that is not a number is why the host did not run at all (missing, not a program):
# nothing to compare, and nothing to write over a transcript.
if(NOT status MATCHES "^[0-9]+$")
    message(FATAL_ERROR "${HOST} did not run (${status}); build it first. ${EXPECTED} is left "
        "as it was.\n${actual}")
endif()

string(REGEX REPLACE "(\\.cpp):[0-9]+," "\\1:LINE," actual "${actual}")
string(APPEND actual "[exit ${status}]\n")

string(REPLACE "|" ";" file_names "${FILE_NAMES}")
foreach(pair IN LISTS file_names)
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 linux_name)
    list(GET pair 1 name)
    if(UPDATE)
        string(REPLACE "${name}" "${linux_name}" actual "${actual}")
    else()
        string(REPLACE "${linux_name}" "${name}" expected "${expected}")
    endif()
endforeach()

if(UPDATE)
    string(REGEX REPLACE "(\\[exit [0-9]+\\]\n)$" "${not_run}\\1" actual "${actual}")
    file(WRITE "${EXPECTED}" "${actual}")
    message(STATUS "Wrote ${EXPECTED}")
elseif(NOT actual STREQUAL expected)
    message(FATAL_ERROR "The host's transcript differs from ${EXPECTED}.\n"
        "--- actual ---\n${actual}--- expected ---\n${expected}")
endif()
