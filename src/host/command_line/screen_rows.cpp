/*
 * Settles the adapter, the text size and the font word of a run from the options, the program's
 * words and the terminal's size. ChooseScreen is the entry: a size asked for by hand goes through
 * AsAsked, a known terminal on an EGA or a VGA gets a size fitted to it, and the rest falls to
 * ChooseRows, which keeps to the PC's own modes. ParseTextSize and TerminalSizeNow yield sizes of
 * the kinds it takes; nothing is kept between calls.
 */
#include "host/command_line/screen_rows.hpp"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

namespace host {
namespace {

// The program reads its command line as words between blanks and tabs.
bool HasFontWord(const std::vector<std::string> &words) {
  // One argument can hold several words: "/q+ /50" in quotes counts, while "/500" does not, as the
  // whole word must match.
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
    // A VGA on 45 lines gets 43 rows, which the last return turns into an EGA with /50 added; 0
    // lines (not known) leave the 25 rows.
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
  // /50 is added only when the words lack it, so it is not doubled.
  return ScreenRows{*rows == 43 ? emu::Adapter::Ega : adapter, !fontWord};
}

namespace {

std::string SizeText(emu::TextSize size) {
  return std::to_string(size.Columns) + "x" + std::to_string(size.Rows);
}

// The terminal's size, from 80x25 up, as far as the adapter's memory and
// a byte's columns allow: the rows give way first.
emu::TextSize FittedToTerminal(emu::Adapter adapter, TerminalSize terminal) {
  constexpr int MostColumns = 255;
  int columns = std::clamp(terminal.Columns, 80, MostColumns);
  // A cell takes two bytes, character and attribute, so 32 KiB hold 16384 cells: a 200x100
  // terminal keeps its 200 columns and gets 81 rows. Even 255 columns leave room for 64 rows, so
  // the upper bound stays above 25, as clamp needs.
  int cells = static_cast<int>(emu::VideoMemoryBytes(adapter) / 2);
  int rows = std::clamp(terminal.Lines, 25, std::min(255, cells / columns));
  return {static_cast<uint8_t>(columns), static_cast<uint8_t>(rows)};
}

// asked.Size must be set: it is read unchecked.
Outcome<ScreenRows> AsAsked(const ScreenAsked &asked, bool fontWord) {
  const emu::TextSize size = *asked.Size;
  const std::string name = "--screen " + SizeText(size);
  if (asked.Rows) return Fail(name + ": --rows chooses the rows too");
  if (fontWord)
    return Fail(name + ": the word /50 asks for the 8x8 font's 43 or 50 rows");
  if (!emu::HasTextSize(asked.Adapter, size)) {
    if (!HasFont(asked.Adapter))
      return Fail(name + ": an MDA or a CGA has 80x25 only");
    return Fail(name + ": more than the adapter's 32 KiB of video memory " +
                "hold (columns x rows at most 16384)");
  }
  return ScreenRows{asked.Adapter, false, size};
}

} // namespace

Outcome<ScreenRows> ChooseScreen(const ScreenAsked &asked,
                                 const std::vector<std::string> &words,
                                 TerminalSize terminal) {
  const bool fontWord = HasFontWord(words);
  if (asked.Size) return AsAsked(asked, fontWord);
  if (asked.AsThePc || asked.Rows || fontWord || !HasFont(asked.Adapter) ||
      terminal.Columns <= 0 || terminal.Lines <= 0)
    return ChooseRows(asked.Adapter, asked.Rows, words, terminal.Lines);
  return ScreenRows{asked.Adapter, false,
                    FittedToTerminal(asked.Adapter, terminal)};
}

std::optional<emu::TextSize> ParseTextSize(const std::string &text) {
  std::size_t x = text.find_first_of("xX");
  // Gives -1 for an empty part, a non-digit or more than three digits, which the range check then
  // refuses: "120x40x2" is no size.
  auto number = [&](std::size_t from, std::size_t to) {
    if (from >= to || to - from > 3) return -1;
    int n = 0;
    for (std::size_t i = from; i < to; ++i) {
      if (text[i] < '0' || text[i] > '9') return -1;
      n = n * 10 + (text[i] - '0');
    }
    return n;
  };
  if (x == std::string::npos) return std::nullopt;
  int columns = number(0, x), rows = number(x + 1, text.size());
  // 255x255 passes here; the memory limit depends on the adapter, so AsAsked checks it.
  if (columns < 80 || columns > 255 || rows < 25 || rows > 255)
    return std::nullopt;
  return emu::TextSize{static_cast<uint8_t>(columns),
                       static_cast<uint8_t>(rows)};
}

TerminalSize TerminalSizeNow() {
  // Opened by name, so the size is found even when the standard streams are redirected.
  int fd = open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return {};
  winsize size{};
  TerminalSize got;
  if (ioctl(fd, TIOCGWINSZ, &size) == 0) got = {size.ws_col, size.ws_row};
  close(fd);
  return got;
}

} // namespace host
