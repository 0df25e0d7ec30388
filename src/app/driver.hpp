// The program driver: start-up, the drive loop and the exit steps. The
// state it shares with the other parts lives in state/.
#pragma once

#include <cstdint>

#include "view/program_view.hpp" // PathLimit, the longest path accepted

// Exit code when the chosen directory could not be made current at exit
// (it vanished meanwhile); the caller is then back in CallerDir.
constexpr uint8_t ExitTargetFailed = 1;

void ProgramMain();
