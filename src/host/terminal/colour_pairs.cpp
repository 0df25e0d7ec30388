/*
 * Numbers each new colour combination by its place in a growing list, so repeats get the same
 * number.
 */
#include "host/terminal/colour_pairs.hpp"

namespace host {

std::optional<ColourPairs::Pair> ColourPairs::For(int fg, int bg) {
  for (std::size_t i = 0; i < taken_.size(); ++i)
    if (taken_[i].Fg == fg && taken_[i].Bg == bg)
      return Pair{static_cast<short>(i + 1), false};
  // Tested after the search, so known pairs are still found when full.
  if (static_cast<int>(taken_.size()) >= capacity_) return std::nullopt;
  taken_.push_back({fg, bg});
  return Pair{static_cast<short>(taken_.size()), true};
}

} // namespace host
