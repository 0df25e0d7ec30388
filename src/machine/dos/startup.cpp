// The C++ side of start-up (after start.S has checked the machine, set the
// stack and cleared .bss) and the interrupt vectors the program takes over.
#include "machine/dos/caller_display.hpp"
#include "machine/dos/interrupts.hpp"
#include "machine/dos/vectors.hpp"
#include "machine/machine.hpp"

using dos::Interrupt;
using dos::Regs;

extern "C" {
volatile uint8_t BreakPressed;
volatile uint8_t CriticalErrorSeen;
volatile uint8_t CriticalErrorCode;

void BreakHandler();
void CtrlCHandler();
void CriticalErrorHandler();

using Initializer = void (*)();
extern Initializer __init_array_start[];
extern Initializer __init_array_end[];
}

namespace {

struct Hook {
  uint8_t Vector;
  void (*Handler)();
  uint32_t Saved; // segment:offset, 0 while not hooked
};

Hook Hooks[] = {
    {0x1B, BreakHandler, 0},
    {0x23, CtrlCHandler, 0},
    {0x24, CriticalErrorHandler, 0},
};

} // namespace

namespace dos {

void HookVectors() {
  for (Hook &hook : Hooks) {
    uint16_t es;
    uint32_t bx;
    asm volatile("pushw %%es\n\t"
                 "int $0x21\n\t" // 35h: the vector in ES:BX
                 "mov %%es, %w0\n\t"
                 "popw %%es"
                 : "=&r"(es), "=b"(bx)
                 : "a"(0x3500u | hook.Vector)
                 : "memory");
    hook.Saved = static_cast<uint32_t>(es) << 16 | (bx & 0xFFFF);
    Regs set;
    set.ax = 0x2500u | hook.Vector;
    set.dx = NearOffset(reinterpret_cast<const void *>(hook.Handler));
    Interrupt<0x21>(set); // DS:DX, and DS is ours
  }
}

void RestoreVectors() {
  for (Hook &hook : Hooks) {
    if (hook.Saved == 0) continue;
    uint16_t seg = static_cast<uint16_t>(hook.Saved >> 16);
    uint16_t off = static_cast<uint16_t>(hook.Saved);
    asm volatile("pushw %%ds\n\t"
                 "mov %w0, %%ds\n\t"
                 "int $0x21\n\t"
                 "popw %%ds"
                 :
                 : "r"(seg), "d"(static_cast<uint32_t>(off)),
                   "a"(static_cast<uint32_t>(0x2500u | hook.Vector))
                 : "memory");
    hook.Saved = 0;
  }
}

} // namespace dos

extern "C" [[noreturn]] void DosStart() {
  if (SaveCallerDisplay) SaveCallerDisplay();
  dos::HookVectors();
  for (Initializer *init = __init_array_start; init != __init_array_end; ++init)
    (*init)();
  RunProgram();
}
