/*
 * Works out which adapter to emulate and whether to add /50, from the adapter asked for, the
 * --rows value, the program's words and the terminal's height. TerminalLines gives 0 when the
 * height cannot be read, and with no --rows that keeps the 25-row screen.
 */
#include "host/command_line/screen_rows.hpp"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace host {
namespace {

// The program reads its command line as words between blanks and tabs.
bool HasFontWord(const std::vector<std::string> &words) {
  // One argument may hold blanks, so "x /50" counts as containing the switch; "/500" does not, as
  // the whole word must match.
  for (const std::string &w : words) {
    std::size_t at = 0;
    while (at < w.size()) {
      std::size_t start = w.find_first_not_of(" \t", at);
      if (start == std::string::npos) break;
      std::size_t end = w.find_first_of(" \t", start);
      if (end == std::string::npos) end = w.size();
      if (w.compare(start, end - start, "/50") == 0) return true;
      at = end;
    }
  }
  return false;
}

bool HasFont(emu::Adapter a) {
  return a == emu::Adapter::Ega || a == emu::Adapter::Vga;
}

} // namespace

Outcome<ScreenRows> ChooseRows(emu::Adapter adapter, std::optional<int> rows,
                               const std::vector<std::string> &words,
                               int terminalLines) {
  const bool fontWord = HasFontWord(words);
  const ScreenRows asIs{adapter, false};
  if (!rows) {
    if (fontWord || !HasFont(adapter)) return asIs; // as the program does
    // With 60 lines a VGA gets 50 rows and an EGA 43; with 45 lines both get 43.
    if (adapter == emu::Adapter::Vga && terminalLines >= 50)
      rows = 50;
    else if (terminalLines >= 43)
      rows = 43;
    else
      return asIs;
  }
  if (*rows == 25) {
    if (!fontWord) return asIs;
    return Fail("--rows 25: the word /50 asks for 43 or 50 rows");
  }
  if (!HasFont(adapter))
    return Fail("--rows " + std::to_string(*rows) +
                ": an MDA or a CGA has 25 rows only");
  if (*rows == 50 && adapter == emu::Adapter::Ega)
    return Fail("--rows 50: an EGA has 25 or 43 rows");
  return ScreenRows{*rows == 43 ? emu::Adapter::Ega : adapter, !fontWord};
}

int TerminalLines() {
  // /dev/tty reaches the terminal even when the standard streams are redirected.
  int fd = open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return 0;
  winsize size{};
  int lines = ioctl(fd, TIOCGWINSZ, &size) == 0 ? size.ws_row : 0;
  close(fd);
  return lines;
}

} // namespace host
