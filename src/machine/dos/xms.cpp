// Calls into the XMS driver: a far call to the entry point int 2Fh 4310h
// gives, with the function in AH.
#include "machine/dos/xms.hpp"

#include "machine/dos/interrupts.hpp"

namespace {

// The driver's entry, offset low and segment high: the form an indirect
// far call takes. 0 while no driver has been found.
uint32_t XmsEntry;

// The move function's record: a handle of 0 means a real-mode
// segment:offset instead of an offset in a block.
struct XmsMove {
  uint32_t Length;
  uint16_t SourceHandle;
  uint32_t SourceOffset;
  uint16_t DestHandle;
  uint32_t DestOffset;
} __attribute__((packed));

struct XmsResult {
  uint16_t Ax, Bx, Dx;
};

// Drivers may use the 32-bit registers, so everything the compiler keeps
// in them is saved around the call; DS stays ours, since the move record
// is addressed through DS:SI.
XmsResult XmsCall(uint8_t function, uint16_t dx, const XmsMove *move) {
  uint32_t ax = static_cast<uint32_t>(function) << 8, bx = 0, d = dx;
  uint32_t si = dos::NearOffset(move);
  asm volatile("pushl %%ebp\n\t"
               "pushl %%ecx\n\t"
               "pushl %%edi\n\t"
               "pushw %%ds\n\t"
               "pushw %%es\n\t"
               "lcallw *%[entry]\n\t"
               "popw %%es\n\t"
               "popw %%ds\n\t"
               "popl %%edi\n\t"
               "popl %%ecx\n\t"
               "popl %%ebp\n\t"
               "cld"
               : "+a"(ax), "+b"(bx), "+d"(d), "+S"(si)
               : [entry] "m"(XmsEntry)
               : "memory", "cc");
  return {static_cast<uint16_t>(ax), static_cast<uint16_t>(bx),
          static_cast<uint16_t>(d)};
}

bool Move(const XmsMove &move) {
  return XmsEntry != 0 && XmsCall(0x0B, 0, &move).Ax == 1;
}

} // namespace

namespace dos {

bool XmsFind() {
  Regs r;
  r.ax = 0x4300;
  Interrupt<0x2F>(r);
  if ((r.ax & 0xFF) != 0x80) return false;
  uint16_t es;
  uint32_t bx;
  asm volatile("pushw %%es\n\t"
               "int $0x2f\n\t"
               "mov %%es, %w0\n\t"
               "popw %%es"
               : "=&r"(es), "=b"(bx)
               : "a"(0x4310u)
               : "memory", "cc");
  XmsEntry = static_cast<uint32_t>(es) << 16 | (bx & 0xFFFF);
  return XmsEntry != 0;
}

uint16_t XmsLargestFreeKb() {
  if (XmsEntry == 0) return 0;
  return XmsCall(0x08, 0, nullptr).Ax;
}

uint16_t XmsTotalFreeKb() {
  if (XmsEntry == 0) return 0;
  return XmsCall(0x08, 0, nullptr).Dx;
}

uint8_t XmsA20State() {
  if (XmsEntry == 0) return 0xFF;
  XmsResult r = XmsCall(0x07, 0, nullptr);
  if (r.Ax == 0 && (r.Bx & 0xFF) != 0) return 0xFF;
  return static_cast<uint8_t>(r.Ax == 1);
}

uint16_t XmsAllocate(uint16_t kb) {
  if (XmsEntry == 0 || kb == 0) return 0;
  XmsResult r = XmsCall(0x09, kb, nullptr);
  return r.Ax == 1 ? r.Dx : 0;
}

bool XmsFree(uint16_t handle) {
  return XmsEntry != 0 && XmsCall(0x0A, handle, nullptr).Ax == 1;
}

bool XmsToConventional(uint16_t handle, uint32_t from, uint16_t seg,
                       uint16_t count) {
  return Move({count, handle, from, 0, static_cast<uint32_t>(seg) << 16});
}

bool ConventionalToXms(uint16_t seg, uint16_t handle, uint32_t to,
                       uint16_t count) {
  return Move({count, 0, static_cast<uint32_t>(seg) << 16, handle, to});
}

} // namespace dos
