// The sixteen colours of the VGA's text palette as RGB, and how they are
// given to terminals that take more than 16 colours: their own RGB values
// where the terminal takes any colour, else the nearest of xterm's 256.
#pragma once

#include <cstdint>

namespace host {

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
