# What `cmake --install` lays out for a host project: the module, the platform stand-in's
# libraries, their public headers, and a CMake package, so that a host's project finds it
# all with find_package(CollaborationCache) and links the imported Zavo:: targets.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ZAVO_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/CollaborationCache")
set(zavo_installed_libraries CollaborationCache ZavoCollaborationCacheInterface ZavoDevServices)

if(NOT WIN32)
    # The installed libraries find each other beside themselves, wherever the tree is put.
    set_target_properties(${zavo_installed_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
endif()

install(TARGETS ${zavo_installed_libraries} ZavoFoundation
    EXPORT CollaborationCacheTargets
    RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}"
    LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
    ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}")

# Headers where the targets' install include directories say: the platform's under
# include/zavo, the module's under include/CollaborationCache.
install(DIRECTORY "${PROJECT_SOURCE_DIR}/platform/include/zavo"
    DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
foreach(platform_library ZavoFoundation ZavoDevServices ZavoCollaborationCacheInterface)
    install(DIRECTORY "${PROJECT_BINARY_DIR}/generated/${platform_library}/include/zavo"
        DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
endforeach()
install(FILES ${COLLABORATION_CACHE_PUBLIC_HEADERS}
    "${PROJECT_BINARY_DIR}/generated/CollaborationCache/include/CollaborationCache/CollaborationCacheExport.h"
    DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/CollaborationCache")

install(EXPORT CollaborationCacheTargets
    NAMESPACE Zavo::
    FILE CollaborationCacheTargets.cmake
    DESTINATION "${ZAVO_INSTALL_CMAKEDIR}")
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
    DESTINATION "${ZAVO_INSTALL_CMAKEDIR}")
