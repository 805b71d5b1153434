cmake_minimum_required(VERSION 3.25)
# Fails when a document names what the tree does not have: a script, a preset or a path of
# the tree; or when the README leaves out a command that CI runs.
#   SOURCE_DIR  the source tree
file(GLOB documents "${SOURCE_DIR}/README.md" "${SOURCE_DIR}/HACKING.md" "${SOURCE_DIR}/docs/*.md")
file(READ "${SOURCE_DIR}/CMakePresets.json" presets)
set(faults "")

foreach(document IN LISTS documents)
    file(READ "${document}" text)
    file(RELATIVE_PATH name "${SOURCE_DIR}" "${document}")

    # Paths of the tree, each after a space, a backtick, a parenthesis or a line start; a
    # pattern (*) or a placeholder (<name>) stands for many.
    set(start "[ `(\n]")
    string(REGEX MATCHALL "${start}(ZavoSdk|platform|shared|tests|examples|bench|cmake|scripts|docs|[.]ci)/[A-Za-z0-9_./*<>-]*"
        paths "${text}")
    list(REMOVE_DUPLICATES paths)
    foreach(path IN LISTS paths)
        string(REGEX REPLACE "^${start}" "" path "${path}")
        string(REGEX REPLACE "[.]+$" "" path "${path}")
        if(NOT path MATCHES "[*<]" AND NOT EXISTS "${SOURCE_DIR}/${path}")
            string(APPEND faults "  ${name}: no ${path} in the tree\n")
        endif()
    endforeach()

    string(REGEX MATCHALL "--preset[ =][a-z0-9-]+" named_presets "${text}")
    list(REMOVE_DUPLICATES named_presets)
    foreach(preset IN LISTS named_presets)
        string(REGEX REPLACE "^--preset[ =]" "" preset "${preset}")
        string(FIND "${presets}" "\"name\": \"${preset}\"" position)
        if(position EQUAL -1)
            string(APPEND faults "  ${name}: no preset ${preset} in CMakePresets.json\n")
        endif()
    endforeach()
endforeach()

# What CI runs, the README says.
file(READ "${SOURCE_DIR}/README.md" readme)
file(STRINGS "${SOURCE_DIR}/.ci/run" ci_commands REGEX "^scripts/")
foreach(command IN LISTS ci_commands)
    string(FIND "${readme}" "${command}" position)
    if(position EQUAL -1)
        string(APPEND faults "  README.md: does not name ${command}, which CI runs\n")
    endif()
endforeach()

if(faults)
    message(FATAL_ERROR "The documents and the tree disagree:\n${faults}")
endif()
