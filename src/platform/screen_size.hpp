// The text screen as the program lays it out. A row in video memory is as
// wide as the mode's columns (ModeColumns, platform/console.hpp): 80 on a
// PC's own text modes, more on an adapter whose 80-column modes are wider
// (the emulated PC's, sized to the terminal); a start in a 40-column mode
// runs in the 80-column mode of its colour class.
#pragma once

#include <cstdint>

constexpr uint8_t ScreenColumns = 80;
constexpr uint8_t NarrowColumns = 40; // BIOS modes 0 and 1
// A saved screen holds every cell of the tallest screen of a PC's own
// modes: 50 rows of 80 columns (the 8x8 font on a VGA). A bigger screen
// (only the emulated PC's wide text, whose caller's screen is the blank
// of a mode set) keeps its first SavedCells cells and comes back blank
// past them.
constexpr uint8_t SavedRows = 50;
constexpr uint16_t SavedCells = ScreenColumns * SavedRows;
// What a saved screen holds past the screen it was taken from: the blank
// a mode set leaves.
constexpr uint16_t BlankCell = 0x0720;
