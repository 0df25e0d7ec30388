# Compiles each system source with the DOS flags and fails on the first
# error or warning.
set(flags -std=c++20 -m16 -march=i386 -ffreestanding -fno-exceptions
          -fno-rtti -nostdlib -fno-pie -Os -Wall -Wextra -Wpedantic -Werror
          -I${SOURCE_DIR})
set(failed 0)
foreach(source IN LISTS SOURCES)
  execute_process(COMMAND ${COMPILER} ${flags} -c ${source} -o /dev/null
                  RESULT_VARIABLE result ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message("${source}:\n${errors}")
    math(EXPR failed "${failed} + 1")
  endif()
endforeach()
list(LENGTH SOURCES total)
if(total EQUAL 0)
  message(FATAL_ERROR "no system sources found")
endif()
if(failed GREATER 0)
  message(FATAL_ERROR "${failed} of ${total} system sources do not build freestanding")
endif()
message("${total} system sources build freestanding for DOS")
