// Shared helpers of the system tests: an emulated PC built from fixture
// text, the list read back as plain values, and whole runs of the program.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "machine/emulated/pc/keys.hpp"
#include "machine/emulated/pc/pc.hpp"
#include "scan_setup.hpp"

namespace test {

std::unique_ptr<emu::Pc> MakePc(const std::string &fixture,
                                emu::Adapter kind = emu::Adapter::Vga,
                                uint8_t mode = 3, bool font8x8 = false);
// A VGA whose modes 2 and 3 have the text size given.
std::unique_ptr<emu::Pc> MakePc(const std::string &fixture, emu::TextSize text);

// PrepareScan, the driver's set-up before its first ReadTree.

struct NodeInfo {
  uint8_t Level;
  uint8_t LineNo;
  std::string ParentPath;
  std::string Name;
  std::string Line; // tree glyphs as code page 437 bytes
};
// The current list from TreeHead along Next, checking the back links.
std::vector<NodeInfo> ListNodes();

struct RunResult {
  bool Ended = false; // false: it waited for a key when none was left
  uint8_t ExitCode = 0;
  int Waits = 0; // times it waited for a key
};
// Runs the whole program; each key word is delivered when it waits.
RunResult RunProgramWith(emu::Pc &pc, const std::vector<uint16_t> &keys,
                         const std::string &commandTail = "");

// BIOS key words.
constexpr uint16_t KeyUp = emu::key::Up, KeyDown = emu::key::Down,
                   KeyHome = emu::key::Home, KeyEnd = emu::key::End,
                   KeyPgUp = emu::key::PgUp, KeyPgDn = emu::key::PgDn,
                   KeyLeft = emu::key::Left, KeyRight = emu::key::Right,
                   KeyF1 = emu::key::F1, KeyF10 = emu::key::F10,
                   KeyEnter = emu::key::Enter, KeyEsc = emu::key::Esc,
                   KeyTab = emu::key::Tab, KeyBreak = emu::key::CtrlBreak;
uint16_t KeyChar(char c); // an ordinary key

} // namespace test
