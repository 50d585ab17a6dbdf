# Runs the tests of a Windows cross build under Wine, when it is installed.
# Every test program runs in a Wine prefix of this build's own, which the
# fixture lorvane_wine creates (wineboot) before the first test and shuts down
# after the last, in the C locale, whose ANSI code page is windows-1252. Test
# programs go through wine-run.sh, without a console.
find_program(LORVANE_WINE wine)
if(NOT LORVANE_WINE)
  message(STATUS "Wine not found: the Windows tests are built but cannot run here")
  return()
endif()
find_program(LORVANE_WINEBOOT wineboot REQUIRED)
find_program(LORVANE_WINESERVER wineserver REQUIRED)

set(LORVANE_WINE_ENVIRONMENT
    "WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix" WINEDEBUG=-all LC_ALL=C.UTF-8)
set(CMAKE_CROSSCOMPILING_EMULATOR env ${LORVANE_WINE_ENVIRONMENT}
                                  "${CMAKE_CURRENT_LIST_DIR}/wine-run.sh")
set(LORVANE_TEST_FIXTURE lorvane_wine)

# Wine goes on writing a new prefix after wineboot returns, and a program
# started meanwhile can fail to start at all; waiting for that prefix's
# server to end lets the tests start on a finished one.
add_test(NAME wine_prefix_start
         COMMAND sh -c "\"$0\" -i >/dev/null 2>&1 && \"$1\" -w"
                 "${LORVANE_WINEBOOT}" "${LORVANE_WINESERVER}")
# wineserver -k fails when the server has already ended by itself: fine too.
add_test(NAME wine_prefix_stop COMMAND sh -c "\"$0\" -k || true" "${LORVANE_WINESERVER}")
set_tests_properties(wine_prefix_start wine_prefix_stop PROPERTIES
  ENVIRONMENT "${LORVANE_WINE_ENVIRONMENT}"
  TIMEOUT 300
)
set_tests_properties(wine_prefix_start PROPERTIES FIXTURES_SETUP lorvane_wine)
set_tests_properties(wine_prefix_stop PROPERTIES FIXTURES_CLEANUP lorvane_wine)
