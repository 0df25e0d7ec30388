// The display adapter of the emulated PC: its video memory, what its BIOS
// keeps about mode, rows, cursor and cursor shape, and its status register.
//
// Only display page 0 exists. Text cells are stored as the adapter does,
// character byte then attribute byte, row after row at the mode's width.
// Modes 2 and 3 have the text size the card was built with (80x25, or an
// SVGA card's wider and taller text).
#pragma once

#include <cstdint>
#include <vector>

#include "machine/emulated/pc/pc.hpp"

namespace emu {

class VideoCard {
public:
  // text: the size of modes 2 and 3, one HasTextSize allows.
  VideoCard(Adapter kind, bool record, TextSize text = PcText);

  Adapter Kind() const { return kind_; }
  uint16_t Segment() const { return kind_ == Adapter::Mda ? 0xB000 : 0xB800; }
  bool HasMode(uint8_t mode) const;

  // BIOS 00h: ignored for a mode the adapter lacks. Clears video memory,
  // homes the cursor, drops the 8x8 font and sets the standard shape.
  void SetMode(uint8_t mode);
  // BIOS 1112h: 43 rows on an EGA, 50 on a VGA, in text modes only.
  void LoadFont8x8();

  uint8_t Mode() const { return mode_; }
  bool TextMode() const;
  uint8_t Columns() const;
  uint8_t Rows() const { return rows_; }
  // What 0040:0084 + 1 tells: older adapters leave the byte 0, which
  // readers take as 25 rows.
  uint8_t BiosRows() const;
  bool Font8x8() const { return font8x8_; }
  // Scan lines a character, as 0040:0085 tells: 8 with the 8x8 font (and
  // on a CGA), else 14 (MDA, EGA) or 16 (VGA).
  uint8_t CharHeight() const;

  uint8_t CursorColumn() const { return cursorColumn_; }
  uint8_t CursorRow() const { return cursorRow_; }
  void SetCursor(uint8_t column, uint8_t row);
  uint8_t ShapeStart() const { return shapeStart_; }
  uint8_t ShapeEnd() const { return shapeEnd_; }
  void SetShape(uint8_t start, uint8_t end);

  uint16_t Cell(int column, int row) const;
  void SetCell(int column, int row, uint16_t cell);

  // BIOS 06h, 08h, 0Eh.
  void ScrollUp(uint8_t lines, uint8_t attr, uint8_t left, uint8_t top,
                uint8_t right, uint8_t bottom);
  uint16_t CellUnderCursor() const;
  void Teletype(uint8_t ch);

  // Port 3DAh. Every read is one step of time: bit 0 (display enable off,
  // horizontal retrace) is set on 2 reads of every 5, bit 3 (vertical
  // retrace) on 3 reads of every 89. The MDA answers FFh.
  uint8_t ReadStatus();
  // For screens no one sees (a front end's long move): the status port
  // answers in turn "not in retrace" and "in retrace", so each wait of the
  // program for the one or the other ends at its first read. Video memory
  // is written as ever.
  void SetHurry(bool hurry) { hurry_ = hurry; }

  // Direct access by the program at seg:offset; a segment that is not this
  // adapter's, or an offset beyond its memory, reaches nothing (reads give
  // FFFFh), as on a bus with no memory there.
  void Poke(uint16_t seg, uint16_t offset, uint16_t cell, bool interruptsOff);
  uint16_t Peek(uint16_t seg, uint16_t offset, bool interruptsOff);
  void BlockWrite(uint16_t seg, uint16_t offset, const uint16_t *cells,
                  uint16_t count, bool interruptsOff);
  void BlockRead(uint16_t seg, uint16_t offset, uint16_t *cells, uint16_t count,
                 bool interruptsOff);

  const std::vector<uint8_t> &Memory() const { return memory_; }
  std::vector<VideoWrite> Writes;
  std::vector<VideoWrite> Reads;
  uint64_t Generation() const { return generation_; }

private:
  bool Reachable(uint16_t seg, uint32_t offset, uint32_t bytes) const;
  uint16_t Word(uint32_t offset) const;
  void SetWord(uint32_t offset, uint16_t cell);
  VideoWrite Record(uint16_t offset, bool interruptsOff, bool block,
                    uint16_t cells, bool &freshFlag);
  void NewLine();

  Adapter kind_;
  bool record_;
  TextSize text_;
  std::vector<uint8_t> memory_;
  uint8_t mode_ = 3;
  uint8_t rows_ = 25;
  bool font8x8_ = false;
  uint8_t cursorColumn_ = 0;
  uint8_t cursorRow_ = 0;
  uint8_t shapeStart_ = 6;
  uint8_t shapeEnd_ = 7;
  bool hurry_ = false;
  uint8_t horizontalPhase_ = 0; // reads of the status port, modulo 5
  uint8_t verticalPhase_ = 0;   // and modulo 89
  uint32_t statusPollsInARow_ = 0;
  uint8_t lastStatus_ = 0;
  bool clearSinceWrite_ = false;
  bool clearSinceRead_ = false;
  uint64_t generation_ = 0;
};

} // namespace emu
