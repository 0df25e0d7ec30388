// Direct access to text-mode video memory: the adapter class, retrace-paced
// cell copies, the cursor shape and the whole-screen save.
#pragma once

#include <cstdint>

#include "platform/screen_size.hpp"

enum class VideoAdapter : uint8_t {
  Monochrome, // mode 7, video memory at B000h, no retrace to wait for
  Colour,     // CGA, EGA, VGA: B800h, every cell inside a retrace
};
extern VideoAdapter VideoKind;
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

// Every cell of the screen as it stands (rows x columns, row after row in
// the mode's own width), as far as buffer holds them (SavedCells), into
// buffer; the rest of the buffer becomes blanks.
void SaveScreen(uint16_t *buffer);
// The buffer onto every cell of the screen as it stands, so that nothing
// drawn before is left on any row, whatever the rows of the saved screen;
// the cells of a screen bigger than the buffer get blanks past it.
void RestoreScreen(const uint16_t *buffer);
