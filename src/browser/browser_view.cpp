#include "browser/browser_view.hpp"

#include "browser/layout.hpp"
#include "platform/console.hpp"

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

uint8_t SelectedRow() {
  return CursorY();
}
