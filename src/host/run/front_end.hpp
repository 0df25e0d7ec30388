// One run of the program on the emulated PC, its screen and keyboard on
// the terminal. Returns what dirpick exits with.
#pragma once

#include "host/command_line/options.hpp"

namespace host {

int RunInTerminal(const Options &options);

} // namespace host
