cmake_minimum_required(VERSION 3.25)
# Every header installed under PREFIX/include includes zavo/HostBuildCheck.h, except the
# guard's own parts and the headers that define macros only, which a host reaches through a
# header that includes it; an installed header that is neither fails.
set(guard_parts zavo/HostBuildCheck.h zavo/HostBuildModesCheck.h zavo/StandardLibraryModes.h
    zavo/TypeLayoutProbes.h zavo/BoundaryLayoutCheck.h zavo/LibraryBuildModes.h)
set(macros_only zavo/HeaderPortability.h zavo/DevServicesExport.h
    zavo/CollaborationCacheInterfaceExport.h CollaborationCache/CollaborationCacheExport.h)
file(GLOB_RECURSE headers RELATIVE "${PREFIX}/include" "${PREFIX}/include/*.h")
set(unguarded "")
set(checked 0)
foreach(header IN LISTS headers)
    if(header IN_LIST guard_parts OR header IN_LIST macros_only)
        continue()
    endif()
    file(STRINGS "${PREFIX}/include/${header}" lines REGEX "^#include ")
    list(GET lines 0 first)
    if(NOT first STREQUAL "#include \"zavo/HostBuildCheck.h\"")
        list(APPEND unguarded "${header} (first: ${first})")
    endif()
    math(EXPR checked "${checked} + 1")
endforeach()
foreach(header IN LISTS guard_parts macros_only)
    if(NOT header IN_LIST headers)
        message(FATAL_ERROR "${header} is listed here but not installed")
    endif()
endforeach()
if(unguarded)
    list(JOIN unguarded "\n  " unguarded)
    message(FATAL_ERROR "Installed headers that do not include zavo/HostBuildCheck.h first:\n"
        "  ${unguarded}")
endif()
message(STATUS "${checked} installed headers include zavo/HostBuildCheck.h first.")
