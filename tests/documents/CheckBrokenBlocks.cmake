cmake_minimum_required(VERSION 3.25)
# Runs the check of the documents' blocks on broken.md and passes only when the check fails
# and reports each fault that the file holds.
#   CHECK     CheckDocumentBlocks.cmake
#   ARGUMENTS its arguments but DOCUMENTS and WORK, joined by |
#   WORK      a scratch folder
string(REPLACE "|" ";" arguments "${ARGUMENTS}")
execute_process(COMMAND "${CMAKE_COMMAND}" ${arguments}
        "-DDOCUMENTS=${CMAKE_CURRENT_LIST_DIR}/broken.md" "-DWORK=${WORK}"
        -P "${CHECK}"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
string(REGEX REPLACE "[ \n]+" " " output "${output}")
set(missing "")
foreach(expected IN ITEMS
        "broken.md:4: an exit status in prose"
        "broken.md:5: an exit status in prose"
        "broken.md:7: a sh block without a marker"
        "broken.md:12: marked not run without a reason"
        "broken.md:17: exits 1 in source-tree"
        "broken.md:23: exits 1 in host-script"
        "broken.md:29: the sample host does not print this"
        "broken.md:35: no scenario no-such-scenario"
        "broken.md:40: no test no_such_test checks it"
        "broken.md:44: a block without a language"
        "broken.md:49: the block is not tests/documents/CheckedBlock.cmake as it is"
        "broken.md:54: the test document_blocks_run does not read tests/documents/broken.md")
    string(FIND "${output}" "${expected}" position)
    if(position EQUAL -1)
        string(APPEND missing "  ${expected}\n")
    endif()
endforeach()
if(status EQUAL 0 OR missing)
    message(FATAL_ERROR "The check of the blocks (status ${status}) did not report:\n${missing}"
        "It printed:\n${output}")
endif()
