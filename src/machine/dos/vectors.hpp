// The interrupt vectors the DOS machine takes over while the program runs
// (Ctrl-Break, Ctrl-C, critical error) and the state their handlers leave.
#pragma once

#include <cstdint>

extern "C" {
// Set by the int 1Bh handler, cleared when the break is delivered.
extern volatile uint8_t BreakPressed;
// Set by the int 24h handler with the DOS critical error code (0..0Ch).
extern volatile uint8_t CriticalErrorSeen;
extern volatile uint8_t CriticalErrorCode;
}

namespace dos {

void HookVectors();
// Puts back every vector HookVectors changed; safe to call twice.
void RestoreVectors();

} // namespace dos
