// DOS services (int 21h) on a real DOS.
#include "machine/dos/caller_display.hpp"
#include "machine/dos/interrupts.hpp"
#include "machine/dos/node_memory.hpp"
#include "machine/dos/vectors.hpp"
#include "machine/machine.hpp"

using dos::Interrupt;
using dos::NearOffset;
using dos::Regs;

namespace {

// A request that may meet a critical error: our int 24h handler fails it
// at once and keeps the code, and the caller sees DosCriticalErrorBase +
// that code (DosErrNotReady for a drive that is not ready) instead of
// DOS's generic "fail" (83).
Regs DosCall(Regs r) {
  CriticalErrorSeen = 0;
  Interrupt<0x21>(r);
  return r;
}

uint16_t ErrorOf(const Regs &r) {
  if (!r.carry) return 0;
  if (CriticalErrorSeen)
    return static_cast<uint16_t>(DosCriticalErrorBase + CriticalErrorCode);
  return r.ax & 0xFFFF;
}

Regs Ah(uint8_t function) {
  Regs r;
  r.ax = static_cast<uint32_t>(function << 8);
  return r;
}

} // namespace

uint8_t DosCurrentDrive() {
  return DosCall(Ah(0x19)).ax & 0xFF;
}

void DosSelectDrive(uint8_t drive) {
  Regs r = Ah(0x0E);
  r.dx = drive;
  DosCall(r);
}

uint16_t DosFreeSpace(uint8_t drive) {
  Regs r = Ah(0x36);
  r.dx = drive;
  return DosCall(r).ax & 0xFFFF;
}

uint16_t DosGetCurrentDir(uint8_t drive, char *path) {
  Regs r = Ah(0x47);
  r.dx = drive;
  r.si = NearOffset(path);
  r = DosCall(r);
  if (r.carry) path[0] = '\0';
  return ErrorOf(r);
}

uint16_t DosChangeDir(const char *path) {
  Regs r = Ah(0x3B);
  r.dx = NearOffset(path);
  return ErrorOf(DosCall(r));
}

void DosSetDta(DosFindRecord *dta) {
  Regs r = Ah(0x1A);
  r.dx = NearOffset(dta);
  DosCall(r);
}

uint16_t DosFindFirst(const char *mask, uint16_t attributes) {
  Regs r = Ah(0x4E);
  r.cx = attributes;
  r.dx = NearOffset(mask);
  return ErrorOf(DosCall(r));
}

uint16_t DosFindNext() {
  return ErrorOf(DosCall(Ah(0x4F)));
}

uint8_t DosCommandTail(char *tail) {
  // The PSP is the start of our own segment.
  uint8_t length = dos::FarPeekByte(dos::CodeSegment(), 0x80);
  if (length > 127) length = 127;
  dos::FarRead(dos::CodeSegment(), 0x81, tail, length);
  return length;
}

void DosExit(uint8_t code) {
  dos::ReleaseNodeMemory();
  if (RestoreCallerDisplay) RestoreCallerDisplay(code);
  dos::RestoreVectors();
  Regs r;
  r.ax = static_cast<uint32_t>(0x4C00 | code);
  Interrupt<0x21>(r);
  __builtin_unreachable();
}
