/*
 * Picks a palette from the terminal's colour count and numbers colour pairs in order of first use.
 */
#include "host/terminal/colour_pairs.hpp"

namespace host {

Palette PaletteFor(bool wantColour, bool hasColours, int colours) {
  if (!wantColour || !hasColours) return Palette::Mono;
  if (colours >= 0x1000000) return Palette::Direct;
  if (colours >= 256) return Palette::Colours256;
  if (colours >= 16) return Palette::Colours16;
  if (colours >= 8) return Palette::Colours8;
  return Palette::Mono;
}

std::optional<ColourPairs::Pair> ColourPairs::For(int fg, int bg) {
  // Searched before the capacity test, so known pairs are still found when all are taken: with 64
  // pairs capacity_ is 63, and the first combination gets number 1.
  for (std::size_t i = 0; i < taken_.size(); ++i)
    if (taken_[i].Fg == fg && taken_[i].Bg == bg)
      return Pair{static_cast<short>(i + 1), false};
  if (static_cast<int>(taken_.size()) >= capacity_) return std::nullopt;
  taken_.push_back({fg, bg});
  return Pair{static_cast<short>(taken_.size()), true};
}

} // namespace host
