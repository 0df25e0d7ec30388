// The user's terminal as the emulated PC's screen and keyboard: ncurses on
// /dev/tty (so standard output carries only the result), in the alternate
// screen, drawing only the cells that changed since the last refresh.
#pragma once

#include <unistd.h>

#include <curses.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/errors/outcome.hpp"
#include "host/terminal/colour_pairs.hpp"
#include "host/terminal/colours.hpp"
#include "host/terminal/gesture.hpp"
#include "host/terminal/key_decoder.hpp"
#include "host/terminal/overlay.hpp"
#include "host/terminal/status_row.hpp"
#include "machine/emulated/pc/pc.hpp"

namespace host {

class Terminal {
public:
  Terminal() = default;
  ~Terminal();
  Terminal(const Terminal &) = delete;
  Terminal &operator=(const Terminal &) = delete;

  // Fails when there is no usable terminal. shellsChild: the process the
  // shell started (this one, or one standing in for it), which leads its
  // own process group when job control can resume a stop.
  Done Open(ColourChoice colour, pid_t shellsChild = getpid());
  // Leaves the alternate screen and gives the terminal its modes back.
  void Close();

  // Shows the emulated screen, centred: the cells that changed, the
  // cursor, and the status row below it when the terminal has the room; or,
  // while the terminal is smaller than the screen, a line asking for more.
  void Render(const emu::Pc &pc);
  // The row below the PC screen; shown by the next Render.
  StatusRow &Status() { return status_; }
  // What is drawn over the PC's cells; shown by the next Render.
  Overlay &Added() { return added_; }
  // Whether the terminal has a row below the PC screen (after a Render).
  bool HasStatusRow() const;
  // The terminal's window title, for a terminal with no row to spare; the
  // title it had is put back by Close (xterm's title stack, which tmux and
  // most terminals keep; others leave the text).
  void SetTitle(const std::string &text);

  struct Input {
    bool Resized = false;
    bool Gone = false; // the terminal hung up: nothing will come again
    std::optional<uint16_t> Word; // a key, as a BIOS key word
    char32_t Char = 0; // the character typed, also one with no PC key
    std::optional<Gesture> Mouse; // a click or the wheel
  };
  // Waits up to timeoutMs for a key (a signal ends the wait early); 0
  // takes only what was typed already. Nothing is ever put back: what is
  // left unread when the terminal is closed is dropped.
  Input Read(int timeoutMs);
  bool TooSmall() const { return tooSmall_; }

private:
  // Opening, in steps.
  Done OpenTty();
  Done StartCurses(const std::string &type); // empty: TERM's own
  void SetModes();
  void ChooseColours(ColourChoice colour);
  // Rendering, in steps.
  void RenderTooSmall(int rows, int columns);
  void Place(int rows, int columns);
  void RenderCells(const emu::Pc &pc);
  void RenderCursor(const emu::Pc &pc);
  void Style(uint8_t attr, attr_t &attrs, short &pair);
  void RenderRow(const emu::Pc &pc, int y, bool mda);
  void RenderStatus();
  std::optional<Gesture> ReadMouse();
  bool HungUp() const;
  void Stop(Input &in);
  bool Suspend();
  void PopTitle();

  FILE *tty_ = nullptr;
  pid_t shellsChild_ = 0;
  bool titlePushed_ = false;
  std::string title_; // as set, shown again after a stop
  SCREEN *screen_ = nullptr;
  Palette palette_ = Palette::Mono;
  ColourPairs pairs_;
  Overlay added_;
  std::vector<std::vector<Overlay::Cell>> shown_; // rows as drawn
  int rows_ = 0, columns_ = 0;
  int top_ = 0, left_ = 0; // the PC screen's place on the terminal
  StatusRow status_;
  unsigned statusShown_ = 0; // the status row's generation as drawn
  bool statusDrawn_ = false;
  bool full_ = true;
  bool tooSmall_ = false;
  int cursor_ = -1;
  KeyDecoder decoder_;
  std::vector<Decoded> decoded_; // decoded, not yet read
  bool stopAfter_ = false;       // Ctrl-Z came after what is decoded
};

// How many of the PC screen's rows the terminal shows on lines lines: all
// of them when a row is left below, else all but the last, which the
// program never draws on.
int ShownRows(int screenRows, int lines);

// Gives the terminal back from a signal handler: only calls that are safe
// there (write, tcsetattr). Set up by Terminal::Open.
void EmergencyRestoreTerminal();

} // namespace host
