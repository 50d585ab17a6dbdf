# Checks a shared library's dynamic interface, run as `cmake -P` with
# LIBRARY (the shared library), HEADER (the public header), NM, READELF and
# SONAME: the dynamic symbols it defines must be exactly the functions the
# header declares, and its SONAME must be SONAME.
cmake_minimum_required(VERSION 3.21)
include("${CMAKE_CURRENT_LIST_DIR}/dynamic_symbols.cmake")

file(READ "${HEADER}" header)
# A declaration starts a line with its return type; comments and directives
# start otherwise.
string(REGEX MATCHALL "\n[A-Za-z_][^;(\n]*[ *][A-Za-z_][A-Za-z0-9_]*\\(" declarations "${header}")
list(TRANSFORM declarations REPLACE ".*[ *]([A-Za-z_][A-Za-z0-9_]*)\\($" "\\1"
     OUTPUT_VARIABLE declared)
if(NOT declared)
  message(FATAL_ERROR "No function declarations found in ${HEADER}")
endif()

dynamic_symbols(exported "${NM}" "${LIBRARY}")

list(SORT declared)
list(SORT exported)
if(NOT declared STREQUAL exported)
  set(extra ${exported})
  list(REMOVE_ITEM extra ${declared})
  set(missing ${declared})
  list(REMOVE_ITEM missing ${exported})
  message(FATAL_ERROR "Exported symbols differ from the header.\n"
                      "  exported but not declared: ${extra}\n"
                      "  declared but not exported: ${missing}")
endif()
list(LENGTH exported count)
message(STATUS "${count} symbols exported, as declared")

execute_process(COMMAND "${READELF}" -d "${LIBRARY}" OUTPUT_VARIABLE dynamic
                RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT dynamic MATCHES "Library soname: \\[([^]]*)\\]")
  message(FATAL_ERROR "No SONAME in ${LIBRARY}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL SONAME)
  message(FATAL_ERROR "SONAME is ${CMAKE_MATCH_1}, expected ${SONAME}")
endif()
