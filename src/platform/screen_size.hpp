// The text screen as the program lays it out. Every row is 80 cells wide
// in video memory as the program writes it; a start in a 40-column mode
// runs in the 80-column mode of its colour class.
#pragma once

#include <cstdint>

constexpr uint8_t ScreenColumns = 80;
constexpr uint8_t NarrowColumns = 40; // BIOS modes 0 and 1
// The caller's screen the program keeps: the first 25 rows.
constexpr uint8_t SavedRows = 25;
constexpr uint16_t SavedCells = ScreenColumns * SavedRows;
