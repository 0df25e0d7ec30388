// How a PC text attribute shows on the terminal.
#pragma once

#include <cstdint>

namespace host {

enum class Palette {
  Direct,     // any colour (terminfo's RGB entries): the VGA's own RGB
  Colours256, // 256 colours: the nearest of the cube and the greys
  Colours16,  // the terminal has 16 colours: bright ones are colours 8-15
  Colours8,   // 8 colours: bright foregrounds through bold
  Mono,       // no colour (NO_COLOR, --color=never, a monochrome terminal)
};

struct CellStyle {
  int Fg = 7, Bg = 0; // terminal colour numbers (ANSI order up to 16)
  bool Bold = false, Blink = false, Reverse = false, Underline = false;
};

// PC colour numbers run blue, green, cyan, red (1, 2, 3, 4); ANSI ones red,
// green, yellow, blue: PC 1 is ANSI 4, PC 4 is ANSI 1, and so on.
int AnsiColour(int pc);

// attr: background * 16 + foreground, bit 7 blink. mda: the cell comes
// from a monochrome adapter, where 01h underlines.
CellStyle StyleOf(uint8_t attr, Palette palette, bool mda);

} // namespace host
