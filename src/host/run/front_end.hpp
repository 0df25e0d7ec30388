// One run of the program on the emulated PC, its screen and keyboard on
// the terminal. Returns what dirpick exits with, its lines for standard
// error given to say; fails when the run cannot be set up (the PC asked
// for, its drives, the terminal).
#pragma once

#include "host/command_line/options.hpp"
#include "host/errors/outcome.hpp"
#include "host/shell/result.hpp"

namespace host {

Outcome<int> RunInTerminal(const Options &options, const Say &say);

} // namespace host
