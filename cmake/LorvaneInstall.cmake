# Install rules: headers, the library, a CMake package (Lorvane::textlib) and
# a pkg-config file, every path relative to the prefix so the installed tree
# can be moved.
include(CMakePackageConfigHelpers)

set(LORVANE_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/Lorvane"
    CACHE STRING "Where the CMake package files go, relative to the prefix")
set(LORVANE_INSTALL_PKGCONFIGDIR "${CMAKE_INSTALL_LIBDIR}/pkgconfig"
    CACHE STRING "Where lorvane.pc goes, relative to the prefix")
mark_as_advanced(LORVANE_INSTALL_CMAKEDIR LORVANE_INSTALL_PKGCONFIGDIR)

install(FILES
  "${PROJECT_SOURCE_DIR}/include/textlib/text_routines.h"
  "${PROJECT_SOURCE_DIR}/include/textlib/export.h"
  "${PROJECT_BINARY_DIR}/generated/textlib/version.h"
  DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/textlib"
  COMPONENT Lorvane_Development
)

install(TARGETS lorvane_textlib_public EXPORT LorvaneTargets
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT Lorvane_Development
  LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT Lorvane_Runtime
          NAMELINK_COMPONENT Lorvane_Development
  RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT Lorvane_Runtime
)
install(EXPORT LorvaneTargets
  NAMESPACE Lorvane::
  DESTINATION "${LORVANE_INSTALL_CMAKEDIR}"
  COMPONENT Lorvane_Development
)

configure_package_config_file("${CMAKE_CURRENT_LIST_DIR}/LorvaneConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/LorvaneConfig.cmake"
  INSTALL_DESTINATION "${LORVANE_INSTALL_CMAKEDIR}"
)
write_basic_package_version_file("${PROJECT_BINARY_DIR}/LorvaneConfigVersion.cmake"
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion
)
install(FILES
  "${PROJECT_BINARY_DIR}/LorvaneConfig.cmake"
  "${PROJECT_BINARY_DIR}/LorvaneConfigVersion.cmake"
  DESTINATION "${LORVANE_INSTALL_CMAKEDIR}"
  COMPONENT Lorvane_Development
)

# lorvane.pc finds the prefix from its own location, ${pcfiledir}.
function(lorvane_pkgconfig_dir out_var dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out_var} "${dir}" PARENT_SCOPE)
  else()
    set(${out_var} "\${prefix}/${dir}" PARENT_SCOPE)
  endif()
endfunction()
if(IS_ABSOLUTE "${LORVANE_INSTALL_PKGCONFIGDIR}")
  set(lorvane_pc_to_prefix "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH lorvane_pc_to_prefix "/prefix/${LORVANE_INSTALL_PKGCONFIGDIR}" "/prefix")
  string(REGEX REPLACE "/$" "" lorvane_pc_to_prefix "\${pcfiledir}/${lorvane_pc_to_prefix}")
endif()
lorvane_pkgconfig_dir(lorvane_pc_libdir "${CMAKE_INSTALL_LIBDIR}")
lorvane_pkgconfig_dir(lorvane_pc_includedir "${CMAKE_INSTALL_INCLUDEDIR}")

# The C++ runtime a static library needs, as its CMake target names it: in
# Libs for a static build, in Libs.private beside a shared one.
set(lorvane_pc_cflags "")
get_target_property(lorvane_runtime_libs lorvane_textlib_public LORVANE_CXX_RUNTIME)
set(lorvane_runtime_flags "")
foreach(lib IN LISTS lorvane_runtime_libs)
  string(APPEND lorvane_runtime_flags " -l${lib}")
endforeach()
if(BUILD_SHARED_LIBS)
  set(lorvane_pc_cflags " -DLORVANE_SHARED")
  set(lorvane_pc_runtime "")
  set(lorvane_pc_private "Libs.private:${lorvane_runtime_flags}")
else()
  set(lorvane_pc_runtime "${lorvane_runtime_flags}")
  set(lorvane_pc_private "")
endif()
configure_file("${CMAKE_CURRENT_LIST_DIR}/lorvane.pc.in" "${PROJECT_BINARY_DIR}/lorvane.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/lorvane.pc"
  DESTINATION "${LORVANE_INSTALL_PKGCONFIGDIR}"
  COMPONENT Lorvane_Development
)
