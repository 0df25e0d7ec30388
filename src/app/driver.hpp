// The program driver: start-up, the drive loop and the exit steps, and the
// state that ties the other parts together.
#pragma once

#include <cstdint>

#include "platform/bounded_string.hpp"
#include "screen/video.hpp"

extern Text255 StartDir;  // current directory of the current drive
extern Text255 TargetDir; // made current at exit
// The caller's directory at start: where the program returns when the
// target cannot be entered at exit, or on the break key.
extern Text255 CallerDir;
extern uint16_t SavedScreen[SavedCells];
// The caller's screen as the program draws over it: SavedScreen itself,
// or, after a start in a 40-column mode, its rows laid out 80 wide.
extern const uint16_t *Background;
extern uint8_t SavedCursorX, SavedCursorY;
extern uint16_t SavedAttr;
extern uint16_t SavedMode;
extern bool TreeTooLong;
extern bool DriveRequest;
extern bool DriveChosen;

// The longest full path the browser accepts.
constexpr uint16_t PathLimit = 54;

// Exit code when the chosen directory could not be made current at exit
// (it vanished meanwhile); the caller is then back in CallerDir.
constexpr uint8_t ExitTargetFailed = 1;
// Exit code of the break key.
constexpr uint8_t ExitBreak = 255;

void ProgramMain();
