// Blocks of conventional memory from DOS (int 21h 48h, 49h), for the parts
// of the machine that take memory beyond the program's own block.
#pragma once

#include <cstdint>

#include "machine/dos/interrupts.hpp"

namespace dos {

// 48h: a block of paragraphs; its segment, or 0 when DOS has none.
inline uint16_t DosAllocate(uint16_t paragraphs) {
  Regs r;
  r.ax = 0x4800;
  r.bx = paragraphs;
  Interrupt<0x21>(r);
  return r.carry ? 0 : static_cast<uint16_t>(r.ax);
}

// 48h with BX = FFFFh fails and tells the largest free block.
inline uint16_t DosLargestFree() {
  Regs r;
  r.ax = 0x4800;
  r.bx = 0xFFFF;
  Interrupt<0x21>(r);
  return static_cast<uint16_t>(r.bx);
}

// 49h: gives a block back.
inline void DosFree(uint16_t seg) {
  asm volatile("pushw %%es\n\t"
               "mov %w0, %%es\n\t"
               "int $0x21\n\t"
               "popw %%es"
               :
               : "r"(seg), "a"(0x4900u)
               : "memory", "cc");
}

} // namespace dos
