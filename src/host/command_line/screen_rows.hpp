// How many rows the PC screen gets on the terminal. The program itself
// knows 25 rows, and 43 or 50 with its /50 word (the 8x8 font: 43 rows on
// an EGA, 50 on a VGA). Without /50 the Linux program picks the tallest of
// these the terminal can hold, as if /50 had been typed on a PC whose
// adapter gives that many; --rows 25, 43 or 50 picks it by hand.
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
};

// adapter: the one asked for; rows: --rows, if given; words: the program's
// command line; terminalLines: the terminal's height (0: not known). Fails
// when the rows asked for cannot be had.
Outcome<ScreenRows> ChooseRows(emu::Adapter adapter, std::optional<int> rows,
                               const std::vector<std::string> &words,
                               int terminalLines);

// The height of the controlling terminal; 0 when there is none.
int TerminalLines();

} // namespace host
