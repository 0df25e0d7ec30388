// The program driver: start-up, the drive loop and the exit steps. The
// state it shares with the other parts lives in state/.
#pragma once

#include <cstdint>

// The longest full path the browser accepts.
constexpr uint16_t PathLimit = 54;

// Exit code when the chosen directory could not be made current at exit
// (it vanished meanwhile); the caller is then back in CallerDir.
constexpr uint8_t ExitTargetFailed = 1;

void ProgramMain();
