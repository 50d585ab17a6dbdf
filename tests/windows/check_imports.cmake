# cmake -DOBJDUMP=<objdump> -DPROGRAMS=<exe>;... -P check_imports.cmake
cmake_minimum_required(VERSION 3.21)
# Fails when a program imports a DLL that does not come with Windows, such as
# the MinGW runtime's libstdc++-6.dll or libwinpthread-1.dll.
set(system_dlls advapi32.dll kernel32.dll msvcrt.dll ucrtbase.dll user32.dll version.dll)
foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND "${OBJDUMP}" -p "${program}" OUTPUT_VARIABLE dump
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} could not read ${program}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
  if(NOT imports)
    message(FATAL_ERROR "${program}: no imports found")
  endif()
  foreach(import IN LISTS imports)
    string(REPLACE "DLL Name: " "" dll "${import}")
    string(TOLOWER "${dll}" dll)
    if(NOT dll IN_LIST system_dlls AND NOT dll MATCHES "^api-ms-win-")
      message(FATAL_ERROR "${program} imports ${dll}, which Windows does not provide")
    endif()
    message(STATUS "${program}: ${dll}")
  endforeach()
endforeach()
