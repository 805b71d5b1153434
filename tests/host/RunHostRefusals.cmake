cmake_minimum_required(VERSION 3.25)
# Runs RunHost.cmake on hosts that cannot run and requires that it fails and writes nothing,
# in both modes: a run that gives no exit status must never pass or become a transcript.
#   RUN_HOST  RunHost.cmake
#   WORK      a scratch directory
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(not_a_program "${WORK}/not-a-program")
file(WRITE "${not_a_program}" "no program\n")

set(faults "")
foreach(host IN ITEMS "${WORK}/no-such-host" "${not_a_program}")
    foreach(update OFF ON)
        # Compared: exactly what a run that never started gives, which must not pass.
        # Written: commands, which must not be lost.
        execute_process(COMMAND "${host}" RESULT_VARIABLE failure)
        set(transcript "${WORK}/case.transcript")
        set(content "[exit ${failure}]\n")
        if(update)
            set(content "> create owner o\n${content}")
        endif()
        file(WRITE "${transcript}" "${content}")
        execute_process(COMMAND "${CMAKE_COMMAND}" "-DHOST=${host}"
                "-DEXPECTED=${transcript}" -DSCRIPT_FROM_TRANSCRIPT=ON "-DUPDATE=${update}"
                "-DWORKDIR=${WORK}" -P "${RUN_HOST}"
            RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
        file(READ "${transcript}" after)
        if(status EQUAL 0)
            string(APPEND faults "  ${host}, UPDATE=${update}: passed\n${output}")
        endif()
        if(NOT after STREQUAL content)
            string(APPEND faults "  ${host}, UPDATE=${update}: rewrote the transcript:\n${after}")
        endif()
    endforeach()
endforeach()
if(faults)
    message(FATAL_ERROR "RunHost.cmake accepted a host that did not run:\n${faults}")
endif()
