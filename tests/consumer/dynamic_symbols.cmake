# dynamic_symbols(<out_var> <nm> <file>): the names of the dynamic symbols
# that <file>, a shared object, defines.
function(dynamic_symbols out_var nm file)
  execute_process(COMMAND "${nm}" -D --defined-only --format=posix "${file}"
                  OUTPUT_VARIABLE nm_output RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${nm} failed on ${file}")
  endif()
  string(REGEX MATCHALL "[^\n]+" nm_lines "${nm_output}")
  list(TRANSFORM nm_lines REPLACE " .*" "" OUTPUT_VARIABLE names)
  set(${out_var} ${names} PARENT_SCOPE)
endfunction()
