# Debian packages and a tarball of the install tree, made by CPack from one
# shared build (the `package` workflow preset):
#
#   liblorvane<major>   the shared library and its SONAME link  Lorvane_Runtime
#   liblorvane-dev      headers, liblorvane.so and liblorvane.a, the CMake
#                       package, the pkg-config file, the manual pages
#                                                               Lorvane_Development
#   lorvane-selfcheck   LorvaneTest and its manual page        Lorvane_Selfcheck
#
# The tarball holds all three. Each package carries its copyright file and
# changelog under share/doc/<package>, as Debian wants them.
if(NOT LORVANE_INSTALL OR NOT BUILD_SHARED_LIBS OR NOT TARGET LorvaneTest)
  message(FATAL_ERROR "LORVANE_PACKAGING needs LORVANE_INSTALL, BUILD_SHARED_LIBS and "
                      "LORVANE_BUILD_SELFCHECK on")
endif()

# The static library of the development package, from objects of its own:
# those of the shared library mark the routines for export, which a shared
# object built from the static library must not do unless its author says so.
lorvane_add_objects(lorvane_textlib_static_objects)
add_library(lorvane_textlib_static STATIC $<TARGET_OBJECTS:lorvane_textlib_static_objects>)
set_target_properties(lorvane_textlib_static PROPERTIES OUTPUT_NAME lorvane)
install(TARGETS lorvane_textlib_static
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT Lorvane_Development
)

# Debian names a shared library's package after its SONAME.
set(lorvane_runtime_package "liblorvane${PROJECT_VERSION_MAJOR}")
set(lorvane_packages
  Lorvane_Runtime "${lorvane_runtime_package}"
  Lorvane_Development liblorvane-dev
  Lorvane_Selfcheck lorvane-selfcheck
)
set(lorvane_package_release 1)
set(lorvane_package_version "${PROJECT_VERSION}-${lorvane_package_release}")
set(lorvane_maintainer "The Lorvane developers <maintainers@lorvane.example>")

# The copyright file in Debian's machine-readable form, its licence text the
# LICENSE file's from the permission notice on.
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" lorvane_licence)
string(REGEX REPLACE "^.*\n(Permission is hereby granted)" "\\1" lorvane_licence
       "${lorvane_licence}")
string(STRIP "${lorvane_licence}" lorvane_licence)
string(REGEX REPLACE "\n\n" "\n.\n" lorvane_licence "${lorvane_licence}")
string(REGEX REPLACE "\n" "\n " lorvane_licence "${lorvane_licence}")
set(lorvane_debian_dir "${PROJECT_BINARY_DIR}/debian")
file(WRITE "${lorvane_debian_dir}/copyright"
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Lorvane
Upstream-Contact: ${lorvane_maintainer}

Files: *
Copyright: 2026 The Lorvane developers
License: Expat
 ${lorvane_licence}
")
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${PROJECT_SOURCE_DIR}/LICENSE")

# One changelog entry, this release, dated by SOURCE_DATE_EPOCH when set.
string(TIMESTAMP lorvane_changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE "${lorvane_debian_dir}/changelog"
"lorvane (${lorvane_package_version}) unstable; urgency=medium

  * Lorvane ${PROJECT_VERSION}.

 -- ${lorvane_maintainer}  ${lorvane_changelog_date}
")
find_program(LORVANE_GZIP gzip REQUIRED)
execute_process(COMMAND "${LORVANE_GZIP}" -9nc
                INPUT_FILE "${lorvane_debian_dir}/changelog"
                OUTPUT_FILE "${lorvane_debian_dir}/changelog.Debian.gz"
                RESULT_VARIABLE lorvane_gzip_status)
if(NOT lorvane_gzip_status EQUAL 0)
  message(FATAL_ERROR "gzip of the Debian changelog failed (${lorvane_gzip_status})")
endif()

while(lorvane_packages)
  list(POP_FRONT lorvane_packages component package)
  install(FILES "${lorvane_debian_dir}/copyright" "${lorvane_debian_dir}/changelog.Debian.gz"
          DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}"
          COMPONENT ${component})
  string(TOUPPER "${component}" upper)
  set(CPACK_DEBIAN_${upper}_PACKAGE_NAME "${package}")
endwhile()

set(CPACK_PACKAGE_NAME lorvane)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Lorvane developers")
set(CPACK_PACKAGE_CONTACT "${lorvane_maintainer}")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://lorvane.example/")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/packages")
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_COMPONENTS_ALL Lorvane_Runtime Lorvane_Development Lorvane_Selfcheck)
set(CPACK_STRIP_FILES ON)

set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${lorvane_package_release})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${PROJECT_BINARY_DIR}/src")

set(lorvane_description_tail
    "Lorvane is a small C and C++ library of string routines for NUL-terminated
byte text: case-insensitive search, in-place removal of a character or
substring, in-place character replacement, case-insensitive replace-all into
a caller's buffer, trimming, zero-padded duplication and counting.")

set(CPACK_DEBIAN_LORVANE_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_LORVANE_RUNTIME_DESCRIPTION
    "String routines for NUL-terminated byte text
${lorvane_description_tail}
.
This package holds the shared library.")
# The shlibs file asks a dependent package for this version or a later one;
# the ABI check in CI keeps later versions compatible. The trigger has
# ldconfig run once per dpkg run, as Debian wants, instead of the maintainer
# scripts CPack would add (LorvaneDebianRepack.cmake takes them out).
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
file(WRITE "${lorvane_debian_dir}/triggers" "activate-noawait ldconfig\n")
set(CPACK_DEBIAN_LORVANE_RUNTIME_PACKAGE_CONTROL_EXTRA "${lorvane_debian_dir}/triggers")
set(CPACK_DEBIAN_LORVANE_RUNTIME_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_POST_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/LorvaneDebianRepack.cmake")
# CPack passes on the CPACK_ variables alone, the post-build script included.
set(CPACK_LORVANE_RUNTIME_PACKAGE "${lorvane_runtime_package}")

set(CPACK_DEBIAN_LORVANE_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_LORVANE_DEVELOPMENT_DESCRIPTION
    "String routines for NUL-terminated byte text (development files)
${lorvane_description_tail}
.
This package holds the headers, the static library, the CMake package, the
pkg-config file and the manual pages.")
set(CPACK_DEBIAN_LORVANE_DEVELOPMENT_PACKAGE_DEPENDS
    "${lorvane_runtime_package} (= ${lorvane_package_version})")

set(CPACK_DEBIAN_LORVANE_SELFCHECK_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_LORVANE_SELFCHECK_DESCRIPTION
    "Self-check of the Lorvane string routines
${lorvane_description_tail}
.
This package holds LorvaneTest, which runs every routine on fixed texts and
reports each check.")
set(CPACK_DEBIAN_LORVANE_SELFCHECK_PACKAGE_DEPENDS
    "${lorvane_runtime_package} (= ${lorvane_package_version})")

include(CPack)
