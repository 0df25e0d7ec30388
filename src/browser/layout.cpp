#include "browser/layout.hpp"

#include "platform/console.hpp"
#include "screen/draw.hpp"
#include "state/colours.hpp"
#include "tree/line_builder.hpp"
#include "view/program_view.hpp"

uint8_t ViewLeft, ViewTop, ViewRight, ViewBottom;

namespace {

constexpr char Shadow = '\xB0';

bool AtWidest;

// The key help: arrows 18h and 19h, and the Enter glyph C4h D9h.
const char KeyHelp[] = " Navigate tree using Home, \x18 & \x19 and select with "
                       "<\xC4\xD9 Esc=Abort F10=Drives ";

} // namespace

// The view rectangle is 1-based and its first line carries no row: page
// row r stands on 1-based screen row ViewTop + r.
uint8_t PageRows() {
  return static_cast<uint8_t>(ViewBottom - ViewTop - 1);
}

uint8_t PageTop() {
  return ViewTop; // 0-based row of 1-based ViewTop + 1
}

uint8_t PageLeft() {
  return static_cast<uint8_t>(ViewLeft - 1);
}

uint8_t PageRight() {
  return static_cast<uint8_t>(ViewRight - 1);
}

void ComputeView() {
  // Width: (WindowMaxX / 100) x (MaxLineLen + 9), truncated, and the same
  // scale once more for the half width; exact in integers.
  unsigned width = WindowMaxX * (MaxLineLen + 9u) / 100u;
  unsigned half = WindowMaxX * width / 100u;
  // A tree too deep for the screen (14 levels and more on 80 columns)
  // keeps its frame on the screen; its rows are then fitted into the view
  // (see DrawRow).
  unsigned widest = WindowMaxX / 2u - 2u;
  AtWidest = half > widest;
  if (AtWidest) half = widest;

  // Height: one row per node plus one, at most WindowMaxY - 13. The real
  // count is used, not the wrapping LineNo of the tail.
  unsigned rows = NodeCount + 1u;
  unsigned tallest = WindowMaxY - 13u;
  if (rows > tallest) rows = tallest;
  unsigned halfHeight = (rows + 1u) / 2u;

  ViewLeft = static_cast<uint8_t>(WindowMaxX / 2u - half);
  ViewRight = static_cast<uint8_t>(WindowMaxX / 2u + half);
  ViewTop = static_cast<uint8_t>(WindowMaxY / 2u - halfHeight);
  ViewBottom = static_cast<uint8_t>(WindowMaxY / 2u + halfHeight);
}

uint8_t StripWidth() {
  return static_cast<uint8_t>(ModeColumns - 10);
}

uint8_t StripLeft() {
  return static_cast<uint8_t>(CentredColumn(StripWidth()) - 1);
}

bool ViewAtWidest() {
  return AtWidest;
}

void OpenBrowser() {
  MessageBox(static_cast<uint8_t>(WindowMaxY - 1), TextOf(KeyHelp), TextFg,
             TextBg);
  MessageBox(StripRow, Spaces(StripWidth()), TextFg, TextBg);
  ComputeView();
  DrawFrame(static_cast<uint8_t>(ViewLeft - 1),
            static_cast<uint8_t>(ViewTop - 1),
            static_cast<uint8_t>(ViewRight + 1),
            static_cast<uint8_t>(ViewBottom + 1), TextFg, TextBg);
  RepeatRight(ViewLeft, static_cast<uint8_t>(ViewBottom + 2),
              static_cast<uint8_t>(ViewRight - ViewLeft + 2), TextFg, TextBg,
              Shadow);
  RepeatDown(static_cast<uint8_t>(ViewRight + 2), ViewTop,
             static_cast<uint8_t>(ViewBottom - ViewTop + 3), TextFg, TextBg,
             Shadow);
  SetWindow(ViewLeft, ViewTop, ViewRight, ViewBottom);
}
