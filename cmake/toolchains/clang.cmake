# Native build with the project's clang (cmake/llvm-version): the sanitizer, fuzz and lint
# presets.
include("${CMAKE_CURRENT_LIST_DIR}/../LlvmVersion.cmake")
set(CMAKE_CXX_COMPILER "clang++-${ZAVO_LLVM_VERSION}")
