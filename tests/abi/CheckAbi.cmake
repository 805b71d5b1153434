cmake_minimum_required(VERSION 3.25)
# MODE check: compares the ABI of the built library LIBRARY with the reviewed baseline
# BASELINE (abidiff), and fails on any difference: a symbol removed, added or changed, a
# virtual slot moved, a type changed. SUPPRESSIONS names what is left out.
# MODE update: writes LIBRARY's ABI to BASELINE (abidw), with the paths of SOURCE_DIR made
# relative to it, so that the baseline does not depend on where the tree was built.
if(MODE STREQUAL "update")
    execute_process(COMMAND "${ABIDW}" --no-corpus-path --no-comp-dir-path --no-show-locs
            "${LIBRARY}"
        RESULT_VARIABLE status OUTPUT_VARIABLE abi ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "abidw failed (${status}) on ${LIBRARY}:\n${errors}")
    endif()
    string(REPLACE "path='${SOURCE_DIR}/" "path='" abi "${abi}")
    file(WRITE "${BASELINE}" "${abi}")
    message(STATUS "Wrote the ABI of ${LIBRARY} to ${BASELINE}")
    return()
endif()

# With --harmless, abidiff also lists the changes it deems harmless (a member's type of the
# same size that changes only its signedness, for one), and leaves them out of its status:
# the summary's counts catch those. Every change needs a reviewed baseline.
execute_process(COMMAND "${ABIDIFF}" --harmless --suppressions "${SUPPRESSIONS}" "${BASELINE}"
        "${LIBRARY}"
    RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE report)
if(NOT status EQUAL 0 OR report MATCHES "[1-9][0-9]* (Removed|Changed|Added)")
    message(FATAL_ERROR "The ABI of ${LIBRARY} differs from its baseline ${BASELINE} "
        "(abidiff status ${status}):\n${report}\n"
        "A deliberate change: rewrite the baseline with the target abi_baseline, review "
        "its diff, and raise the project's major version if the change breaks a host.")
endif()
message(STATUS "The ABI of ${LIBRARY} matches its baseline.")
