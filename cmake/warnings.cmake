# Warning flags, set on each target of the project (never globally, so
# they reach no code of others that a target may build).
#
#   dirpick_warnings(<target> [SYSTEM])
#
# Every target gets -Wall -Wextra -Wpedantic. SYSTEM (the freestanding
# program, compiled for DOS too) adds -Wconversion and -Wshadow as errors:
# it is clean of both and stays so. DIRPICK_WERROR makes every warning an
# error (CI builds the release preset with it).
option(DIRPICK_WERROR "Treat every compiler warning as an error" OFF)

function(dirpick_warnings target)
  cmake_parse_arguments(PARSE_ARGV 1 WARN "SYSTEM" "" "")
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(WARN_SYSTEM)
    target_compile_options(${target} PRIVATE -Wconversion -Wshadow
                           -Werror=conversion -Werror=shadow)
  endif()
  if(DIRPICK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
