/*
 * Keeps a text window, a blanking attribute and a key reader on top of the machine's BIOS calls.
 * InitConsole comes first, since it reads the mode, screen size and start attribute that later
 * calls rely on; SetTextMode reads the first two again. The globals hold this state, and Report
 * copies the window and attribute into the record before the keyboard is asked and before the
 * process ends.
 */
#include "platform/console.hpp"

#include "machine/machine.hpp"
#include "platform/console_report.hpp"

uint16_t ConsoleMode;
uint8_t ConsoleAttr;
uint8_t StartAttr;
uint8_t WindowMinX, WindowMinY, WindowMaxX, WindowMaxY;
uint8_t ModeColumns;
// Outside the unnamed namespace: its symbol is how a harness on DOS finds
// it.
ConsoleReport ConsoleReportRecord = {{'D', 'P', 'c', 'r'}, 0, 0, 0, 0, 0};

namespace {

// The scan code of an extended key whose 0 ReadKey has already returned.
bool ScanPending;
uint8_t PendingScan;
BreakHandler OnBreak;

void WholeScreenWindow() {
  ModeColumns = BiosGetColumns();
  WindowMinX = 0;
  WindowMinY = 0;
  WindowMaxX = static_cast<uint8_t>(ModeColumns - 1);
  WindowMaxY = static_cast<uint8_t>(BiosGetRows() - 1);
}

void ReadModeState() {
  uint8_t mode = BiosGetMode();
  ConsoleMode = mode;
  // More rows in 8-line characters: the 8x8 font (a mode of more rows
  // with characters of its own height, as an SVGA card's, is just its
  // mode).
  if (BiosGetRows() > 25 && BiosGetCharHeight() == 8)
    ConsoleMode = static_cast<uint16_t>(ConsoleMode + 256);
  WholeScreenWindow();
}

void Report() {
  ConsoleReportRecord.WindowMinX = WindowMinX;
  ConsoleReportRecord.WindowMinY = WindowMinY;
  ConsoleReportRecord.WindowMaxX = WindowMaxX;
  ConsoleReportRecord.WindowMaxY = WindowMaxY;
  ConsoleReportRecord.Attr = ConsoleAttr;
}

bool IsTextMode(uint8_t mode) {
  return mode <= 3 || mode == 7;
}

} // namespace

void InitConsole() {
  ScanPending = false;
  PendingScan = 0;
  if (!IsTextMode(BiosGetMode())) BiosSetMode(3);
  ReadModeState();
  // The cell is sure to hold text only after the mode switch above. A cell 9F41h gives 9Fh, and
  // 1Fh without the blink bit.
  StartAttr = static_cast<uint8_t>((BiosReadCell() >> 8) & 0x7F);
  ConsoleAttr = StartAttr;
}

void SetTextMode(uint16_t mode) {
  uint8_t bios = static_cast<uint8_t>(mode & 0xFF);
  if (!IsTextMode(bios)) bios = 3;
  BiosSetMode(bios);
  if (mode & 0x100) BiosLoadFont8x8();
  // The state is read back, not taken from the argument: where the font does not load and the rows
  // stay at 25, 0103h ends as ConsoleMode 3.
  ReadModeState();
  ConsoleAttr = StartAttr;
}

void SetWindow(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom) {
  // A zero corner would wrap to 255 below; 1, 1, 80, 25 becomes 0, 0, 79, 24.
  if (left > right || top > bottom || left == 0 || top == 0) return;
  if (right > BiosGetColumns() || bottom > BiosGetRows()) return;
  WindowMinX = static_cast<uint8_t>(left - 1);
  WindowMinY = static_cast<uint8_t>(top - 1);
  WindowMaxX = static_cast<uint8_t>(right - 1);
  WindowMaxY = static_cast<uint8_t>(bottom - 1);
  BiosSetCursorPos(WindowMinX, WindowMinY);
}

void SetConsoleAttr(uint8_t attr) {
  ConsoleAttr = attr;
}

void ClearWindow() {
  BiosScrollUp(0, ConsoleAttr, WindowMinX, WindowMinY, WindowMaxX, WindowMaxY);
  BiosSetCursorPos(WindowMinX, WindowMinY);
}

void MoveCursor(uint8_t x, uint8_t y) {
  if (x == 0 || y == 0) return;
  // Wider than a byte, so that x = 255 in a window starting at column 79 gives 333 and is refused;
  // in a byte it would wrap to 77.
  unsigned column = WindowMinX + x - 1u;
  unsigned row = WindowMinY + y - 1u;
  if (column > WindowMaxX || row > WindowMaxY) return;
  BiosSetCursorPos(static_cast<uint8_t>(column), static_cast<uint8_t>(row));
}

uint8_t CursorX() {
  return static_cast<uint8_t>(BiosGetCursorColumn() - WindowMinX + 1);
}

uint8_t CursorY() {
  return static_cast<uint8_t>(BiosGetCursorRow() - WindowMinY + 1);
}

uint8_t ReadKey() {
  if (ScanPending) {
    ScanPending = false;
    return PendingScan;
  }
  Report();
  uint16_t word = BiosReadKey();
  if (word == 0) {
    BiosFlushKeys();
    if (OnBreak) OnBreak();
    EndProgram(ExitBreak);
  }
  uint8_t ch = static_cast<uint8_t>(word & 0xFF);
  uint8_t scan = static_cast<uint8_t>(word >> 8);
  // Enhanced keyboards mark the grey cursor keys with E0h.
  if (ch == 0 || (ch == 0xE0 && scan != 0)) {
    // 4800h and 48E0h both return 0 now and 48h on the next call, while 00E0h, with no scan code,
    // passes as the character E0h.
    ScanPending = true;
    PendingScan = scan;
    return 0;
  }
  return ch;
}

void SetBreakHandler(BreakHandler handler) {
  OnBreak = handler;
}

bool KeyWaiting() {
  if (ScanPending) return true;
  Report();
  return BiosKeyWaiting();
}

void EndProgram(uint8_t code) {
  Report();
  DosExit(code);
}

const ConsoleReport &ConsoleReported() {
  return ConsoleReportRecord;
}
