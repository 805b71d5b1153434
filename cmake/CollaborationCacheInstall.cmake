# What `cmake --install` lays out for a host project: the module, the platform stand-in's
# libraries, their public headers, a CMake package, so that a host's project finds it all
# with find_package(CollaborationCache) and links the imported Zavo:: targets, and a
# pkg-config file for a host built otherwise. Two components: Runtime, the shared libraries
# (DLLs) that a host's machine runs; Development, everything a host's build reads (headers,
# import libraries and the library names that link to them, the CMake and pkg-config files).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ZAVO_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/CollaborationCache")
set(zavo_installed_libraries CollaborationCache ZavoCollaborationCacheInterface ZavoDevServices)

if(NOT WIN32)
    # The installed libraries find each other beside themselves, wherever the tree is put.
    set_target_properties(${zavo_installed_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
endif()

# Each with its headers, where their names say: the platform's under include/zavo, the
# module's under include/CollaborationCache.
install(TARGETS ${zavo_installed_libraries} ZavoFoundation
    EXPORT CollaborationCacheTargets
    RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT Runtime
    LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT Runtime
        NAMELINK_COMPONENT Development
    ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT Development
    FILE_SET HEADERS COMPONENT Development
    FILE_SET generated_headers COMPONENT Development)
# The module's headers are its interface target's, which the build tree alone links: the
# installed Zavo::CollaborationCache names their folder and the libraries they include.
install(TARGETS zavo_cache_module_interface
    FILE_SET HEADERS COMPONENT Development
    FILE_SET generated_headers COMPONENT Development)

install(EXPORT CollaborationCacheTargets
    NAMESPACE Zavo::
    FILE CollaborationCacheTargets.cmake
    DESTINATION "${ZAVO_INSTALL_CMAKEDIR}" COMPONENT Development)
configure_package_config_file(
    "${PROJECT_SOURCE_DIR}/cmake/CollaborationCacheConfig.cmake.in"
    "${PROJECT_BINARY_DIR}/CollaborationCacheConfig.cmake"
    INSTALL_DESTINATION "${ZAVO_INSTALL_CMAKEDIR}")
write_basic_package_version_file(
    "${PROJECT_BINARY_DIR}/CollaborationCacheConfigVersion.cmake"
    VERSION "${PROJECT_VERSION}"
    COMPATIBILITY SameMajorVersion)
install(FILES
    "${PROJECT_BINARY_DIR}/CollaborationCacheConfig.cmake"
    "${PROJECT_BINARY_DIR}/CollaborationCacheConfigVersion.cmake"
    DESTINATION "${ZAVO_INSTALL_CMAKEDIR}" COMPONENT Development)

# The pkg-config file finds the tree from its own folder. On Windows it names each import
# library by its file name (-l:), since the mingw-w64 toolchain's -static makes -lNAME find
# static archives only, and every path in a -L or -I word, which pkgconf escapes (a bare path
# it leaves unescaped, so that a space splits it); elsewhere it gives the host's program a run
# path to the libraries, as CMake gives one to a program that links the imported targets (a
# Windows program finds its DLLs beside it).
set(ZAVO_INSTALL_PKGCONFIGDIR "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
file(RELATIVE_PATH zavo_pc_prefix_from_pcfiledir "/${ZAVO_INSTALL_PKGCONFIGDIR}" "/")
string(REGEX REPLACE "/$" "" zavo_pc_prefix_from_pcfiledir "${zavo_pc_prefix_from_pcfiledir}")
set(zavo_pc_run_path "-Wl,-rpath,\${libdir}")
set(zavo_pc_libs "-L\${libdir}")
if(NOT WIN32)
    string(APPEND zavo_pc_libs " ${zavo_pc_run_path}")
endif()
foreach(library IN LISTS zavo_installed_libraries)
    if(WIN32)
        string(APPEND zavo_pc_libs " -l:${library}${CMAKE_IMPORT_LIBRARY_SUFFIX}")
    else()
        string(APPEND zavo_pc_libs " -l${library}")
    endif()
endforeach()
string(STRIP "${zavo_pc_libs}" zavo_pc_libs)
configure_file("${PROJECT_SOURCE_DIR}/cmake/CollaborationCache.pc.in"
    "${PROJECT_BINARY_DIR}/CollaborationCache.pc" @ONLY)
# Installed with the prefix written out as the install gives it: a path found from
# ${pcfiledir} is only as absolute as the PKG_CONFIG_PATH that found the file, and a relative
# one would give the host a relative run path. A tree moved after its install is found with
# pkg-config --define-prefix, or installed again. The prefix is escaped as pkg-config reads
# it (a backslash before a space, a quote, a # or a backslash). Installed in a folder the
# linker searches by itself (/usr/lib/x86_64-linux-gnu, a Debian package's), the libraries
# are the system's and a host needs no run path to them: a Debian package of a host refuses
# one to a system folder.
set(zavo_pc_system_library_dirs
    ${CMAKE_PLATFORM_IMPLICIT_LINK_DIRECTORIES} ${CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES})
string(REPLACE "\${" "\\\${" zavo_pc_run_path_code "${zavo_pc_run_path}")
set(zavo_pc_install_code [==[
    set(zavo_pc_destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/@ZAVO_INSTALL_PKGCONFIGDIR@/CollaborationCache.pc")
    file(READ "@PROJECT_BINARY_DIR@/CollaborationCache.pc" zavo_pc_text)
    get_filename_component(zavo_pc_prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
    cmake_path(APPEND zavo_pc_prefix "@CMAKE_INSTALL_LIBDIR@" OUTPUT_VARIABLE zavo_pc_libdir)
    list(FIND ZAVO_PC_SYSTEM_LIBRARY_DIRS "${zavo_pc_libdir}" zavo_pc_system_index)
    if(NOT zavo_pc_system_index EQUAL -1)
        string(REPLACE " @zavo_pc_run_path_code@" "" zavo_pc_text "${zavo_pc_text}")
    endif()
    string(REGEX REPLACE "([\\ \t\"'#])" "\\\\\\1" zavo_pc_prefix "${zavo_pc_prefix}")
    # As a replacement text, each of its backslashes doubled.
    string(REPLACE "\\" "\\\\" zavo_pc_prefix "${zavo_pc_prefix}")
    string(REGEX REPLACE "\nprefix=[^\n]*" "\nprefix=${zavo_pc_prefix}" zavo_pc_text
        "${zavo_pc_text}")
    message(STATUS "Installing: ${zavo_pc_destination}")
    file(WRITE "${zavo_pc_destination}" "${zavo_pc_text}")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${zavo_pc_destination}")
]==])
if(ZAVO_RELOCATABLE_PKG_CONFIG)
    install(FILES "${PROJECT_BINARY_DIR}/CollaborationCache.pc"
        DESTINATION "${ZAVO_INSTALL_PKGCONFIGDIR}" COMPONENT Development)
else()
    string(CONFIGURE "${zavo_pc_install_code}" zavo_pc_install_code @ONLY)
    install(CODE "set(ZAVO_PC_SYSTEM_LIBRARY_DIRS \"${zavo_pc_system_library_dirs}\")
${zavo_pc_install_code}" COMPONENT Development)
endif()
