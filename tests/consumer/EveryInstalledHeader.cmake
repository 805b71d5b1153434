# consumer_write_every_installed_header(<include_dir> <out_dir>): writes
# <out_dir>/EveryInstalledHeader.h, which includes every header installed under <include_dir>
# (the libraries' header sets, generated ones included), for main.cpp: a new public header is
# compiled by every consumer with no list to update. The package installs its headers into
# these two folders only.
function(consumer_write_every_installed_header include_dir out_dir)
    file(GLOB_RECURSE headers RELATIVE "${include_dir}"
        "${include_dir}/zavo/*.h" "${include_dir}/CollaborationCache/*.h")
    if(NOT "CollaborationCache/AddinEntry.h" IN_LIST headers)
        message(FATAL_ERROR "No installed headers of the package in ${include_dir}")
    endif()
    list(SORT headers)
    set(includes "")
    foreach(header IN LISTS headers)
        string(APPEND includes "#include \"${header}\"\n")
    endforeach()
    file(WRITE "${out_dir}/EveryInstalledHeader.h"
        "// Every header of the package, as tests/consumer/EveryInstalledHeader.cmake found them.\n"
        "#pragma once\n${includes}")
endfunction()
