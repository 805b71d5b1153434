cmake_minimum_required(VERSION 3.25)
# Checks that the DLL LIBRARY carries a version resource whose fixed file and product
# versions are VERSION (major.minor.patch), whose strings name it too, whose flags mark a
# debug build's DLL (DEBUG true) as one and no other, and whose strings FileDescription,
# CompanyName and LegalCopyright are DESCRIPTION, COMPANY and COPYRIGHT (ASCII texts).
file(READ "${LIBRARY}" image HEX)

# A 16-bit number as the two bytes, least significant first, of a little-endian image.
function(word_bytes number out)
    math(EXPR low "${number} % 256" OUTPUT_FORMAT HEXADECIMAL)
    math(EXPR high "${number} / 256" OUTPUT_FORMAT HEXADECIMAL)
    string(REGEX REPLACE "^0x" "" low "${low}")
    string(REGEX REPLACE "^0x" "" high "${high}")
    foreach(byte low high)
        string(LENGTH "${${byte}}" length)
        if(length EQUAL 1)
            set(${byte} "0${${byte}}")
        endif()
    endforeach()
    set(${out} "${low}${high}" PARENT_SCOPE)
endfunction()

string(REPLACE "." ";" parts "${VERSION}")
list(GET parts 0 major)
list(GET parts 1 minor)
list(GET parts 2 patch)
word_bytes(${major} major_bytes)
word_bytes(${minor} minor_bytes)
word_bytes(${patch} patch_bytes)
# VS_FIXEDFILEINFO: its signature and structure version, then file version and product
# version, each as the most significant double word (major, minor) then the least (patch,
# build 0).
set(version_bytes "${minor_bytes}${major_bytes}0000${patch_bytes}")
set(fixed_info "bd04effe00000100${version_bytes}${version_bytes}")
string(FIND "${image}" "${fixed_info}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "${LIBRARY} has no version resource of version ${VERSION}")
endif()
# Then the mask of the flags that count, and the flags: VS_FF_DEBUG is bit 0.
string(LENGTH "${fixed_info}" fixed_length)
math(EXPR flags_at "${at} + ${fixed_length} + 8")
string(SUBSTRING "${image}" ${flags_at} 8 flags)
if(DEBUG)
    set(expected_flags "01000000")
else()
    set(expected_flags "00000000")
endif()
if(NOT flags STREQUAL expected_flags)
    message(FATAL_ERROR "${LIBRARY}'s version flags are ${flags}, not ${expected_flags} "
        "(VS_FF_DEBUG for a debug build only)")
endif()

# An ASCII text as UTF-16LE hex digits.
function(utf16_hex text out)
    string(HEX "${text}" hex)
    string(REGEX REPLACE "(..)" "\\100" hex "${hex}")
    set(${out} "${hex}" PARENT_SCOPE)
endfunction()

# A string of the resource: its key, its terminator, the padding to a 32-bit boundary (none
# or one code unit) and its value, terminated.
foreach(pair "FileDescription=${DESCRIPTION}" "CompanyName=${COMPANY}"
        "LegalCopyright=${COPYRIGHT}")
    string(FIND "${pair}" "=" equals)
    string(SUBSTRING "${pair}" 0 ${equals} key)
    math(EXPR value_at "${equals} + 1")
    string(SUBSTRING "${pair}" ${value_at} -1 value)
    if(value STREQUAL "")
        message(FATAL_ERROR "no expected ${key} given")
    endif()
    utf16_hex("${key}" key_hex)
    utf16_hex("${value}" value_hex)
    string(FIND "${image}" "${key_hex}0000${value_hex}0000" unpadded)
    string(FIND "${image}" "${key_hex}00000000${value_hex}0000" padded)
    if(unpadded EQUAL -1 AND padded EQUAL -1)
        message(FATAL_ERROR "${LIBRARY}'s version strings do not give ${key} \"${value}\"")
    endif()
endforeach()

# The strings are UTF-16: "ProductVersion", then the version text.
set(text_bytes "")
string(LENGTH "${VERSION}" length)
math(EXPR last "${length} - 1")
foreach(index RANGE ${last})
    string(SUBSTRING "${VERSION}" ${index} 1 character)
    string(HEX "${character}" character_hex)
    string(APPEND text_bytes "${character_hex}00")
endforeach()
string(FIND "${image}" "${text_bytes}0000" text_at)
if(text_at EQUAL -1)
    message(FATAL_ERROR "${LIBRARY}'s version strings do not say ${VERSION}")
endif()
message(STATUS "${LIBRARY} carries version ${VERSION}")
