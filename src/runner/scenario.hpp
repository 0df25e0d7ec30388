// A scenario: the real program run on the emulated PC with a fixture, a
// caller's screen, keys and command-line words; what it showed each time
// it waited for a key, and the state it left behind.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "machine/emulated/formats/screen_file.hpp"
#include "machine/emulated/pc/pc.hpp"

namespace runner {

struct ScenarioOptions {
  std::string FixturePath; // a fixture file, or
  std::string FixtureText; // the fixture itself (when no path is given)
  emu::Adapter Kind = emu::Adapter::Vga;
  std::optional<uint8_t> Mode; // default: 7 on the MDA, else 3 (or the
                               // mode of the caller's screen file)
  bool Font8x8 = false;
  std::string ScreenPath;          // the caller's screen; empty: a DOS session
  std::vector<uint16_t> Keys;      // one per wait, after its screen is taken
  std::vector<uint16_t> Typeahead; // in the buffer before the program starts
  std::vector<std::string> Words;  // the command tail
  std::string ScreensDir;          // where NNN.txt and exit.txt go;
                                   // empty: nowhere
};

struct FinalState {
  uint8_t Exit = 0;
  char Drive = 'C';
  std::vector<std::string> Cwds; // "C: C:\TOOLS" or "E: not ready"
  uint16_t Mode = 3;             // as ConsoleMode holds it
  int CursorColumn = 1, CursorRow = 1;
  uint8_t ShapeStart = 0, ShapeEnd = 0;
  uint8_t Attr = 0;      // the console attribute the program reports
  bool Restored = false; // every cell of the caller's screen is back
  std::vector<uint16_t> Waiting;

  // One "name value" line each, as dirpick-emu prints them.
  std::string Text() const;
};

struct ScenarioResult {
  bool Ended = false; // false: the keys ran out while the program waited
  std::vector<emu::ScreenFile> Screens;
  // Only when Ended: the whole screen as the program left it, and the
  // state.
  emu::ScreenFile Exit;
  FinalState Final;
};

// Throws emu::FixtureError, emu::ScreenFileError or std::invalid_argument
// for bad input, emu::MachineHang when the program hangs.
ScenarioResult RunScenario(const ScenarioOptions &options);

// The screen a caller leaves when it starts the program without --screen:
// a short DOS session, grey on black, the cursor after the last prompt.
void PutDosSession(emu::Pc &pc);

} // namespace runner
