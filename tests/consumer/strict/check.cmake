# Compiles the consumer files of this folder against the installed headers,
# through a plain -I path, under the strictest warning sets of one compiler
# family, run as `cmake -P` with FAMILY (clang, gcc or mingw), C_COMPILER,
# CXX_COMPILER, INCLUDE_DIR and WORK_DIR. Compile only: nothing is linked or
# run. Each language mode compiles, with -Werror:
#   - all_routines.c, which includes every public header and calls every
#     routine, once as a static and once as a shared library's consumer;
#   - a file that includes nothing but one public header, for each header;
# and with clang, reserved_name.c must still warn of its own reserved name.
cmake_minimum_required(VERSION 3.21)

set(gcc_warnings -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow -Wundef
                 -Wcast-qual)
if(FAMILY STREQUAL "clang")
  set(c_modes c99 c11 c17)
  set(cxx_modes c++11 c++14 c++17 c++20)
  set(c_warnings -Weverything)
  set(cxx_warnings -Weverything -Wno-c++98-compat -Wno-c++98-compat-pedantic)
elseif(FAMILY MATCHES "^(gcc|mingw)$")
  if(FAMILY STREQUAL "gcc")
    set(c_modes c99 c11 c17)
    set(cxx_modes c++11 c++14 c++17 c++20)
  else()
    set(c_modes c99)
    set(cxx_modes c++17)
  endif()
  set(c_warnings ${gcc_warnings} -Wstrict-prototypes -Wmissing-prototypes)
  set(cxx_warnings ${gcc_warnings} -Wold-style-cast)
else()
  message(FATAL_ERROR "Unknown FAMILY '${FAMILY}'")
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(GLOB headers RELATIVE "${INCLUDE_DIR}" "${INCLUDE_DIR}/textlib/*.h")
if(NOT headers)
  message(FATAL_ERROR "No public headers in ${INCLUDE_DIR}/textlib")
endif()
set(alone_sources "")
foreach(header IN LISTS headers)
  string(MAKE_C_IDENTIFIER "${header}" name)
  # ISO C wants a declaration in every translation unit.
  file(WRITE "${WORK_DIR}/${name}_alone.c" "#include \"${header}\"\nint ${name}_alone(void);\n")
  list(APPEND alone_sources "${WORK_DIR}/${name}_alone.c")
endforeach()

# compile(<language> <mode> <source> <output_var> [flags...]): compiles
# <source>, leaving its diagnostics in <output_var>; fails unless it compiled.
function(compile language mode source output_var)
  if(language STREQUAL "c")
    set(command "${C_COMPILER}" -x c ${c_warnings})
  else()
    set(command "${CXX_COMPILER}" -x c++ ${cxx_warnings})
  endif()
  list(APPEND command -std=${mode} ${ARGN} "-I${INCLUDE_DIR}" -c "${source}"
       -o "${WORK_DIR}/out.o")
  execute_process(COMMAND ${command} RESULT_VARIABLE status OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  set(${output_var} "${output}" PARENT_SCOPE)
  set(compile_status ${status} PARENT_SCOPE)
endfunction()

set(failures "")
foreach(language c cxx)
  foreach(mode IN LISTS ${language}_modes)
    foreach(variant "" -DLORVANE_SHARED)
      compile(${language} ${mode} "${CMAKE_CURRENT_LIST_DIR}/all_routines.c" output -Werror
              ${variant})
      if(NOT compile_status EQUAL 0)
        string(STRIP "all_routines.c, -std=${mode} ${variant}" label)
        string(APPEND failures "${label}:\n${output}\n")
      endif()
    endforeach()
    foreach(source IN LISTS alone_sources)
      compile(${language} ${mode} "${source}" output -Werror)
      if(NOT compile_status EQUAL 0)
        string(APPEND failures "${source}, -std=${mode}:\n${output}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

# The header silences its own names only: the consumer's reserved name after
# it is reported, and no name of the header is.
if(FAMILY STREQUAL "clang")
  foreach(language_mode "c;c99" "cxx;c++17")
    list(GET language_mode 0 language)
    list(GET language_mode 1 mode)
    compile(${language} ${mode} "${CMAKE_CURRENT_LIST_DIR}/reserved_name.c" output)
    if(NOT output MATCHES "'_consumer_reserved'[^\n]*-Wreserved-identifier" OR output MATCHES "_tcs")
      string(APPEND failures "reserved_name.c, -std=${mode}: want one warning, for "
                             "_consumer_reserved:\n${output}\n")
    endif()
  endforeach()
endif()

if(failures)
  message(FATAL_ERROR "${FAMILY}: ${C_COMPILER}, ${CXX_COMPILER}\n${failures}")
endif()
list(JOIN c_modes ", " c_listing)
list(JOIN cxx_modes ", " cxx_listing)
message(STATUS "${FAMILY}: clean as ${c_listing} and ${cxx_listing}")
