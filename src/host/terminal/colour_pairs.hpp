// The terminal's colour pairs, taken as cells need them: a screen uses a
// handful of foreground/background combinations, so even a terminal with
// 64 pairs (xterm, screen, linux) has plenty, where a fixed table of every
// combination would not fit.
#pragma once

#include <optional>
#include <vector>

namespace host {

class ColourPairs {
public:
  // pairs: the terminal's COLOR_PAIRS; pair 0 is the terminal's own and
  // is never handed out. Pair numbers stay below 32768, as a cell holds
  // them.
  explicit ColourPairs(int pairs = 0)
      : capacity_(pairs > 32768 ? 32767
                  : pairs > 1   ? pairs - 1
                                : 0) {}

  struct Pair {
    short Number;
    bool New; // the caller defines it (init_pair) before the first use
  };
  // The pair for fg on bg; empty when every pair is taken (the cell is
  // then drawn without colour).
  std::optional<Pair> For(int fg, int bg);

private:
  struct Entry {
    int Fg, Bg;
  };
  int capacity_;
  std::vector<Entry> taken_; // pair n is taken_[n - 1]
};

} // namespace host
