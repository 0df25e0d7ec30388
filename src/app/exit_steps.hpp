// Gives the caller back its console and ends the process.
#pragma once

#include <cstdint>

// Makes TargetDir current (CallerDir, then its drive's root, when that
// fails), restores the caller's mode, screen, cursor and attribute, and
// ends with code (ExitTargetFailed when the target could not be entered).
[[noreturn]] void ExitSteps(uint8_t code);

// The break key's ending, which the driver installs as the console's
// break handler: CallerDir, the caller's console, "^C" echoed as DOS does,
// exit code ExitBreak.
[[noreturn]] void EndOnBreak();
