// The text screen as the program lays it out. Every row is 80 cells wide
// in video memory as the program writes it; a start in a 40-column mode
// runs in the 80-column mode of its colour class.
#pragma once

#include <cstdint>

constexpr uint8_t ScreenColumns = 80;
constexpr uint8_t NarrowColumns = 40; // BIOS modes 0 and 1
// A saved screen holds every cell of the tallest screen the program can
// run on or give back: 50 rows of 80 columns (the 8x8 font on a VGA).
constexpr uint8_t SavedRows = 50;
constexpr uint16_t SavedCells = ScreenColumns * SavedRows;
// What a saved screen holds past the screen it was taken from: the blank
// a mode set leaves.
constexpr uint16_t BlankCell = 0x0720;
