#include "host/terminal/colours.hpp"

namespace host {
namespace {

// The RGB of colour n of the 256-colour palette, for n from 16: the cube
// (levels 00 5F 87 AF D7 FF), then 24 greys from 08 in steps of 10.
uint32_t PaletteRgb(int n) {
  static const uint32_t level[6] = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};
  if (n >= 232) {
    uint32_t grey = 8 + 10 * static_cast<uint32_t>(n - 232);
    return grey << 16 | grey << 8 | grey;
  }
  int cube = n - 16;
  return level[cube / 36] << 16 | level[cube / 6 % 6] << 8 | level[cube % 6];
}

int Distance(uint32_t a, uint32_t b) {
  int d = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    int x = static_cast<int>((a >> shift) & 0xFF) -
            static_cast<int>((b >> shift) & 0xFF);
    d += x * x;
  }
  return d;
}

} // namespace

Palette PaletteFor(bool wantColour, bool hasColours, int colours) {
  if (!wantColour || !hasColours) return Palette::Mono;
  if (colours >= 0x1000000) return Palette::Direct;
  if (colours >= 256) return Palette::Colours256;
  if (colours >= 16) return Palette::Colours16;
  if (colours >= 8) return Palette::Colours8;
  return Palette::Mono;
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

int AnsiColour(int pc) {
  static const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return ansi[pc & 7] + (pc & 8);
}

uint32_t VgaRgb(int pc) {
  static const uint32_t rgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA,
                                   0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                   0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                   0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  return rgb[pc & 15];
}

int Nearest256(uint32_t rgb) {
  int best = 16;
  for (int n = 17; n < 256; ++n)
    if (Distance(PaletteRgb(n), rgb) < Distance(PaletteRgb(best), rgb))
      best = n;
  return best;
}

int Vga256(int pc) {
  static const struct Table {
    int Of[16];
    Table() : Of() {
      for (int n = 0; n < 16; ++n)
        Of[n] = Nearest256(VgaRgb(n));
    }
  } table;
  return table.Of[pc & 15];
}

int DirectColour(uint32_t rgb) {
  return rgb == 0 ? 0x010101 : static_cast<int>(rgb);
}

} // namespace host
