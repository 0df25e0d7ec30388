// The colour mapping: how a PC text attribute shows on the terminal.
// --color's choice and the terminal's colours give a Palette; StyleOf
// makes an attribute a cell style in it, through the VGA's sixteen
// colours as RGB (their own values where the terminal takes any colour,
// else the nearest of xterm's 256, the terminal's 16 or 8, or none).
// colour_pairs.hpp hands out the terminal's pairs for the styles.
#pragma once

#include <cstdint>

namespace host {

// Whether the terminal shows the PC's colours: --color's three answers.
// Auto: colour unless NO_COLOR is set or the terminal has none.
enum class ColourChoice { Auto, Always, Never };

enum class Palette {
  Direct,     // any colour (terminfo's RGB entries): the VGA's own RGB
  Colours256, // 256 colours: the nearest of the cube and the greys
  Colours16,  // the terminal has 16 colours: bright ones are colours 8-15
  Colours8,   // 8 colours: bright foregrounds through bold
  Mono,       // no colour (NO_COLOR, --color=never, a monochrome terminal)
};

// Which palette a terminal gets: colours (a number from ncurses' COLORS)
// and whether colour is wanted and the terminal has it at all.
Palette PaletteFor(bool wantColour, bool hasColours, int colours);

struct CellStyle {
  int Fg = 7, Bg = 0; // terminal colour numbers (ANSI order up to 16)
  bool Bold = false, Blink = false, Reverse = false, Underline = false;
};

// attr: background * 16 + foreground, bit 7 blink. mda: the cell comes
// from a monochrome adapter, where 01h underlines.
CellStyle StyleOf(uint8_t attr, Palette palette, bool mda);

// PC colour numbers run blue, green, cyan, red (1, 2, 3, 4); ANSI ones red,
// green, yellow, blue: PC 1 is ANSI 4, PC 4 is ANSI 1, and so on.
int AnsiColour(int pc);

// PC colour 0-15 (blue 1, green 2, ... brown 6, bright 8-15) as 0xRRGGBB:
// levels 00, AA, 55 and FF, brown AA5500.
uint32_t VgaRgb(int pc);

// The nearest of the 256-colour palette's colours 16-255 (the 6x6x6
// cube and the grey ramp, whose RGB values are fixed; 0-15 are the
// terminal's own palette, which the user may have changed).
int Nearest256(uint32_t rgb);

// Nearest256 of VgaRgb(pc), from a table made on the first call (cells
// are styled one by one as they change).
int Vga256(int pc);

// The colour number of rgb on a direct-colour terminal (terminfo's RGB
// entries, colour number = 0xRRGGBB). Those entries send 0-7 as the
// terminal's own palette colours, so black goes as 010101, which no eye
// tells from black.
int DirectColour(uint32_t rgb);

} // namespace host
