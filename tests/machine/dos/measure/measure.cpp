// MEASURE.COM: how long the screen writer takes to save and to restore the
// screen (2000 cells, retrace-paced on colour adapters), in BIOS timer
// ticks over a number of rounds. Writes "save T restore T rounds N mode M"
// to the file named on its command line.
#include <cstdint>

#include "machine/dos/interrupts.hpp"
#include "machine/machine.hpp"
#include "screen/video.hpp"

namespace {

constexpr int Rounds = 20;
uint16_t Cells[SavedCells];
char Text[96];
int Length;

uint32_t Ticks() {
  return static_cast<uint32_t>(dos::FarPeekWord(dos::BiosDataSeg, 0x6E)) << 16 |
         dos::FarPeekWord(dos::BiosDataSeg, 0x6C);
}

// The first moment of a new tick, so a measurement starts on its edge.
uint32_t NextTick() {
  uint32_t now = Ticks();
  while (Ticks() == now) {
  }
  return Ticks();
}

void Put(const char *text) {
  while (*text)
    Text[Length++] = *text++;
}

void PutNumber(uint32_t value) {
  char digits[10];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value);
  while (n)
    Text[Length++] = digits[--n];
}

void WriteText(const char *name) {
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

} // namespace

void RunProgram() {
  char name[128];
  uint8_t length = DosCommandTail(name);
  uint8_t start = 0;
  while (start < length && name[start] == ' ')
    ++start;
  name[length] = '\0';

  DetectVideo();
  uint32_t t0 = NextTick();
  for (int i = 0; i < Rounds; ++i)
    SaveScreen(Cells);
  uint32_t t1 = Ticks();
  for (int i = 0; i < Rounds; ++i)
    RestoreScreen(Cells);
  uint32_t t2 = Ticks();

  Put("save ");
  PutNumber(t1 - t0);
  Put(" restore ");
  PutNumber(t2 - t1);
  Put(" rounds ");
  PutNumber(Rounds);
  Put(" mode ");
  PutNumber(BiosGetMode());
  Put("\r\n");
  WriteText(name + start);
  DosExit(0);
}
