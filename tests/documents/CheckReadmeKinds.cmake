cmake_minimum_required(VERSION 3.25)
# Fails unless README.md's table of caches has a row for each kind of the list of kinds,
# "| `Class` (`Interface`) |", and no row for a class the list does not hold. CLASSES and
# INTERFACES are the list's, joined by |.
string(REPLACE "|" ";" classes "${CLASSES}")
string(REPLACE "|" ";" interfaces "${INTERFACES}")
file(STRINGS "${SOURCE_DIR}/README.md" rows REGEX "^\\| `[A-Za-z]+` \\(`I[A-Za-z]+`\\) \\|")
set(listed "")
foreach(row IN LISTS rows)
    string(REGEX MATCH "^\\| `([A-Za-z]+)` \\(`(I[A-Za-z]+)`\\)" row "${row}")
    list(APPEND listed "${CMAKE_MATCH_1}|${CMAKE_MATCH_2}")
endforeach()
set(expected "")
foreach(class interface IN ZIP_LISTS classes interfaces)
    list(APPEND expected "${class}|${interface}")
endforeach()
if(NOT listed STREQUAL expected)
    message(FATAL_ERROR "README.md's table of caches lists (${listed}), the list of kinds in "
        "shared/CacheKindList.h (${expected}): one row per kind, in its order.")
endif()
list(LENGTH expected count)
message(STATUS "README.md has a row for each of the ${count} kinds.")
