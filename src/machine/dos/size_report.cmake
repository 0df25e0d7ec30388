# Prints the size of a .COM and how much of its 64 KiB segment it uses
# once .bss and the stack are counted.
file(SIZE ${COM} bytes)
execute_process(COMMAND ${NM} ${ELF} OUTPUT_VARIABLE symbols)
string(REGEX MATCH "([0-9a-f]+) [A-Za-z] __stack_top" _ "${symbols}")
math(EXPR top "0x${CMAKE_MATCH_1}")
get_filename_component(name ${COM} NAME)
message(STATUS "${name}: ${bytes} bytes; segment use with .bss and stack "
               "${top} of 65536 bytes")
