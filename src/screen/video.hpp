// Direct access to text-mode video memory: the adapter class, retrace-paced
// cell copies, the cursor shape and the whole-screen save.
#pragma once

#include <cstdint>

constexpr uint16_t SavedCells = 2000; // the first 25 rows of 80 columns

// 0 = monochrome adapter (mode 7), 1 = colour adapter.
extern uint8_t VideoKind;
// B000h for monochrome, B800h for colour.
extern uint16_t VideoSeg;

void DetectVideo();
void HideCursor();
// The standard underline cursor of the adapter class.
void RestoreCursor();

// Cells to video memory at byte offset destination. On a colour adapter
// each cell is stored inside one retrace interval with interrupts off; on
// a monochrome adapter it is one block move. Cells that would fall past
// the end of the adapter's video memory are not written.
void PutCells(const uint16_t *source, uint16_t destination, uint16_t count);
// Cells from video memory at byte offset source, paced the same way.
void GetCells(uint16_t source, uint16_t *destination, uint16_t count);

void SaveScreen(uint16_t *buffer);
void RestoreScreen(const uint16_t *buffer);
