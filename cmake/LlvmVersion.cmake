# Sets ZAVO_LLVM_VERSION, the LLVM release of the project's clang tools, from
# cmake/llvm-version.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/llvm-version" ZAVO_LLVM_VERSION REGEX "^[0-9]+$")
if(NOT ZAVO_LLVM_VERSION)
    message(FATAL_ERROR "no LLVM release in ${CMAKE_CURRENT_LIST_DIR}/llvm-version")
endif()
