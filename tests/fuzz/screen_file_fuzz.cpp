// Fuzz target: the screen-file reader. Any text is either refused with a
// ScreenFileError or read into a screen that writes back to the same
// screen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "machine/emulated/formats/screen_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  emu::ScreenFile screen;
  try {
    screen = emu::ParseScreen(text);
  } catch (const emu::ScreenFileError &) {
    return 0;
  }
  if (screen.Cells.size() !=
      static_cast<std::size_t>(screen.Rows) * screen.Columns)
    std::abort();
  // What the writer makes of a screen, the reader reads back unchanged.
  emu::ScreenFile again;
  try {
    again = emu::ParseScreen(emu::FormatScreen(screen));
  } catch (const emu::ScreenFileError &) {
    std::abort();
  }
  if (!(again == screen)) std::abort();
  return 0;
}
