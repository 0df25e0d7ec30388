// The command line of dirpick-emu:
//   dirpick-emu --fixture FILE [--adapter mda|cga|ega|vga] [--mode N]
//               [--font8x8] [--screen FILE] [--keys "KEY ..."]
//               [--typeahead "KEY ..."] [--screens DIR] [-- WORD ...]
#pragma once

#include <stdexcept>

#include "runner/scenario.hpp"

namespace runner {

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

extern const char *const Usage;

// Throws UsageError saying what is wrong.
ScenarioOptions ParseArguments(int argc, const char *const *argv);

} // namespace runner
