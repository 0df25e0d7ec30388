/*
 * Turns BIOS-style screen calls and direct memory accesses into changes to one byte array that
 * text cells, scrolling and teletype output share. Row and column counts come from the current
 * mode, so the mode decides where a cell lies. Status port reads leave behind their last value and
 * two flags, which the next direct access picks up when recording is on. A generation count rises
 * as the screen changes, so comparing two counts tells whether a redraw may be due.
 */
#include "machine/emulated/pc/video_card.hpp"

#include <algorithm>

namespace emu {

namespace {

constexpr uint16_t Blank = 0x0720;
constexpr uint32_t HangPolls = 1000000;

// The modes whose size the card was built with.
bool SizedMode(uint8_t mode) {
  return mode == 2 || mode == 3;
}

} // namespace

VideoCard::VideoCard(Adapter kind, bool record, TextSize text)
    : kind_(kind), record_(record), text_(text),
      memory_(VideoMemoryBytes(kind)) {
  // An MDA has no mode 3: SetMode would return early and leave the memory without its blanks, so
  // each kind starts in a mode HasMode accepts.
  SetMode(kind == Adapter::Mda ? 7 : 3);
}

bool VideoCard::HasMode(uint8_t mode) const {
  switch (kind_) {
  case Adapter::Mda:
    return mode == 7;
  case Adapter::Cga:
    return mode <= 6;
  case Adapter::Ega:
    return mode <= 6 || (mode >= 0x0D && mode <= 0x10);
  case Adapter::Vga:
    return mode <= 6 || (mode >= 0x0D && mode <= 0x13);
  }
  return false;
}

bool VideoCard::TextMode() const {
  return mode_ <= 3 || mode_ == 7;
}

uint8_t VideoCard::Columns() const {
  switch (mode_) {
  case 0:
  case 1:
  case 4:
  case 5:
  case 0x0D:
  case 0x13:
    return 40;
  case 2:
  case 3:
    return text_.Columns;
  default:
    return 80;
  }
}

uint8_t VideoCard::BiosRows() const {
  if (kind_ == Adapter::Mda || kind_ == Adapter::Cga) return 25;
  return rows_;
}

uint8_t VideoCard::CharHeight() const {
  if (font8x8_ || kind_ == Adapter::Cga) return 8;
  return kind_ == Adapter::Vga ? 16 : 14;
}

void VideoCard::SetMode(uint8_t mode) {
  if (!HasMode(mode)) return;
  mode_ = mode;
  font8x8_ = false;
  rows_ = (mode == 0x11 || mode == 0x12) ? 30 : 25;
  if (SizedMode(mode)) rows_ = text_.Rows;
  uint16_t fill = TextMode() ? Blank : 0;
  for (std::size_t i = 0; i + 1 < memory_.size(); i += 2)
    SetWord(static_cast<uint32_t>(i), fill);
  cursorColumn_ = 0;
  cursorRow_ = 0;
  if (mode == 7)
    SetShape(0x0B, 0x0C);
  else
    SetShape(0x06, 0x07);
  ++generation_;
}

void VideoCard::LoadFont8x8() {
  if ((kind_ != Adapter::Ega && kind_ != Adapter::Vga) || !TextMode()) return;
  font8x8_ = true;
  rows_ = kind_ == Adapter::Ega ? 43 : 50;
  ++generation_;
}

void VideoCard::SetCursor(uint8_t column, uint8_t row) {
  cursorColumn_ = column;
  cursorRow_ = row;
  ++generation_;
}

void VideoCard::SetShape(uint8_t start, uint8_t end) {
  shapeStart_ = start;
  shapeEnd_ = end;
  ++generation_;
}

uint16_t VideoCard::Word(uint32_t offset) const {
  return static_cast<uint16_t>(memory_[offset] | memory_[offset + 1] << 8);
}

void VideoCard::SetWord(uint32_t offset, uint16_t cell) {
  memory_[offset] = static_cast<uint8_t>(cell);
  memory_[offset + 1] = static_cast<uint8_t>(cell >> 8);
}

uint16_t VideoCard::Cell(int column, int row) const {
  uint32_t offset = static_cast<uint32_t>(row * Columns() + column) * 2;
  // A negative column can still give an offset inside memory: column -1 of row 1 at 80 columns is
  // word 79, the end of row 0. Hence the sign tests beside the one on the offset.
  if (column < 0 || row < 0 || offset + 2 > memory_.size()) return 0xFFFF;
  return Word(offset);
}

void VideoCard::SetCell(int column, int row, uint16_t cell) {
  uint32_t offset = static_cast<uint32_t>(row * Columns() + column) * 2;
  if (column < 0 || row < 0 || offset + 2 > memory_.size()) return;
  SetWord(offset, cell);
  ++generation_;
}

void VideoCard::ScrollUp(uint8_t lines, uint8_t attr, uint8_t left, uint8_t top,
                         uint8_t right, uint8_t bottom) {
  right = std::min<uint8_t>(right, Columns() - 1);
  bottom = std::min<uint8_t>(bottom, rows_ - 1);
  if (left > right || top > bottom) return;
  int height = bottom - top + 1;
  // Zero lines means the whole window, and a larger count is cut to its height; every row then
  // takes the blank.
  if (lines == 0 || lines > height) lines = static_cast<uint8_t>(height);
  uint16_t blank = static_cast<uint16_t>(attr << 8 | ' ');
  // Going from top to bottom reads each source row before it is overwritten. Scrolling rows 0 to
  // 24 by 1 copies row 1 to row 0 and so on; row 24 has no source, as 25 > 24, and becomes blank.
  for (int row = top; row <= bottom; ++row)
    for (int column = left; column <= right; ++column)
      SetCell(column, row,
              row + lines <= bottom ? Cell(column, row + lines) : blank);
  ++generation_;
}

uint16_t VideoCard::CellUnderCursor() const {
  return Cell(cursorColumn_, cursorRow_);
}

// A line feed on the last row scrolls the whole screen up; the new bottom
// line takes the attribute of the cell under the cursor, as the BIOS does.
void VideoCard::NewLine() {
  if (cursorRow_ + 1 < rows_) {
    ++cursorRow_;
    return;
  }
  // Read before ScrollUp blanks this row. After a wrap in Teletype the column is already 0, so the
  // attribute comes from the row's first cell.
  uint8_t attr = static_cast<uint8_t>(CellUnderCursor() >> 8);
  ScrollUp(1, attr, 0, 0, Columns() - 1, rows_ - 1);
}

void VideoCard::Teletype(uint8_t ch) {
  switch (ch) {
  case '\r':
    cursorColumn_ = 0;
    break;
  case '\n':
    NewLine();
    break;
  case '\b':
    if (cursorColumn_ > 0) --cursorColumn_;
    break;
  case 0x07: // the bell sounds; nothing to show
    break;
  default: {
    uint16_t old = CellUnderCursor();
    SetCell(cursorColumn_, cursorRow_,
            static_cast<uint16_t>((old & 0xFF00) | ch));
    if (++cursorColumn_ >= Columns()) {
      cursorColumn_ = 0;
      NewLine();
    }
  }
  }
  ++generation_;
}

uint8_t VideoCard::ReadStatus() {
  // Record resets this count, so a wait loop that never ends throws at read 1,000,001 instead of
  // hanging.
  if (++statusPollsInARow_ > HangPolls)
    throw MachineHang{"the status port was read a million times in a row "
                      "without a video access"};
  if (kind_ == Adapter::Mda) return lastStatus_ = 0xFF;
  // The read's place in each cycle, kept as counters: the program reads
  // the port a few times for every cell it writes.
  uint8_t value = 0;
  if (hurry_) {
    value = (lastStatus_ & 0x01) ? 0x00 : 0x01;
  } else {
    // On a fresh card the first six reads give 08h, 08h, 08h, 01h, 01h, 00h. As 5 and 89 share no
    // factor, the two cycles drift against each other and repeat together only after 445 reads.
    if (horizontalPhase_ >= 3) value |= 0x01;
    if (verticalPhase_ < 3) value |= 0x08;
    if (++horizontalPhase_ == 5) horizontalPhase_ = 0;
    if (++verticalPhase_ == 89) verticalPhase_ = 0;
  }
  if (!(value & 0x01)) {
    // One read with bit 0 clear opens an interval for the next write and, separately, for the next
    // read; bit 3 plays no part.
    clearSinceWrite_ = true;
    clearSinceRead_ = true;
  }
  return lastStatus_ = value;
}

bool VideoCard::Reachable(uint16_t seg, uint32_t offset, uint32_t bytes) const {
  return seg == Segment() && offset + bytes <= memory_.size();
}

VideoWrite VideoCard::Record(uint16_t offset, bool interruptsOff, bool block,
                             uint16_t cells, bool &freshFlag) {
  statusPollsInARow_ = 0;
  if (!record_) {
    freshFlag = false;
    return {};
  }
  VideoWrite access;
  access.Offset = offset;
  access.InterruptsOff = interruptsOff;
  // An MDA's FFh has both retrace bits set, so the kind is tested to keep its accesses from
  // counting as in retrace.
  access.InRetrace = (lastStatus_ & 0x09) != 0 && kind_ != Adapter::Mda;
  access.FreshInterval = freshFlag;
  access.Block = block;
  access.Cells = cells;
  access.LastStatus = lastStatus_;
  // The flag is the caller's, one for writes and one for reads, and is used up here: a second
  // write without another clear status read is recorded as not fresh.
  freshFlag = false;
  return access;
}

void VideoCard::Poke(uint16_t seg, uint16_t offset, uint16_t cell,
                     bool interruptsOff) {
  auto access = Record(offset, interruptsOff, false, 1, clearSinceWrite_);
  if (record_) Writes.push_back(access);
  if (!Reachable(seg, offset, 2)) return;
  SetWord(offset, cell);
  ++generation_;
}

uint16_t VideoCard::Peek(uint16_t seg, uint16_t offset, bool interruptsOff) {
  auto access = Record(offset, interruptsOff, false, 1, clearSinceRead_);
  if (record_) Reads.push_back(access);
  return Reachable(seg, offset, 2) ? Word(offset) : 0xFFFF;
}

void VideoCard::BlockWrite(uint16_t seg, uint16_t offset, const uint16_t *cells,
                           uint16_t count, bool interruptsOff) {
  auto access = Record(offset, interruptsOff, true, count, clearSinceWrite_);
  if (record_) Writes.push_back(access);
  // Each cell is tested by itself, so a block that runs over the end stores the part that fits.
  // The sum is 32 bits wide and does not wrap at 64 KB.
  for (uint32_t i = 0; i < count; ++i)
    if (Reachable(seg, offset + 2 * i, 2)) SetWord(offset + 2 * i, cells[i]);
  ++generation_;
}

void VideoCard::BlockRead(uint16_t seg, uint16_t offset, uint16_t *cells,
                          uint16_t count, bool interruptsOff) {
  auto access = Record(offset, interruptsOff, true, count, clearSinceRead_);
  if (record_) Reads.push_back(access);
  for (uint32_t i = 0; i < count; ++i)
    cells[i] =
        Reachable(seg, offset + 2 * i, 2) ? Word(offset + 2 * i) : 0xFFFF;
}

} // namespace emu
