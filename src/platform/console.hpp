// The text console: mode, output window, cursor, blanking and the
// keyboard, over the BIOS calls of the machine.
//
// Coordinates: the window corners are kept 0-based and absolute, as the
// BIOS counts; the cursor operations are 1-based and window-relative.
#pragma once

#include <cstdint>

#include "platform/bounded_string.hpp"
#include "platform/console_report.hpp" // ExitBreak

// BIOS mode in the low byte, 256 added when the screen has more than 25
// rows in the 8x8 font.
extern uint16_t ConsoleMode;
// The attribute ClearWindow blanks with (set through SetConsoleAttr).
extern uint8_t ConsoleAttr;
// The attribute found under the cursor at start, blink bit removed.
extern uint8_t StartAttr;
// The console window, 0-based absolute corners (inclusive).
extern uint8_t WindowMinX, WindowMinY, WindowMaxX, WindowMaxY;
// The columns of the text mode found at start or set since: the width of
// a row in video memory, and what texts are centred on.
extern uint8_t ModeColumns;

// Takes the console as the caller left it: a start in a mode other than 0
// to 3 or 7 is switched to mode 3; the window is the whole screen.
void InitConsole();

// Sets the BIOS mode in the low byte (4 and above, other than 7, become 3),
// with 256 added loads the 8x8 font; the window becomes the whole screen
// and ConsoleAttr the start attribute.
void SetTextMode(uint16_t mode);

// 1-based absolute corners; ignored unless they describe a rectangle on
// the screen. The cursor goes to the window's first cell.
void SetWindow(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom);

// The attribute to blank with from now on.
void SetConsoleAttr(uint8_t attr);

// Blanks the window in ConsoleAttr; the cursor goes to its first cell.
void ClearWindow();

// Window-relative, 1-based; a target outside the window is ignored.
void MoveCursor(uint8_t x, uint8_t y);
uint8_t CursorX();
uint8_t CursorY();

// An ordinary key gives its character; an extended key gives 0, and the
// next call its scan code. The break key ends the program (see
// SetBreakHandler).
uint8_t ReadKey();
// Whether a key, or the scan code of an extended key, is waiting.
bool KeyWaiting();

// The blank-separated words of the command line, the first being 1.
uint8_t ArgCount();
Text255 ArgText(uint8_t i);

// What the break key does: a procedure that ends the process. The
// console empties the keyboard buffer, then calls it. Without one, or
// should it return, the process ends at once with ExitBreak.
using BreakHandler = void (*)();
void SetBreakHandler(BreakHandler handler);

// Ends the process with code, the console's report (console_report.hpp)
// up to date.
[[noreturn]] void EndProgram(uint8_t code);
