/* Entry of a .COM built by this project: CS = DS = ES = SS = the PSP, the
   image at 100h. Everything up to the end of the CPU check runs on an 8086
   too, so an old machine gets a message instead of a crash: the assembler
   is held to the 8086 there, which also makes it reach a distant label
   with a short jump around a near one (a near conditional jump, 0Fh 8xh,
   is a 386 instruction). */
#undef i386 /* the preprocessor's macro, not the assembler's CPU name */
        .code16
        .arch   i8086
        .section .text.entry, "ax"
        .globl _start
_start:
        cld
        mov     $0x3000, %ax            /* DOS version: AL major, AH minor */
        int     $0x21
        mov     $msg_dos, %dx
        cmp     $3, %al
        jb      refuse
        ja      check_cpu
        cmp     $10, %ah                /* fail from int 24h needs 3.10 */
        jb      refuse

check_cpu:
        /* An 8086 keeps flags bits 12-15 set; a 286 in real mode keeps
           them clear; a 386 lets them change. */
        mov     $msg_cpu, %dx
        pushf
        pop     %ax
        mov     %ax, %cx
        and     $0x0fff, %ax
        push    %ax
        popf
        pushf
        pop     %ax
        and     $0xf000, %ax
        cmp     $0xf000, %ax
        je      refuse
        mov     %cx, %ax
        or      $0xf000, %ax
        push    %ax
        popf
        pushf
        pop     %ax
        push    %cx
        popf
        test    $0xf000, %ax
        jz      refuse
        .arch   i386

        /* The program block must reach the top of the stack. */
        mov     $msg_memory, %dx
        mov     %cs, %ax
        add     $__program_paragraphs, %ax
        jc      refuse
        cmp     %ds:2, %ax              /* PSP: first segment beyond us */
        ja      refuse

        cli
        mov     %cs, %ax
        mov     %ax, %ss
        movl    $__stack_top, %esp      /* high word clear: the compiler
                                           addresses the stack with ESP */
        sti
        mov     %ax, %ds
        mov     %ax, %es

        /* Give the rest of memory back to DOS; node memory takes it. */
        mov     $__program_paragraphs, %bx
        mov     $0x4a, %ah
        int     $0x21
        jc      refuse

        mov     $__bss_start, %di
        mov     $__bss_end, %cx
        sub     %di, %cx
        xor     %al, %al
        rep stosb

        xorl    %eax, %eax
        xorl    %ebx, %ebx
        xorl    %ecx, %ecx
        xorl    %edx, %edx
        xorl    %esi, %esi
        xorl    %edi, %edi
        xorl    %ebp, %ebp
        calll   DosStart
halt:   hlt
        jmp     halt

refuse:
        mov     $0x09, %ah
        int     $0x21
        mov     $0x4c02, %ax            /* exit code 2: could not start */
        int     $0x21

msg_dos:    .ascii "DIRPICK needs DOS 3.1 or later.\r\n$"
msg_cpu:    .ascii "DIRPICK needs a 386 or later.\r\n$"
msg_memory: .ascii "DIRPICK: not enough memory.\r\n$"

/* Interrupt handlers. They run with any DS, so they reach the program's
   variables through CS (which is DS of the program). */
        .text
        .globl BreakHandler, CtrlCHandler, CriticalErrorHandler

/* int 1Bh, Ctrl-Break from the BIOS keyboard handler: note it for
   BiosReadKey, and keep DOS from ever seeing it. */
BreakHandler:
        movb    $1, %cs:BreakPressed
        iret

/* int 23h, DOS's Ctrl-C exit: returning with IRET tells DOS to go on. */
CtrlCHandler:
        iret

/* int 24h, critical error: fail the request at once (AL = 3) and keep
   the error code (low byte of DI) for the caller's error code. Where DOS
   does not allow a fail (AH bit 3 clear) it would turn it into an abort,
   which ends the program without its exit steps; ignore (AL = 0) is
   taken then, if allowed (AH bit 5). */
CriticalErrorHandler:
        push    %ax
        mov     %di, %ax
        mov     %al, %cs:CriticalErrorCode
        movb    $1, %cs:CriticalErrorSeen
        pop     %ax
        test    $0x08, %ah
        jnz     fail_request
        test    $0x20, %ah
        jz      fail_request
        mov     $0, %al
        iret
fail_request:
        mov     $3, %al
        iret
