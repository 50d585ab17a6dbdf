# Drives the consumer checks, run as `cmake -P run.cmake` with -DACTION=...
#
#   install: installs BUILD_DIR into a fresh PREFIX, then moves the whole
#            tree to MOVED_PREFIX: consumers only ever see the moved copy.
#   consume: configures the consumer project in WORK_DIR in MODE (package,
#            pkg-config, subdirectory, fetchcontent; c-only for the C-only
#            project in c_only/ against the package), builds it and runs its
#            tests. Uses MOVED_PREFIX or SOURCE_DIR, GENERATOR, CXX_COMPILER,
#            BUILD_TYPE, SHARED and EXPECTED_VERSION.
cmake_minimum_required(VERSION 3.21)

function(run)
  execute_process(COMMAND ${ARGV} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    string(REPLACE ";" " " command "${ARGV}")
    message(FATAL_ERROR "Failed (${status}): ${command}")
  endif()
endfunction()

if(ACTION STREQUAL "install")
  file(REMOVE_RECURSE "${PREFIX}" "${MOVED_PREFIX}")
  run("${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}")
  file(RENAME "${PREFIX}" "${MOVED_PREFIX}")
elseif(ACTION STREQUAL "consume")
  file(REMOVE_RECURSE "${WORK_DIR}")
  if(MODE STREQUAL "c-only")
    set(configure_args -S "${CMAKE_CURRENT_LIST_DIR}/c_only")
  else()
    set(configure_args
      -S "${CMAKE_CURRENT_LIST_DIR}"
      "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
      "-DLORVANE_CONSUMER_MODE=${MODE}"
      "-DBUILD_SHARED_LIBS=${SHARED}"
    )
  endif()
  list(APPEND configure_args -B "${WORK_DIR}" -G "${GENERATOR}" "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}"
       "-DLORVANE_EXPECTED_VERSION=${EXPECTED_VERSION}")
  if(MODE MATCHES "^(package|c-only)$")
    list(APPEND configure_args "-DCMAKE_PREFIX_PATH=${MOVED_PREFIX}")
  elseif(MODE STREQUAL "pkg-config")
    file(GLOB_RECURSE pc_files "${MOVED_PREFIX}/lorvane.pc")
    if(NOT pc_files)
      message(FATAL_ERROR "No lorvane.pc under ${MOVED_PREFIX}")
    endif()
    get_filename_component(pc_dir "${pc_files}" DIRECTORY)
    set(ENV{PKG_CONFIG_PATH} "${pc_dir}")
  else()
    list(APPEND configure_args "-DLORVANE_SOURCE_DIR=${SOURCE_DIR}")
  endif()
  run("${CMAKE_COMMAND}" ${configure_args})
  run("${CMAKE_COMMAND}" --build "${WORK_DIR}")
  run("${CMAKE_CTEST_COMMAND}" --test-dir "${WORK_DIR}" --output-on-failure
      --no-tests=error -C "${BUILD_TYPE}")
else()
  message(FATAL_ERROR "Unknown ACTION '${ACTION}'")
endif()
