// MEASURE.COM: how long the screen writer takes to save and to restore the
// screen (2000 cells, retrace-paced on colour adapters), in BIOS timer
// ticks over a number of rounds. Writes "save T restore T rounds N mode M"
// to the file named on its command line.
#include <cstdint>

#include "../text_report.hpp"
#include "machine/dos/interrupts.hpp"
#include "machine/machine.hpp"
#include "screen/video.hpp"

namespace {

constexpr int Rounds = 20;
uint16_t Cells[SavedCells];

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

} // namespace

void RunProgram() {
  char tail[128];
  const char *name = report::FileNamed(tail);

  DetectVideo();
  uint32_t t0 = NextTick();
  for (int i = 0; i < Rounds; ++i)
    SaveScreen(Cells);
  uint32_t t1 = Ticks();
  for (int i = 0; i < Rounds; ++i)
    RestoreScreen(Cells);
  uint32_t t2 = Ticks();

  report::Put("save ");
  report::PutNumber(t1 - t0);
  report::Put(" restore ");
  report::PutNumber(t2 - t1);
  report::Put(" rounds ");
  report::PutNumber(Rounds);
  report::Put(" mode ");
  report::PutNumber(BiosGetMode());
  report::Put("\r\n");
  report::WriteText(name);
  DosExit(0);
}
