// The PC screen the terminal shows. The program itself knows 25 rows, and
// 43 or 50 with its /50 word (the 8x8 font: 43 rows on an EGA, 50 on a
// VGA), and it lays its screen out from the BIOS's columns and rows. So on
// an EGA or a VGA the Linux program gives the adapter's 80-column text
// modes the terminal's size, as SVGA cards had text modes of 132 columns
// and 60 rows: from 80x25 up, as far as the adapter's 32 KiB of video
// memory hold (columns x rows at most 16384, columns at most 255); a
// terminal one row short of 25 (80x24) still gets 25, its last row left
// out. --screen COLSxROWS chooses the size by hand.
//
// The PC is as it ever was (80 columns; 25 rows, or the tallest of 43 and
// 50 the terminal holds, as if /50 had been typed on a PC whose adapter
// gives that many) with --dos-names, --rows, the word /50, or an MDA or a
// CGA; --rows 25, 43 or 50 picks its rows by hand.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/errors/outcome.hpp"
#include "machine/emulated/pc/pc.hpp"

namespace host {

struct ScreenRows {
  emu::Adapter Adapter; // the adapter to emulate: an EGA stands in for
                        // the 43 rows of a VGA's 350-line mode
  bool AddFontWord;     // put /50 on the program's command line
  emu::TextSize Text = emu::PcText; // the size of its modes 2 and 3
};

// What the command line asks of the screen.
struct ScreenAsked {
  emu::Adapter Adapter = emu::Adapter::Vga;
  std::optional<int> Rows;           // --rows
  std::optional<emu::TextSize> Size; // --screen
  bool AsThePc = false;              // --dos-names: the PC's own modes
};

// The terminal's size in character cells; 0 where not known.
struct TerminalSize {
  int Columns = 0;
  int Lines = 0;
};

// words: the program's command line. Fails when the screen asked for
// cannot be had.
Outcome<ScreenRows> ChooseScreen(const ScreenAsked &asked,
                                 const std::vector<std::string> &words,
                                 TerminalSize terminal);

// The PC's own modes only. adapter: the one asked for; rows: --rows, if
// given; terminalLines: the terminal's height (0: not known).
Outcome<ScreenRows> ChooseRows(emu::Adapter adapter, std::optional<int> rows,
                               const std::vector<std::string> &words,
                               int terminalLines);

// "120x40" (or "120X40") as a text size from 80x25 up; none when it is
// not one.
std::optional<emu::TextSize> ParseTextSize(const std::string &text);

// The size of the controlling terminal; zeros when there is none.
TerminalSize TerminalSizeNow();

} // namespace host
