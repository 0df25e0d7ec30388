// The caller's display as DIRPICK.COM found it, set again at its end.
//
// The program runs in the standard text modes and gives back the modes it
// knows (0 to 3 and 7, 25 rows or the 8x8 font's 43/50). A caller in any
// other state (a 28-row VGA screen with the 8x14 font on 400 lines, an S3
// BIOS's 132-column modes, a VESA text mode such as 108h) would be left in
// one of those. So the machine notes the caller's BIOS mode, VESA mode,
// rows, columns, character height and scan lines at start, and at the end
// of the process, after the program's own restore, sets whatever differs
// again: the mode (VESA's 4F02h for a VESA mode), the scan lines and ROM
// font of a VGA text mode, the screen and the cursor.
//
// Only DIRPICK.COM links this file; the test tools that share the machine
// do not (a KEYFEED that goes resident must keep no block of its own), so
// start-up and DosExit call it through weak references, none there.
#pragma once

#include <cstdint>

extern "C" {
// At start, before the program changes anything.
void SaveCallerDisplay() __attribute__((weak));
// At the end, after the program's own restore; code is the exit code (a
// break's "^C" is echoed again on a screen set up anew).
void RestoreCallerDisplay(uint8_t code) __attribute__((weak));
}
