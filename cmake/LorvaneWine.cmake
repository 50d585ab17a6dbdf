# Runs the tests of a Windows cross build under Wine, when it is installed.
# Every test program goes through wine-run.sh, in a Wine prefix of this build's
# own: the fixture lorvane_wine starts it (wineboot) before the first test and
# shuts its server down after the last.
find_program(LORVANE_WINE wine)
if(NOT LORVANE_WINE)
  message(STATUS "Wine not found: the Windows tests are built but cannot run here")
  return()
endif()
find_program(LORVANE_WINEBOOT wineboot REQUIRED)
find_program(LORVANE_WINESERVER wineserver REQUIRED)

set(LORVANE_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine-prefix")
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run.sh;${LORVANE_WINE_PREFIX}")
set(LORVANE_TEST_FIXTURE lorvane_wine)

add_test(NAME wine_prefix_start
         COMMAND sh -c "\"$0\" -i >/dev/null 2>&1" "${LORVANE_WINEBOOT}")
add_test(NAME wine_prefix_stop COMMAND "${LORVANE_WINESERVER}" -k)
set_tests_properties(wine_prefix_start wine_prefix_stop PROPERTIES
  ENVIRONMENT "WINEPREFIX=${LORVANE_WINE_PREFIX};WINEDEBUG=-all"
  TIMEOUT 300
)
set_tests_properties(wine_prefix_start PROPERTIES FIXTURES_SETUP lorvane_wine)
set_tests_properties(wine_prefix_stop PROPERTIES FIXTURES_CLEANUP lorvane_wine)
