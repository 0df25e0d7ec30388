// BIOS video (int 10h), the status port, the interrupt flag and text-mode
// video memory on a real PC.
#include "machine/dos/interrupts.hpp"
#include "machine/machine.hpp"

using dos::Video;

namespace {

constexpr uint16_t RowsOffset = 0x84;   // rows - 1, EGA and later
constexpr uint16_t HeightOffset = 0x85; // scan lines a character, EGA on

} // namespace

uint8_t BiosGetMode() {
  // Bit 7 is masked off because EGA and later BIOSes report it set when the mode was set without
  // clearing the screen: 83h still reads as mode 3.
  return Video(0x0F00).ax & 0x7F;
}

uint8_t BiosGetColumns() {
  return (Video(0x0F00).ax >> 8) & 0xFF;
}

void BiosSetMode(uint8_t mode) {
  Video(mode);
}

void BiosLoadFont8x8() {
  // Besides loading the ROM font into block 0, this BIOS call recomputes the row count, so
  // BiosGetRows can change afterwards (400 scan lines / 8 = 50 rows).
  Video(0x1112, 0);
}

uint8_t BiosGetRows() {
  // CGA and MDA BIOSes do not keep this byte (it reads 0 or anything);
  // their screens have 25 rows.
  uint8_t last = dos::FarPeekByte(dos::BiosDataSeg, RowsOffset);
  // Accepts 25 to 60 rows: a stored 49 gives 50, while 0 falls back to 25.
  if (last < 24 || last > 59) return 25;
  return last + 1;
}

uint8_t BiosGetCharHeight() {
  return dos::FarPeekByte(dos::BiosDataSeg, HeightOffset);
}

void BiosSetCursorShape(uint8_t start, uint8_t end) {
  Video(0x0100, 0, static_cast<uint16_t>(start << 8 | end));
}

void BiosSetCursorPos(uint8_t column, uint8_t row) {
  Video(0x0200, 0, 0, static_cast<uint16_t>(row << 8 | column));
}

uint8_t BiosGetCursorColumn() {
  return Video(0x0300).dx & 0xFF;
}

uint8_t BiosGetCursorRow() {
  return (Video(0x0300).dx >> 8) & 0xFF;
}

uint16_t BiosGetCursorShape() {
  return Video(0x0300).cx & 0xFFFF;
}

void BiosScrollUp(uint8_t lines, uint8_t attr, uint8_t left, uint8_t top,
                  uint8_t right, uint8_t bottom) {
  // The corners are inclusive; attr fills the freed rows, and lines = 0 blanks the whole window.
  Video(static_cast<uint16_t>(0x0600 | lines), static_cast<uint16_t>(attr << 8),
        static_cast<uint16_t>(top << 8 | left),
        static_cast<uint16_t>(bottom << 8 | right));
}

uint16_t BiosReadCell() {
  // Reads at the cursor of page 0, so position it first; the character is in the low byte, the
  // attribute in the high byte.
  return Video(0x0800).ax & 0xFFFF;
}

void BiosTeletype(uint8_t ch) {
  Video(static_cast<uint16_t>(0x0E00 | ch));
}

uint8_t PortIn(uint16_t port) {
  uint8_t value;
  asm volatile("inb %w1, %0" : "=a"(value) : "Nd"(port));
  return value;
}

void DisableInterrupts() {
  asm volatile("cli" ::: "memory");
}

// Sets the flag unconditionally, so DisableInterrupts pairs do not nest.
void EnableInterrupts() {
  asm volatile("sti" ::: "memory");
}

void VideoPoke(uint16_t seg, uint16_t offset, uint16_t cell) {
  dos::FarPokeWord(seg, offset, cell);
}

uint16_t VideoPeek(uint16_t seg, uint16_t offset) {
  return dos::FarPeekWord(seg, offset);
}

void VideoBlockWrite(uint16_t seg, uint16_t offset, const uint16_t *cells,
                     uint16_t count) {
  // count is in cells of two bytes (80 x 25 = 2000 cells, 4000 bytes); above 32767 the byte count
  // would wrap.
  dos::FarWrite(seg, offset, cells, static_cast<uint16_t>(count * 2));
}

void VideoBlockRead(uint16_t seg, uint16_t offset, uint16_t *cells,
                    uint16_t count) {
  dos::FarRead(seg, offset, cells, static_cast<uint16_t>(count * 2));
}
