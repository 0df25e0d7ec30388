#include "host/terminal/terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "host/terminal/terminal_type.hpp"
#include "machine/emulated/pc/cp437.hpp"

namespace host {
namespace {

constexpr wint_t SuspendCharacter = 0x1A; // Ctrl-Z

// The ncurses attributes of a cell style (its colours go in a pair).
attr_t AttrsOf(const CellStyle &s) {
  return (s.Bold ? A_BOLD : A_NORMAL) | (s.Blink ? A_BLINK : A_NORMAL) |
         (s.Reverse ? A_REVERSE : A_NORMAL) |
         (s.Underline ? A_UNDERLINE : A_NORMAL);
}

// What the signal handler writes and sets to give the terminal back.
int EmergencyFd = -1;
struct termios SavedModes;
char RestoreText[256];
std::size_t RestoreLength = 0;

void AddRestoreText(const char *text) {
  std::size_t n = std::strlen(text);
  if (RestoreLength + n < sizeof RestoreText) {
    std::memcpy(RestoreText + RestoreLength, text, n);
    RestoreLength += n;
  }
}

// Auto: colour unless NO_COLOR is set.
bool WantsColour(ColourChoice colour) {
  return colour == ColourChoice::Always ||
         (colour == ColourChoice::Auto && !std::getenv("NO_COLOR"));
}

void AddRestore(const char *capability) {
  char *text = tigetstr(capability);
  if (text && text != reinterpret_cast<char *>(-1)) AddRestoreText(text);
}

} // namespace

int ShownRows(int screenRows, int lines) {
  // The program never draws on the PC screen's last row (the key help box
  // ends above it): it gives way to the row below the screen, or to a
  // terminal one row short (80x24 for 25 rows).
  return lines > screenRows ? screenRows : screenRows - 1;
}

void EmergencyRestoreTerminal() {
  if (EmergencyFd < 0) return;
  ssize_t ignored = write(EmergencyFd, RestoreText, RestoreLength);
  (void)ignored;
  tcflush(EmergencyFd, TCIFLUSH); // no key typed for dirpick reaches the shell
  tcsetattr(EmergencyFd, TCSANOW, &SavedModes);
  EmergencyFd = -1; // once: a crash may pass through several handlers
}

Done Terminal::Open(ColourChoice colour, pid_t shellsChild) {
  shellsChild_ = shellsChild;
  if (Done opened = OpenTty(); !opened) return opened;
  // TERM's own entry, or its direct-colour one for the VGA's RGB values.
  const std::string type =
      WantsColour(colour) ? ColourTerminalType(fileno(tty_)) : "";
  if (Done started = StartCurses(type); !started) return started;
  SetModes();
  ChooseColours(colour);
  full_ = true;
  return {};
}

Done Terminal::OpenTty() {
  tty_ = std::fopen("/dev/tty", "r+");
  if (!tty_)
    return Fail("cannot open the terminal (/dev/tty): dirpick needs one to "
                "show its screen");
  int fd = fileno(tty_);
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  tcgetattr(fd, &SavedModes);
  Done usable = CheckTerminalType(fd);
  if (!usable) {
    std::fclose(tty_);
    tty_ = nullptr;
  }
  return usable;
}

Done Terminal::StartCurses(const std::string &type) {
  // Esc alone must feel instant; escape sequences arrive far faster.
  set_escdelay(25);
  // Ctrl-Z stops dirpick only where job control can continue it. Inside a
  // command substitution (the shell functions: output captured, the
  // shell's own process group) a stop leaves nobody to resume it, so there
  // the key is ignored. Set before newterm, which then installs no handler
  // of its own for it.
  if (getpgrp() != shellsChild_ && !isatty(STDOUT_FILENO))
    signal(SIGTSTP, SIG_IGN);
  screen_ = newterm(type.empty() ? nullptr : type.c_str(), tty_, tty_);
  if (!screen_) {
    std::fclose(tty_);
    tty_ = nullptr;
    const char *term = std::getenv("TERM");
    return Fail(std::string("the terminal type '") + (term ? term : "") +
                "' is not known to ncurses");
  }
  set_term(screen_);
  RestoreLength = 0;
  AddRestore("sgr0");
  AddRestore("cnorm");
  AddRestore("rmkx");
  AddRestore("rmcup");
  EmergencyFd = fileno(tty_);
  return {};
}

void Terminal::SetModes() {
  cbreak();
  // Ctrl-C comes as a key, not as SIGINT: the signal would also reach the
  // shell that runs dirpick (a shell function's command substitution) and
  // end it. The program takes it as its break key. Ctrl-Z comes as a key
  // too, in its place among the keys typed (as a signal the terminal
  // would drop the keys before it, and leave those after it half read).
  struct termios modes;
  if (tcgetattr(fileno(tty_), &modes) == 0) {
    modes.c_cc[VINTR] = _POSIX_VDISABLE;
    modes.c_cc[VSUSP] = _POSIX_VDISABLE;
    tcsetattr(fileno(tty_), TCSADRAIN, &modes);
    def_prog_mode();
  }
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  // Where the terminal reports the mouse: clicks and the wheel. Only what
  // is asked for is reported, so text can still be selected with Shift.
  if (mousemask(BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON4_PRESSED |
                    BUTTON5_PRESSED,
                nullptr) != 0)
    AddRestoreText("\033[?1006l\033[?1000l");
  leaveok(stdscr, FALSE);
}

void Terminal::ChooseColours(ColourChoice colour) {
  bool wantColour = WantsColour(colour);
  // COLORS and COLOR_PAIRS are known once start_color has run.
  bool colours = wantColour && has_colors() && start_color() == OK;
  palette_ = PaletteFor(wantColour, colours, colours ? COLORS : 0);
  pairs_ = ColourPairs(palette_ == Palette::Mono ? 0 : COLOR_PAIRS);
}

Terminal::~Terminal() {
  Close();
  if (tty_) std::fclose(tty_);
}

bool Terminal::HasStatusRow() const {
  return screen_ && top_ + rows_ < LINES;
}

void Terminal::SetTitle(const std::string &text) {
  if (!screen_) return;
  title_.clear();
  for (char c : text) // no control character ends the sequence early
    title_.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' '
                                                                       : c);
  if (!titlePushed_) std::fputs("\033[22;0t", tty_);
  titlePushed_ = true;
  std::fprintf(tty_, "\033]2;%s\007", title_.c_str());
  std::fflush(tty_);
}

void Terminal::PopTitle() {
  if (!titlePushed_) return;
  std::fputs("\033[23;0t", tty_);
  std::fflush(tty_);
  titlePushed_ = false;
}

// Ctrl-Z: dirpick stops as the terminal's suspend key would stop it, with
// the shell's screen and modes given back, and is drawn again whole when
// it goes on. Where nobody could resume it (its stop signal ignored) the
// key does nothing. True when it stopped.
bool Terminal::Suspend() {
  struct sigaction stop {
  }, before{};
  sigaction(SIGTSTP, nullptr, &before);
  if (before.sa_handler == SIG_IGN) return false;
  std::string title = title_;
  PopTitle();
  endwin();
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, nullptr);
  sigset_t tstp, mask;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, &mask);
  kill(0, SIGTSTP); // the whole job, as the terminal would
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  sigaction(SIGTSTP, &before, nullptr);
  // Going on: the terminal may have changed size meanwhile.
  struct winsize size {};
  if (ioctl(fileno(tty_), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 &&
      (size.ws_row != LINES || size.ws_col != COLS))
    resizeterm(size.ws_row, size.ws_col);
  clearok(curscr, TRUE);
  full_ = true;
  if (!title.empty()) SetTitle(title);
  return true;
}

void Terminal::Close() {
  if (!screen_) return;
  PopTitle();
  curs_set(1);
  endwin();
  delscreen(screen_);
  screen_ = nullptr;
  decoder_ = KeyDecoder();
  decoded_.clear();
  EmergencyFd = -1;
  // Keys typed but never read were meant for dirpick: none of them is left
  // for the shell.
  tcflush(fileno(tty_), TCIFLUSH);
  tcsetattr(fileno(tty_), TCSADRAIN, &SavedModes);
}

void Terminal::Style(uint8_t attr, attr_t &attrs, short &pair) {
  CellStyle s = StyleOf(attr, palette_, false);
  pair = 0;
  if (palette_ != Palette::Mono) {
    if (auto p = pairs_.For(s.Fg, s.Bg)) {
      if (p->New) init_extended_pair(p->Number, s.Fg, s.Bg); // RGB needs ints
      pair = p->Number;
    } else {
      s = StyleOf(attr, Palette::Mono, false); // every pair taken
    }
  }
  attrs = AttrsOf(s);
}

void Terminal::Render(const emu::Pc &pc) {
  if (!screen_) return;
  int columns = pc.Columns();
  int rows = ShownRows(pc.Rows(), LINES);
  if (LINES < rows || COLS < columns) {
    RenderTooSmall(rows, columns);
    return;
  }
  tooSmall_ = false;
  Place(rows, columns);
  RenderCells(pc);
  RenderStatus();
  RenderCursor(pc);
  refresh();
}

void Terminal::RenderTooSmall(int rows, int columns) {
  if (!tooSmall_ || full_) {
    erase();
    std::string text = "make the window at least " + std::to_string(columns) +
                       "\xC3\x97" + std::to_string(rows);
    mvaddnstr(0, 0, text.c_str(), COLS > 0 ? COLS : 0);
    curs_set(0);
    cursor_ = 0;
    refresh();
  }
  tooSmall_ = true;
  full_ = true;
}

// The PC screen centred on the terminal; a new place (or size) draws it
// all again.
void Terminal::Place(int rows, int columns) {
  int top = (LINES - rows) / 2, left = (COLS - columns) / 2;
  if (!full_ && rows == rows_ && columns == columns_ && top == top_ &&
      left == left_)
    return;
  erase();
  shown_.assign(static_cast<std::size_t>(rows), {});
  rows_ = rows;
  columns_ = columns;
  top_ = top;
  left_ = left;
  full_ = false;
  statusDrawn_ = false;
}

void Terminal::RenderCells(const emu::Pc &pc) {
  bool mda = pc.Kind() == emu::Adapter::Mda;
  for (int y = 0; y < rows_; ++y)
    RenderRow(pc, y, mda);
}

void Terminal::RenderCursor(const emu::Pc &pc) {
  bool visible = !(pc.CursorStart() & 0x20) && pc.CursorRow() < rows_ &&
                 pc.CursorColumn() < columns_;
  if (visible) move(top_ + pc.CursorRow(), left_ + pc.CursorColumn());
  // The terminal's cursor shows exactly when the program's does; -1 (not
  // yet set) always takes the first call.
  if (cursor_ != (visible ? 1 : 0)) {
    curs_set(visible ? 1 : 0);
    cursor_ = visible ? 1 : 0;
  }
}

// One row as the PC shows it with the front end's additions over it,
// drawn whole when any cell of it changed (a wide character takes the
// cell after it too).
void Terminal::RenderRow(const emu::Pc &pc, int y, bool mda) {
  std::vector<Overlay::Cell> row(static_cast<std::size_t>(columns_));
  for (int x = 0; x < columns_; ++x) {
    Overlay::Cell &cell = row[static_cast<std::size_t>(x)];
    if (const Overlay::Cell *added = added_.At(y, x)) {
      cell = *added;
      continue;
    }
    uint16_t word = pc.Cell(x, y);
    cell.Text.assign(1, static_cast<wchar_t>(emu::Cp437ToUnicode(word & 0xFF)));
    cell.Attr = static_cast<uint8_t>(word >> 8);
  }
  std::vector<Overlay::Cell> &shown = shown_[static_cast<std::size_t>(y)];
  if (row == shown) return;
  for (int x = 0; x < columns_; ++x) {
    const Overlay::Cell &cell = row[static_cast<std::size_t>(x)];
    if (cell.Text.empty()) continue;
    attr_t attrs;
    short pair;
    if (mda) {
      attrs = AttrsOf(StyleOf(cell.Attr, Palette::Mono, true));
      pair = 0;
    } else {
      Style(cell.Attr, attrs, pair);
    }
    cchar_t cc;
    setcchar(&cc, cell.Text.c_str(), attrs, pair, nullptr);
    mvadd_wch(top_ + y, left_ + x, &cc);
  }
  shown = std::move(row);
}

void Terminal::RenderStatus() {
  int row = top_ + rows_;
  if (row >= LINES) return;
  if (statusDrawn_ && statusShown_ == status_.Generation()) return;
  std::wstring text = status_.Text(COLS);
  move(row, 0);
  clrtoeol();
  mvaddnwstr(row, 0, text.c_str(), static_cast<int>(text.size()));
  statusShown_ = status_.Generation();
  statusDrawn_ = true;
}

// Ctrl-Z read: what came before it is read first (an Esc held back), then
// dirpick stops; once it goes on, the screen is shown again as after a
// resize.
void Terminal::Stop(Input &in) {
  decoder_.End(decoded_);
  if (!decoded_.empty())
    stopAfter_ = true;
  else if (Suspend())
    in.Resized = true;
}

Terminal::Input Terminal::Read(int timeoutMs) {
  Input in;
  if (!screen_) return in;
  if (stopAfter_ && decoded_.empty()) {
    stopAfter_ = false;
    in.Resized = Suspend();
    return in;
  }
  while (decoded_.empty()) {
    // The rest of a sequence has arrived with its Esc, or not at all.
    timeout(decoder_.Holding() ? 0 : timeoutMs);
    wint_t ch = 0;
    int r = get_wch(&ch);
    if (r == KEY_CODE_YES)
      decoder_.Code(static_cast<int>(ch), decoded_);
    else if (r == OK && ch == SuspendCharacter)
      Stop(in);
    else if (r == OK)
      decoder_.Character(static_cast<char32_t>(ch), decoded_);
    else if (decoder_.Holding())
      decoder_.End(decoded_);
    else {
      in.Gone = HungUp();
      return in;
    }
    if (decoded_.empty() && !decoder_.Holding()) return in; // did nothing
  }
  Decoded next = decoded_.front();
  decoded_.erase(decoded_.begin());
  if (next.What == Decoded::Resized) {
    in.Resized = true;
    full_ = true;
  } else if (next.What == Decoded::Mouse) {
    in.Mouse = ReadMouse();
  } else if (next.What == Decoded::Text) {
    in.Char = next.Char;
  } else {
    in.Word = next.Word;
    in.Char = next.Char;
  }
  return in;
}

// A terminal that went away reads as the end of its input at once, for
// ever, and its shell need not send SIGHUP (an interactive fish keeps
// running without its terminal and sends none), so nothing read is taken
// as a timeout until the terminal has been asked.
bool Terminal::HungUp() const {
  pollfd p{fileno(tty_), POLLIN, 0};
  return poll(&p, 1, 0) == 1 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
}

std::optional<Gesture> Terminal::ReadMouse() {
  MEVENT event{};
  if (getmouse(&event) != OK) return std::nullopt;
  int row = event.y - top_;
  if (event.bstate & BUTTON1_DOUBLE_CLICKED)
    return Gesture::Mouse(Gesture::DoubleClick, row);
  if (event.bstate & BUTTON1_CLICKED)
    return Gesture::Mouse(Gesture::Click, row);
  if (event.bstate & BUTTON4_PRESSED)
    return Gesture::Mouse(Gesture::WheelUp, row);
  if (event.bstate & BUTTON5_PRESSED)
    return Gesture::Mouse(Gesture::WheelDown, row);
  return std::nullopt;
}

} // namespace host
