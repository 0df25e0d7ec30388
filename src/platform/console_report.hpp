// What the program tells whoever runs it about its console, read only:
// the output window and the console attribute. The console brings it up
// to date each time the program is about to wait for a key and when the
// program ends, the moments a front end or a test harness looks, so they
// read this and not the console's own variables, which are free to change.
#pragma once

#include <cstdint>

// Exit code of the break key.
constexpr uint8_t ExitBreak = 255;

struct ConsoleReport {
  char Signature[4]; // "DPcr"
  // The console window: 0-based absolute corners, inclusive.
  uint8_t WindowMinX, WindowMinY, WindowMaxX, WindowMaxY;
  uint8_t Attr; // the attribute the console blanks with
};

// The report. On DOS a harness that sees only the program's memory finds
// it as the symbol ConsoleReportRecord of the program's link; the symbol's
// name and this layout are part of the interface.
const ConsoleReport &ConsoleReported();
