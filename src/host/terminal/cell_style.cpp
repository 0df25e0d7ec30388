#include "host/terminal/cell_style.hpp"

#include "host/terminal/vga_colours.hpp"

namespace host {

int AnsiColour(int pc) {
  static const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return ansi[pc & 7] + (pc & 8);
}

CellStyle StyleOf(uint8_t attr, Palette palette, bool mda) {
  CellStyle s;
  int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
  s.Blink = attr & 0x80;
  switch (palette) {
  case Palette::Direct:
    s.Fg = DirectColour(VgaRgb(fg));
    s.Bg = DirectColour(VgaRgb(bg));
    break;
  case Palette::Colours256:
    s.Fg = Vga256(fg);
    s.Bg = Vga256(bg);
    break;
  case Palette::Colours16:
    s.Fg = AnsiColour(fg);
    s.Bg = AnsiColour(bg);
    break;
  case Palette::Colours8:
    s.Fg = AnsiColour(fg & 7);
    s.Bg = AnsiColour(bg);
    s.Bold = fg & 8;
    break;
  case Palette::Mono:
    // What a monochrome screen shows: a light background (the highlight,
    // 70h) or black text on a colour in reverse video, light text on a
    // dark colour (17h, 47h) as it is, bright text in bold.
    s.Fg = 7;
    s.Bg = 0;
    s.Reverse = bg == 7 || (bg != 0 && (fg & 7) == 0);
    s.Bold = fg & 8;
    s.Underline = mda && (attr & 0x77) == 0x01;
    break;
  }
  return s;
}

} // namespace host
