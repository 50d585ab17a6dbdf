# CTest tests, label `consumer`, that use Lorvane as other projects do: the
# consumer project in tests/consumer is built against a fresh install of this
# build (moved away from where it was installed, through find_package and
# through pkg-config) and against the source tree (add_subdirectory and
# FetchContent), and a C-only project against the install (with a static
# library also a plugin that carries it). The installed headers are compiled
# under clang's, gcc's and MinGW's strictest warnings. A shared build also
# checks what the library exports.
if(NOT LORVANE_INSTALL)
  message(FATAL_ERROR "LORVANE_BUILD_CONSUMER_TESTS needs LORVANE_INSTALL")
endif()

set(lorvane_consumer_dir "${PROJECT_SOURCE_DIR}/tests/consumer")
set(lorvane_consumer_work "${PROJECT_BINARY_DIR}/consumer")
set(lorvane_consumer_prefix "${lorvane_consumer_work}/prefix-moved")
if(CMAKE_BUILD_TYPE)
  set(lorvane_consumer_build_type "${CMAKE_BUILD_TYPE}")
else()
  set(lorvane_consumer_build_type Release)
endif()

add_test(NAME consumer.install
  COMMAND "${CMAKE_COMMAND}" -DACTION=install
          "-DBUILD_DIR=${PROJECT_BINARY_DIR}"
          "-DPREFIX=${lorvane_consumer_work}/prefix"
          "-DMOVED_PREFIX=${lorvane_consumer_prefix}"
          -P "${lorvane_consumer_dir}/run.cmake"
)
set_tests_properties(consumer.install PROPERTIES FIXTURES_SETUP lorvane_installed)

foreach(mode package c-only pkg-config subdirectory fetchcontent)
  add_test(NAME consumer.${mode}
    COMMAND "${CMAKE_COMMAND}" -DACTION=consume "-DMODE=${mode}"
            "-DWORK_DIR=${lorvane_consumer_work}/${mode}"
            "-DMOVED_PREFIX=${lorvane_consumer_prefix}"
            "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}"
            "-DGENERATOR=${CMAKE_GENERATOR}"
            "-DCXX_COMPILER=${CMAKE_CXX_COMPILER}"
            "-DBUILD_TYPE=${lorvane_consumer_build_type}"
            "-DEXPECTED_VERSION=${PROJECT_VERSION}"
            "-DSHARED=$<BOOL:${BUILD_SHARED_LIBS}>"
            -P "${lorvane_consumer_dir}/run.cmake"
  )
endforeach()
set_tests_properties(consumer.package consumer.c-only consumer.pkg-config PROPERTIES
                     FIXTURES_REQUIRED lorvane_installed)

set(lorvane_consumer_tests consumer.install consumer.package consumer.c-only consumer.pkg-config
                           consumer.subdirectory consumer.fetchcontent)

# The installed headers under each compiler family's strictest warnings, for
# every family found here (CI has all three).
set(lorvane_strict_c_clang clang)
set(lorvane_strict_cxx_clang clang++)
set(lorvane_strict_c_gcc gcc)
set(lorvane_strict_cxx_gcc g++)
set(lorvane_strict_c_mingw x86_64-w64-mingw32-gcc-posix x86_64-w64-mingw32-gcc)
set(lorvane_strict_cxx_mingw x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-g++)
foreach(family clang gcc mingw)
  string(TOUPPER "${family}" family_upper)
  find_program(LORVANE_${family_upper}_C_COMPILER NAMES ${lorvane_strict_c_${family}})
  find_program(LORVANE_${family_upper}_CXX_COMPILER NAMES ${lorvane_strict_cxx_${family}})
  if(NOT LORVANE_${family_upper}_C_COMPILER OR NOT LORVANE_${family_upper}_CXX_COMPILER)
    continue()
  endif()
  add_test(NAME consumer.strict-headers.${family}
    COMMAND "${CMAKE_COMMAND}" "-DFAMILY=${family}"
            "-DC_COMPILER=${LORVANE_${family_upper}_C_COMPILER}"
            "-DCXX_COMPILER=${LORVANE_${family_upper}_CXX_COMPILER}"
            "-DINCLUDE_DIR=${lorvane_consumer_prefix}/${CMAKE_INSTALL_INCLUDEDIR}"
            "-DWORK_DIR=${lorvane_consumer_work}/strict-headers-${family}"
            -P "${lorvane_consumer_dir}/strict/check.cmake"
  )
  set_tests_properties(consumer.strict-headers.${family} PROPERTIES
                       FIXTURES_REQUIRED lorvane_installed)
  list(APPEND lorvane_consumer_tests consumer.strict-headers.${family})
endforeach()

if(BUILD_SHARED_LIBS AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  find_program(LORVANE_READELF NAMES readelf REQUIRED)
  add_test(NAME consumer.exports
    COMMAND "${CMAKE_COMMAND}"
            "-DLIBRARY=$<TARGET_FILE:lorvane_textlib_public>"
            "-DHEADER=${PROJECT_SOURCE_DIR}/include/textlib/text_routines.h"
            "-DNM=${CMAKE_NM}"
            "-DREADELF=${LORVANE_READELF}"
            "-DSONAME=${CMAKE_SHARED_LIBRARY_PREFIX}lorvane${CMAKE_SHARED_LIBRARY_SUFFIX}.${PROJECT_VERSION_MAJOR}"
            -P "${lorvane_consumer_dir}/check_exports.cmake"
  )
  list(APPEND lorvane_consumer_tests consumer.exports)
endif()

set_tests_properties(${lorvane_consumer_tests} PROPERTIES LABELS consumer)
