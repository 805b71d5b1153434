cmake_minimum_required(VERSION 3.25)
# MODE check: compares the ABI of the built library LIBRARY with the reviewed baseline
# BASELINE (abidiff), and fails on any difference: a symbol removed, added or changed, a
# virtual slot moved, a type changed. SUPPRESSIONS names what is left out.
# MODE update: writes LIBRARY's ABI to BASELINE (abidw).
# MODE regenerate: writes LIBRARY's ABI to OUTPUT as update would, and fails unless it is
# BASELINE's text to the byte, so that the committed baseline is what update writes.
# The text names no path (those of SOURCE_DIR are made relative to it), its type ids are hashes
# of the types rather than their rank, and the children of each translation unit are sorted
# (SortAbiInstr.awk), so that it does not depend on where the tree was built (abidw's order of
# them moves with the build's paths), and a change of one type rewrites only its own lines.
function(write_abi path)
    execute_process(COMMAND "${ABIDW}" --no-corpus-path --no-comp-dir-path --no-show-locs
            --type-id-style hash "${LIBRARY}"
        COMMAND awk -f "${CMAKE_CURRENT_LIST_DIR}/SortAbiInstr.awk"
        COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=C sort "-t\t" -k1,1n -k2,2n -k3
        COMMAND cut -f3-
        COMMAND tr "\\001" "\\n"
        RESULTS_VARIABLE statuses OUTPUT_VARIABLE abi ERROR_VARIABLE errors)
    if(NOT statuses STREQUAL "0;0;0;0;0")
        message(FATAL_ERROR "abidw and the sort of its output failed (${statuses}) on "
            "${LIBRARY}:\n${errors}")
    endif()
    string(REPLACE "path='${SOURCE_DIR}/" "path='" abi "${abi}")
    file(WRITE "${path}" "${abi}")
endfunction()

if(MODE STREQUAL "update")
    write_abi("${BASELINE}")
    message(STATUS "Wrote the ABI of ${LIBRARY} to ${BASELINE}")
    return()
endif()

if(MODE STREQUAL "regenerate")
    write_abi("${OUTPUT}")
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${BASELINE}" "${OUTPUT}"
        RESULT_VARIABLE different)
    if(different)
        execute_process(COMMAND diff -u "${BASELINE}" "${OUTPUT}" OUTPUT_VARIABLE changes)
        string(SUBSTRING "${changes}" 0 6000 changes)
        message(FATAL_ERROR "The baseline ${BASELINE} is not what the target abi_baseline "
            "writes for ${LIBRARY} (written to ${OUTPUT}); the first lines that differ:\n"
            "${changes}\n"
            "Rewrite the baseline with the target abi_baseline and review its diff.")
    endif()
    message(STATUS "The baseline of ${LIBRARY} is what abi_baseline writes.")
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
