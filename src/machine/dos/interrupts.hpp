// Software interrupts and far memory for the DOS machine, in inline asm.
//
// The program is one segment (CS = DS = ES = SS), so a near pointer's
// value is its offset in that segment. Every asm here leaves DS, ES and
// the direction flag as it found them: the compiler relies on DS = ES and
// on DF clear. BP, DS and ES are saved around each interrupt because some
// BIOSes change them in int 10h.
#pragma once

#include <cstdint>

namespace dos {

struct Regs {
  uint32_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0;
  bool carry = false;
  bool zero = false;
};

template <uint8_t Vector> inline void Interrupt(Regs &r) {
  asm volatile("pushw %%bp\n\t"
               "pushw %%ds\n\t"
               "pushw %%es\n\t"
               "int %[vector]\n\t"
               "popw %%es\n\t"
               "popw %%ds\n\t"
               "popw %%bp"
               : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+S"(r.si),
                 "+D"(r.di), "=@ccc"(r.carry), "=@ccz"(r.zero)
               : [vector] "i"(Vector)
               : "memory");
}

// int 10h with AX, BX, CX and DX; the registers as the BIOS left them.
inline Regs Video(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0,
                  uint16_t dx = 0) {
  Regs r;
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  Interrupt<0x10>(r);
  return r;
}

// The offset of a near object, as DOS and the BIOS take it in a register.
inline uint32_t NearOffset(const void *p) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
}

inline uint16_t CodeSegment() {
  uint16_t seg;
  asm volatile("mov %%cs, %0" : "=r"(seg));
  return seg;
}

// Far memory through ES (string moves) and FS (single words).
inline void FarRead(uint16_t seg, uint16_t offset, void *into, uint16_t count) {
  uint32_t si = offset, di = NearOffset(into), cx = count;
  asm volatile("pushw %%ds\n\t"
               "mov %w[seg], %%ds\n\t"
               "rep movsb\n\t"
               "popw %%ds"
               : "+S"(si), "+D"(di), "+c"(cx)
               : [seg] "r"(seg)
               : "memory");
}

inline void FarWrite(uint16_t seg, uint16_t offset, const void *from,
                     uint16_t count) {
  uint32_t si = NearOffset(from), di = offset, cx = count;
  asm volatile("pushw %%es\n\t"
               "mov %w[seg], %%es\n\t"
               "rep movsb\n\t"
               "popw %%es"
               : "+S"(si), "+D"(di), "+c"(cx)
               : [seg] "r"(seg)
               : "memory");
}

inline uint16_t FarPeekWord(uint16_t seg, uint16_t offset) {
  uint16_t value;
  uint32_t off = offset;
  asm volatile("mov %w[seg], %%fs\n\t"
               "movw %%fs:(%[off]), %[value]"
               : [value] "=r"(value)
               : [seg] "r"(seg), [off] "r"(off)
               : "memory");
  return value;
}

inline uint8_t FarPeekByte(uint16_t seg, uint16_t offset) {
  uint8_t value;
  uint32_t off = offset;
  asm volatile("mov %w[seg], %%fs\n\t"
               "movb %%fs:(%[off]), %[value]"
               : [value] "=q"(value)
               : [seg] "r"(seg), [off] "r"(off)
               : "memory");
  return value;
}

inline void FarPokeWord(uint16_t seg, uint16_t offset, uint16_t value) {
  uint32_t off = offset;
  asm volatile("mov %w[seg], %%fs\n\t"
               "movw %[value], %%fs:(%[off])"
               :
               : [seg] "r"(seg), [off] "r"(off), [value] "r"(value)
               : "memory");
}

// The BIOS data area.
constexpr uint16_t BiosDataSeg = 0x40;

} // namespace dos
