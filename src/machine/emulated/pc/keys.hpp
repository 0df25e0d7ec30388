// The keys of a PC keyboard with the US layout as BIOS key words (scan
// code * 256 + character), the form the keyboard buffer holds. The one
// table of them: the runner's key names, the Linux front end's keys and
// the tests take their words from here.
#pragma once

#include <cstdint>
#include <span>

namespace emu::key {

constexpr uint16_t Up = 0x4800, Down = 0x5000, Left = 0x4B00, Right = 0x4D00;
constexpr uint16_t Home = 0x4700, End = 0x4F00, PgUp = 0x4900, PgDn = 0x5100;
constexpr uint16_t Ins = 0x5200, Del = 0x5300;
constexpr uint16_t KeypadCentre = 0x4C00; // keypad 5 without Num Lock
constexpr uint16_t Enter = 0x1C0D, Esc = 0x011B, Tab = 0x0F09;
constexpr uint16_t ShiftTab = 0x0F00, Space = 0x3920, Backspace = 0x0E08;
// What the BIOS delivers for Ctrl-Break.
constexpr uint16_t CtrlBreak = 0x0000;
constexpr uint16_t F1 = 0x3B00, F2 = 0x3C00, F3 = 0x3D00, F4 = 0x3E00;
constexpr uint16_t F5 = 0x3F00, F6 = 0x4000, F7 = 0x4100, F8 = 0x4200;
constexpr uint16_t F9 = 0x4300, F10 = 0x4400, F11 = 0x8500, F12 = 0x8600;

struct Named {
  const char *Name; // "Up", "PgDn", "CtrlBreak", "F10", ...
  uint16_t Word;
};
// Every key above by the name scripts and tests write for it.
std::span<const Named> Names();

// The scan code of the key that types ch on a US keyboard, shifted or not
// (the space bar included); 0 when no key types it.
uint8_t ScanCodeOf(char ch);

} // namespace emu::key
