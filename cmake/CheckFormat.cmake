cmake_minimum_required(VERSION 3.25)
# Fails when any C++ source of the tree differs from what clang-format makes of it.
file(GLOB_RECURSE sources
    "${SOURCE_DIR}/ZavoSdk/*.h" "${SOURCE_DIR}/ZavoSdk/*.cpp"
    "${SOURCE_DIR}/platform/*.h" "${SOURCE_DIR}/platform/*.cpp"
    "${SOURCE_DIR}/shared/*.h"
    "${SOURCE_DIR}/tests/*.h" "${SOURCE_DIR}/tests/*.cpp"
    "${SOURCE_DIR}/bench/*.h" "${SOURCE_DIR}/bench/*.cpp"
    "${SOURCE_DIR}/examples/*.h" "${SOURCE_DIR}/examples/*.cpp")
execute_process(COMMAND "${CLANG_FORMAT}" --dry-run --Werror ${sources}
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "Run ${CLANG_FORMAT} -i on the files above.")
endif()
