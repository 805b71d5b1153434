# What a document quotes for a test: the fenced block after the marker
# "<!-- checked by: TEST -->", read by the test TEST itself so that a reworded block fails it.

# Sets OUT to the lines of the block that DOCUMENT marks as checked by TEST, as a list; fails
# when there is none.
function(zavo_checked_block document test out)
    # Read whole and split here: a quoted line may hold a semicolon, which must stay in its
    # line instead of parting it into list elements.
    file(READ "${document}" text)
    string(REPLACE ";" "\\;" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(state "")
    set(quoted "")
    foreach(line IN LISTS lines)
        if(state STREQUAL "" AND line STREQUAL "<!-- checked by: ${test} -->")
            set(state marker)
        elseif(state STREQUAL "marker" AND line MATCHES "^```")
            set(state block)
        elseif(state STREQUAL "block" AND line STREQUAL "```")
            set(state done)
            break()
        elseif(state STREQUAL "block")
            string(REPLACE ";" "\\;" line "${line}")
            list(APPEND quoted "${line}")
        elseif(state STREQUAL "marker")
            set(state "")
        endif()
    endforeach()
    if(NOT state STREQUAL "done" OR NOT quoted)
        message(FATAL_ERROR "${document} has no block marked \"checked by: ${test}\"")
    endif()
    set(${out} "${quoted}" PARENT_SCOPE)
endfunction()

# Sets OUT to TEXT with every character that a regular expression gives a meaning escaped.
function(zavo_regex_escape text out)
    string(REGEX REPLACE "([][\\\\^$.|?*+(){}])" "\\\\\\1" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()
