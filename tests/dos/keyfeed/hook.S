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

        .bss
SavedSs:    .skip 2
SavedEsp:   .skip 4
        .balign 4
HookStack:  .skip 1024
HookStackTop:
