# The manual pages in man/: built into <build>/man/man<section>, compressed
# as Debian ships them when gzip is found, the other names of a page (its .Nm
# lines) as links to it; installed to share/man. The library's pages go with
# the development files, LorvaneTest(1) with the program. The tests check the
# pages against the routines' header, lint them with mandoc and read them back
# from an install with man.
include("${PROJECT_SOURCE_DIR}/man/page_names.cmake")

# The header whose comments the pages must agree with.
set(LORVANE_ROUTINES_HEADER "${PROJECT_SOURCE_DIR}/include/textlib/text_routines.h")

set(lorvane_library_pages
  lorvane.3
  _tcsistr.3
  _tcscrem.3
  _tcsstrrem.3
  _tcscrep.3
  _tcsistrrep.3
  _tcstrim.3
  _tcszdup.3
  _tcsccnt.3
)
list(TRANSFORM lorvane_library_pages PREPEND "${PROJECT_SOURCE_DIR}/man/")
set(lorvane_program_pages "")
if(TARGET LorvaneTest)
  set(lorvane_program_pages "${PROJECT_SOURCE_DIR}/man/LorvaneTest.1")
endif()

find_program(LORVANE_GZIP gzip)
mark_as_advanced(LORVANE_GZIP)
if(LORVANE_GZIP)
  set(lorvane_man_suffix .gz)
else()
  set(lorvane_man_suffix "")
endif()

set(lorvane_man_outputs "")
function(lorvane_add_man_page source component)
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
  get_filename_component(page "${source}" NAME)
  get_filename_component(section "${source}" LAST_EXT)
  string(SUBSTRING "${section}" 1 -1 section)
  set(dir "${PROJECT_BINARY_DIR}/man/man${section}")
  set(output "${dir}/${page}${lorvane_man_suffix}")
  if(LORVANE_GZIP)
    # -n leaves out the name and time, so the file depends on the page alone.
    add_custom_command(OUTPUT "${output}"
      COMMAND "${CMAKE_COMMAND}" -E copy "${source}" "${dir}/${page}"
      COMMAND "${LORVANE_GZIP}" -9nf "${dir}/${page}"
      DEPENDS "${source}"
      VERBATIM
    )
  else()
    add_custom_command(OUTPUT "${output}"
      COMMAND "${CMAKE_COMMAND}" -E copy "${source}" "${output}"
      DEPENDS "${source}"
      VERBATIM
    )
  endif()
  set(outputs "${output}")
  lorvane_man_page_names("${source}" names)
  list(POP_FRONT names)
  foreach(name IN LISTS names)
    set(link "${dir}/${name}.${section}${lorvane_man_suffix}")
    add_custom_command(OUTPUT "${link}"
      COMMAND "${CMAKE_COMMAND}" -E create_symlink "${page}${lorvane_man_suffix}" "${link}"
      VERBATIM
    )
    list(APPEND outputs "${link}")
  endforeach()
  install(FILES ${outputs} DESTINATION "${CMAKE_INSTALL_MANDIR}/man${section}"
          COMPONENT ${component})
  set(lorvane_man_outputs ${lorvane_man_outputs} ${outputs} PARENT_SCOPE)
endfunction()

foreach(page IN LISTS lorvane_library_pages)
  lorvane_add_man_page("${page}" Lorvane_Development)
endforeach()
foreach(page IN LISTS lorvane_program_pages)
  lorvane_add_man_page("${page}" Lorvane_Selfcheck)
endforeach()
add_custom_target(lorvane_man_pages ALL DEPENDS ${lorvane_man_outputs})

if(LORVANE_BUILD_TESTS)
  set(lorvane_all_pages ${lorvane_library_pages} ${lorvane_program_pages})
  set(lorvane_man_check "${PROJECT_SOURCE_DIR}/man/check.cmake")
  add_test(NAME man_pages.agree_with_header
    COMMAND "${CMAKE_COMMAND}" -DACTION=agreement "-DHEADER=${LORVANE_ROUTINES_HEADER}"
            "-DPAGES=${lorvane_library_pages}" -P "${lorvane_man_check}"
  )
  find_program(LORVANE_MANDOC mandoc)
  if(LORVANE_MANDOC)
    add_test(NAME man_pages.lint
      COMMAND "${CMAKE_COMMAND}" -DACTION=lint "-DMANDOC=${LORVANE_MANDOC}"
              "-DPAGES=${lorvane_all_pages}"
              -P "${lorvane_man_check}"
    )
  endif()
  find_program(LORVANE_MAN man)
  if(LORVANE_MAN)
    add_test(NAME man_pages.install
      COMMAND "${CMAKE_COMMAND}" -DACTION=install "-DMAN=${LORVANE_MAN}"
              "-DBUILD_DIR=${PROJECT_BINARY_DIR}" "-DPREFIX=${PROJECT_BINARY_DIR}/man-install"
              "-DPAGES=${lorvane_all_pages}"
              -P "${lorvane_man_check}"
    )
  endif()
  mark_as_advanced(LORVANE_MANDOC LORVANE_MAN)
endif()
