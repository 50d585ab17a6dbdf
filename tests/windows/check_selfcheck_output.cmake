# cmake -DPROGRAM=<command> -DEXPECTED=<file> -P check_selfcheck_output.cmake
cmake_minimum_required(VERSION 3.21)
# Runs the self-check program and fails unless it exits with 0 and prints
# exactly the lines of EXPECTED (line feeds only) with every line ended by
# CR LF, as the Windows runtime writes a line feed to a file or pipe.
# Texts are compared as hex: CMake drops CRs from text it reads.
set(output_file "${CMAKE_CURRENT_BINARY_DIR}/selfcheck_output.txt")
set(expected_file "${CMAKE_CURRENT_BINARY_DIR}/selfcheck_expected_crlf.txt")
execute_process(COMMAND ${PROGRAM} OUTPUT_FILE "${output_file}" RESULT_VARIABLE status)
file(READ "${output_file}" shown)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the self-check program ended with ${status}:\n${shown}")
endif()
file(READ "${EXPECTED}" expected)
string(REPLACE "\n" "\r\n" expected "${expected}")
file(WRITE "${expected_file}" "${expected}")
file(READ "${output_file}" output_hex HEX)
file(READ "${expected_file}" expected_hex HEX)
if(NOT output_hex STREQUAL expected_hex)
  message(FATAL_ERROR "unexpected output, kept in ${output_file} (line ends not shown):\n"
                      "${shown}")
endif()
