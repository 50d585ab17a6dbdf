# lorvane_set_warnings(<target>): the project's warning set, as errors when
# LORVANE_WERROR is on.
function(lorvane_set_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${LORVANE_WERROR}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
                                             $<$<BOOL:${LORVANE_WERROR}>:-Werror>)
  endif()
endfunction()
