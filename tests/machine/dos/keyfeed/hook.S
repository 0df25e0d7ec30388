/* KEYFEED's int 16h hook. It runs on whatever stack and DS the caller
   has, so it switches to its own before calling the C++ side, which reads
   RequestAx and CallerCs and may put a key into the BIOS buffer. The BIOS
   then serves the request as usual. */
        .code16
        .text
        .globl KeyHook
KeyHook:
        cmpb    $0, %cs:HookBusy
        jne     chain
        movb    $1, %cs:HookBusy
        movw    %ax, %cs:RequestAx
        pushw   %bp
        movw    %sp, %bp
        pushw   %ax
        movw    4(%bp), %ax             /* [bp+2] IP, [bp+4] CS */
        movw    %ax, %cs:CallerCs
        popw    %ax
        popw    %bp

        movw    %ss, %cs:SavedSs
        movl    %esp, %cs:SavedEsp
        pushw   %cs
        popw    %ss
        movl    $HookStackTop, %esp
        pushal
        pushw   %ds
        pushw   %es
        pushw   %fs
        pushw   %gs
        pushfw
        pushw   %cs
        popw    %ds
        pushw   %cs
        popw    %es
        cld
        calll   OnKeyRequest
        popfw
        popw    %gs
        popw    %fs
        popw    %es
        popw    %ds
        popal
        movw    %cs:SavedSs, %ss
        movl    %cs:SavedEsp, %esp
        movb    $0, %cs:HookBusy
chain:
        ljmp    *%cs:PreviousKeyHandler

/* KEYFEED's int 0Dh hook. IRQ 5 shares the vector, so the interrupt
   controller's in-service register is asked first: with IRQ 5 in service
   it is the device's, and goes on to the previous handler. Otherwise it
   is a general-protection fault, whose return address is the faulting
   instruction: note it and end the program (exit code 13), so that the
   session goes on to the dump instead of faulting for ever. */
        .globl FaultHook
FaultHook:
        pushw   %ax
        movb    $0x0b, %al              /* OCW3: read the in-service register */
        outb    %al, $0x20
        inb     $0x20, %al
        movb    %al, %ah
        movb    $0x0a, %al              /* and back to the request register */
        outb    %al, $0x20
        testb   $0x20, %ah
        popw    %ax
        jnz     chain_fault
        pushw   %bp
        movw    %sp, %bp
        movw    2(%bp), %ax             /* [bp+2] IP, [bp+4] CS */
        movw    %ax, %cs:FaultIp
        movw    4(%bp), %ax
        movw    %ax, %cs:FaultCs
        movb    $1, %cs:FaultSeen
        movw    $0x4c0d, %ax
        int     $0x21
chain_fault:
        ljmp    *%cs:PreviousFaultHandler

        .bss
SavedSs:    .skip 2
SavedEsp:   .skip 4
        .balign 4
HookStack:  .skip 1024
HookStackTop:
