#include "machine/dos/caller_display.hpp"

#include "machine/dos/dos_memory.hpp"
#include "machine/dos/interrupts.hpp"
#include "machine/machine.hpp"

using dos::FarPeekByte;
using dos::FarPeekWord;
using dos::Video;

namespace {

constexpr uint16_t Bda = dos::BiosDataSeg;

struct Display {
  uint8_t Mode;      // 0040:0049
  uint16_t Vesa;     // 4F03h's mode when it is a VESA one (100h and up), else 0
  uint8_t Columns;   // 0040:004A
  uint8_t Rows;      // 0040:0084 + 1, 25 where the BIOS does not keep it
  uint8_t Height;    // 0040:0085, character height (VGA only, else 0)
  uint8_t ScanLines; // 12h/30h's AL: 0 200, 1 350, 2 400 (VGA only)
  uint16_t Shape;    // 0040:0060
  uint8_t Column, Row;
};

Display Caller;
bool Vga;
uint16_t ScreenSeg; // the caller's cells, saved in a block of their own

bool HasVga() {
  return (Video(0x1A00).ax & 0xFF) == 0x1A;
}

uint16_t VesaMode() {
  dos::Regs r = Video(0x4F03);
  if ((r.ax & 0xFFFF) != 0x004F) return 0;
  uint16_t mode = static_cast<uint16_t>(r.bx & 0x3FFF);
  return mode >= 0x100 ? mode : 0;
}

Display Current() {
  Display d{};
  d.Mode = FarPeekByte(Bda, 0x49);
  d.Vesa = VesaMode();
  d.Columns = FarPeekByte(Bda, 0x4A);
  uint8_t last = FarPeekByte(Bda, 0x84);
  d.Rows = last < 24 || last > 59 ? 25 : static_cast<uint8_t>(last + 1);
  if (Vga) {
    d.Height = FarPeekByte(Bda, 0x85);
    uint8_t flags = FarPeekByte(Bda, 0x89);
    d.ScanLines = flags & 0x10 ? 2 : flags & 0x80 ? 0 : 1;
  }
  d.Shape = FarPeekWord(Bda, 0x60);
  d.Column = FarPeekByte(Bda, 0x50);
  d.Row = FarPeekByte(Bda, 0x51);
  return d;
}

bool Standard(const Display &d) {
  return d.Vesa == 0 && (d.Mode <= 3 || d.Mode == 7);
}

bool Same(const Display &a, const Display &b) {
  return a.Mode == b.Mode && a.Vesa == b.Vesa && a.Columns == b.Columns &&
         a.Rows == b.Rows && a.Height == b.Height;
}

uint16_t VideoSeg(const Display &d) {
  return d.Mode == 7 ? 0xB000 : 0xB800;
}

uint16_t ScreenBytes(const Display &d) {
  uint32_t bytes = static_cast<uint32_t>(d.Columns) * d.Rows * 2u;
  return bytes > 0x8000 ? 0x8000 : static_cast<uint16_t>(bytes);
}

uint16_t Paragraphs(uint16_t bytes) {
  return static_cast<uint16_t>((bytes + 15u) / 16u);
}

// Far to far, through a near buffer.
void Copy(uint16_t toSeg, uint16_t fromSeg, uint16_t bytes) {
  uint8_t buffer[256];
  for (uint16_t at = 0; at < bytes; at = static_cast<uint16_t>(at + 256)) {
    uint16_t n = bytes - at < 256 ? static_cast<uint16_t>(bytes - at) : 256;
    dos::FarRead(fromSeg, at, buffer, n);
    dos::FarWrite(toSeg, at, buffer, n);
  }
}

// The mode, then for a VGA text mode its scan lines and ROM font: the
// scan lines are chosen before the mode set, the font after it.
void SetDisplay(const Display &d) {
  if (d.Vesa) {
    Video(0x4F02, d.Vesa);
    return;
  }
  bool fonted = Vga && Standard(d) && d.Mode != 7;
  if (fonted) Video(static_cast<uint16_t>(0x1200 | d.ScanLines), 0x30);
  Video(d.Mode);
  if (!fonted) return;
  uint8_t load = d.Height == 8 ? 0x12 : d.Height == 14 ? 0x11 : 0x14;
  if (d.Height == 16 && d.ScanLines == 2) return; // the mode's own font
  Video(static_cast<uint16_t>(0x1100 | load), 0);
}

// A display whose cells the program will not give back itself: a mode it
// does not run in, or more rows than 25 in characters other than the 8x8
// font's (the program then runs, and restores, 25 rows).
bool KeepsCellsItself(const Display &d) {
  return Standard(d) && (d.Rows <= 25 || d.Height == 8 || !Vga);
}

} // namespace

extern "C" void SaveCallerDisplay() {
  Vga = HasVga();
  Caller = Current();
  if (KeepsCellsItself(Caller)) return;
  uint16_t bytes = ScreenBytes(Caller);
  ScreenSeg = dos::DosAllocate(Paragraphs(bytes));
  if (ScreenSeg) Copy(ScreenSeg, VideoSeg(Caller), bytes);
}

extern "C" void RestoreCallerDisplay(uint8_t code) {
  Display now = Current();
  bool saved = ScreenSeg != 0;
  if (!Same(now, Caller)) {
    // Without cells saved at start, the ones the program put back are kept
    // while the mode is set again.
    uint16_t bytes = ScreenBytes(saved ? Caller : now);
    uint16_t kept = saved ? ScreenSeg : dos::DosAllocate(Paragraphs(bytes));
    if (!saved && kept) Copy(kept, VideoSeg(now), bytes);
    SetDisplay(Caller);
    uint16_t room = ScreenBytes(Current());
    if (kept) Copy(VideoSeg(Caller), kept, bytes < room ? bytes : room);
    if (!saved && kept) dos::DosFree(kept);
    // The caller's cursor shape (one for its font); the position where the
    // program left it, or the caller's on its screen as saved.
    const Display &cursor = saved ? Caller : now;
    Video(0x0100, 0, Caller.Shape);
    Video(0x0200, 0, 0, static_cast<uint16_t>(cursor.Row << 8 | cursor.Column));
    if (saved && code == 0xFF)
      for (const char *echo = "^C\r\n"; *echo; ++echo)
        Video(static_cast<uint16_t>(0x0E00 | static_cast<uint8_t>(*echo)));
  }
  if (saved) dos::DosFree(ScreenSeg);
  ScreenSeg = 0;
}
