// The caller's console as the driver found it at start, given back at
// exit. The driver writes it; the others only read.
#pragma once

#include <cstdint>

#include "platform/screen_size.hpp"

extern uint16_t SavedScreen[SavedCells];
// The caller's screen as the program draws over it: SavedScreen itself,
// or, after a start in a 40-column mode, its rows laid out 80 wide.
extern const uint16_t *Background;
extern uint8_t SavedCursorX, SavedCursorY;
extern uint16_t SavedAttr;
extern uint16_t SavedMode;
