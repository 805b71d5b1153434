# Cross-build for x86_64 Windows with the mingw-w64 GCC of a Linux machine.
#
# The posix thread model is the one whose GCC provides std::thread and std::mutex. Every
# executable and DLL links libgcc, libstdc++ and winpthread statically, so that it imports
# nothing beyond Windows' own DLLs and the DLLs of this project: a Windows host ships no GCC
# runtime.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZAVO_MINGW_TRIPLE x86_64-w64-mingw32)
find_program(CMAKE_CXX_COMPILER NAMES ${ZAVO_MINGW_TRIPLE}-g++-posix ${ZAVO_MINGW_TRIPLE}-g++
    REQUIRED)
find_program(CMAKE_C_COMPILER NAMES ${ZAVO_MINGW_TRIPLE}-gcc-posix ${ZAVO_MINGW_TRIPLE}-gcc
    REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${ZAVO_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZAVO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

foreach(kind EXE SHARED MODULE)
    set(CMAKE_${kind}_LINKER_FLAGS_INIT "-static")
endforeach()
