/* DIRPICK.COM and the test tools: one 64 KiB real-mode segment, CS = DS =
   ES = SS = the PSP, the image loaded at offset 100h. The stack sits above
   .bss; everything up to its top must fit the segment, because DOSBox does
   not enforce the real-mode limit and a program that overflows it would
   still seem to work there. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

SECTIONS
{
  . = 0x100;
  .text : {
    KEEP(*(.text.entry))
    *(.text .text.*)
  }
  .rodata : { *(.rodata .rodata.*) }
  .init_array : {
    __init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
    KEEP(*(.init_array .ctors))
    __init_array_end = .;
  }
  .data : { *(.data .data.*) }
  __image_end = .;
  .bss (NOLOAD) : {
    __bss_start = .;
    *(.bss .bss.*) *(COMMON)
    __bss_end = .;
  }
  . = ALIGN(16);
  /* The link gives it: --defsym=STACK_SIZE=... */
  . = . + STACK_SIZE;
  __stack_top = .;
  /* Paragraphs the program keeps of its DOS memory block. */
  __program_paragraphs = (__stack_top + 15) / 16;

  /DISCARD/ : {
    *(.comment) *(.note*) *(.eh_frame*) *(.fini_array*) *(.dtors*)
  }
}

ASSERT(__stack_top <= 0xFFF0,
       "code + data + bss + stack do not fit the 64 KiB segment")
