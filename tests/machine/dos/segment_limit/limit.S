/* LIMIT.COM: does the machine enforce the 64 KiB real-mode segment limit?

     LIMIT W   reads a word at offset FFFFh (its second byte at FFFFh+1)
     LIMIT B   reads a byte at offset 10000h through a 32-bit address
     LIMIT I   raises int 0Dh itself (the handler's own check)
     LIMIT U   reads a word at offset FFFFh with no handler of its own, as
               a faulty program would (the test harness must catch it)

   A 386 or later raises a general-protection fault (int 0Dh in real mode)
   for each access; the handler puts the vector back and ends with exit
   code 13. Exit code 0: the access went through. */
#undef i386 /* the preprocessor's macro, not the assembler's CPU name */
        .code16
        .arch   i386
        .section .text.entry, "ax"
        .globl _start
_start:
        cmpb    $'U', 0x82
        jne     guarded
        mov     0xffff, %ax
        mov     $0x4c00, %ax
        int     $0x21
guarded:
        mov     $0x350d, %ax            /* the vector as it was */
        int     $0x21
        mov     %bx, old_offset
        mov     %es, old_segment
        push    %cs
        pop     %es
        mov     $0x250d, %ax
        mov     $fault, %dx
        int     $0x21
        mov     0x82, %al               /* the command tail's first letter */
        cmp     $'W', %al
        je      word
        cmp     $'I', %al
        je      raise
        movl    $0x10000, %ebx
        addr32 movb (%ebx), %al
        jmp     passed
word:   mov     0xffff, %ax
        jmp     passed
raise:  int     $0x0d
passed: call    restore
        mov     $0x4c00, %ax
        int     $0x21

fault:  push    %cs
        pop     %ds
        call    restore
        mov     $0x4c0d, %ax
        int     $0x21

restore:
        push    %ds
        mov     old_offset, %dx
        mov     old_segment, %ax
        mov     %ax, %ds
        mov     $0x250d, %ax
        int     $0x21
        pop     %ds
        ret

old_offset:  .word 0
old_segment: .word 0
