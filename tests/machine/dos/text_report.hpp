// A line of text built in a buffer and written to a file named on the
// command line: how the test tools that measure in DOS report.
#pragma once

#include <cstdint>

#include "machine/dos/interrupts.hpp"
#include "machine/machine.hpp"

namespace report {

inline char Text[512];
inline int Length;

inline void Put(const char *text) {
  while (*text && Length < static_cast<int>(sizeof Text))
    Text[Length++] = *text++;
}

inline void PutNumber(uint32_t value) {
  char digits[10];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value);
  while (n && Length < static_cast<int>(sizeof Text))
    Text[Length++] = digits[--n];
}

// The command tail without its leading blanks: the file to write.
inline const char *FileNamed(char (&tail)[128]) {
  uint8_t length = DosCommandTail(tail);
  uint8_t start = 0;
  while (start < length && tail[start] == ' ')
    ++start;
  tail[length] = '\0';
  return tail + start;
}

// Creates the file and writes the text built so far.
inline void WriteText(const char *name) {
  dos::Regs r;
  r.ax = 0x3C00;
  r.dx = dos::NearOffset(name);
  dos::Interrupt<0x21>(r);
  if (r.carry) return;
  uint32_t handle = r.ax;
  r = dos::Regs();
  r.ax = 0x4000;
  r.bx = handle;
  r.cx = static_cast<uint32_t>(Length);
  r.dx = dos::NearOffset(Text);
  dos::Interrupt<0x21>(r);
  r = dos::Regs();
  r.ax = 0x3E00;
  r.bx = handle;
  dos::Interrupt<0x21>(r);
}

} // namespace report
