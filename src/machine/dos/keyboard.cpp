// BIOS keyboard (int 16h) with Ctrl-Break folded in as the key word 0000h.
#include "machine/dos/interrupts.hpp"
#include "machine/dos/vectors.hpp"
#include "machine/machine.hpp"

using dos::Interrupt;
using dos::Regs;

namespace {

constexpr uint16_t KeyboardFlags3 = 0x96; // bit 4: 101/102-key keyboard
constexpr uint16_t KeyboardHead = 0x1A;   // offsets of the buffer's words
constexpr uint16_t KeyboardTail = 0x1C;

// On an enhanced keyboard the 10h/11h functions are used, so the grey
// cursor keys arrive as E0h/scan; the console layer reads E0h with a scan
// code as an extended key, like 00h.
uint8_t KeyFunctionBase() {
  static uint8_t base = 0xFF;
  if (base == 0xFF)
    base = (dos::FarPeekByte(dos::BiosDataSeg, KeyboardFlags3) & 0x10) ? 0x10
                                                                       : 0x00;
  return base;
}

// A word waiting in the BIOS buffer, if any (it stays there).
bool PeekKey(uint16_t &word) {
  Regs r;
  r.ax = static_cast<uint32_t>((KeyFunctionBase() + 1) << 8);
  Interrupt<0x16>(r);
  word = r.ax & 0xFFFF;
  return !r.zero;
}

uint16_t TakeKey() {
  Regs r;
  r.ax = static_cast<uint32_t>(KeyFunctionBase() << 8);
  Interrupt<0x16>(r);
  return r.ax & 0xFFFF;
}

// Ctrl-Break noted by our int 1Bh handler. The BIOS also puts 0000h in
// the buffer; it is the same break, so it is taken along.
bool TakeBreak() {
  if (!BreakPressed) return false;
  BreakPressed = 0;
  uint16_t word;
  if (PeekKey(word) && word == 0) TakeKey();
  return true;
}

} // namespace

uint16_t BiosReadKey() {
  for (;;) {
    if (TakeBreak()) return 0x0000;
    uint16_t word;
    if (PeekKey(word)) {
      word = TakeKey();
      if (word == 0) BreakPressed = 0;
      return word;
    }
  }
}

bool BiosKeyWaiting() {
  uint16_t word;
  return BreakPressed || PeekKey(word);
}

// Empties the buffer by moving its head to its tail, as the BIOS itself
// does, rather than by reading keys until none is left: a reader of int 16h
// could be handed a new key for every one taken.
void BiosFlushKeys() {
  DisableInterrupts();
  dos::FarPokeWord(dos::BiosDataSeg, KeyboardHead,
                   dos::FarPeekWord(dos::BiosDataSeg, KeyboardTail));
  BreakPressed = 0;
  EnableInterrupts();
}

// No front end gives this PC moves: no key of its keyboard is one.
MoveTarget TakenMove() {
  return {0, 0};
}
