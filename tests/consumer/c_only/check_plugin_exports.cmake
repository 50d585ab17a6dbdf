# Checks that a plugin built with the static library exports none of the
# library's routines or internals (lorvane:: names are mangled with
# "7lorvane"), run as `cmake -P` with NM and PLUGIN.
cmake_minimum_required(VERSION 3.21)
include("${CMAKE_CURRENT_LIST_DIR}/../dynamic_symbols.cmake")

dynamic_symbols(exported "${NM}" "${PLUGIN}")
if(NOT "consumer_plugin_count_trimmed" IN_LIST exported)
  message(FATAL_ERROR "The plugin does not export its entry point: ${exported}")
endif()
set(leaked ${exported})
list(FILTER leaked INCLUDE REGEX "^_tcs|lorvane")
if(leaked)
  message(FATAL_ERROR "The plugin exports the library's routines: ${leaked}")
endif()
string(REPLACE ";" "\n  " listing "${exported}")
message(STATUS "The plugin exports:\n  ${listing}")
