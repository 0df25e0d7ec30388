#pragma once
// One run of the program in the terminal: what the front end does at each
// of the program's waits for a key and while a tree is read (the screen
// with what the terminal adds, keys typed ahead, the search line, the
// signals that end a wait).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "host/command_line/options.hpp"
#include "host/drives/host_drive.hpp"
#include "host/history/history_use.hpp"
#include "host/run/drive_moves.hpp"
#include "host/run/key_sequences.hpp"
#include "host/run/scan_progress.hpp"
#include "host/run/search_keys.hpp"
#include "host/terminal/terminal.hpp"

namespace host {

// A signal other than SIGINT ended a wait for a key (or SIGINT a scan).
struct Stopped {
  int Signal;
};

// A key that leaves the "too small" screen ends dirpick as Esc does.
struct LeftUnseen {};

// Catches the signals that end dirpick or a wait (see session.cpp).
void CatchSignals();

// How the host drives read their folders, from the command line.
HostDriveSettings ScanSettings(const Options &options);

class Session {
public:
  Session(emu::Pc &pc, Terminal &terminal, const Options &options);
  void PreferFolders(FolderPreference preference);
  // The program waits for a key: show the screen, then take one key into
  // the PC's keyboard buffer. At a notice, where the program only looks
  // for a key, the key stays there and is dropped at the end: no key is
  // ever left for the shell. Should memory run out on the way, the run
  // goes on lean.
  void Idle();
  void IdleSteps();
  // Memory ran out in the front end (its reserve spent already): what it
  // holds for the extras goes, and from now on the PC's screen shows as
  // it is and the PC's own keys go to it as they are.
  void GoLean();
  void LeanIdle();
  // Until a key comes, what typing to find searches is made, a slice at a
  // time (while the user looks at the screen), so that no key waits for
  // it.
  void TakeKey();
  // A slice of the open search line's index, the list shown when it
  // changed; true when the index is made.
  bool SearchIndexed();
  // While the window is too small to show the screen nothing else can be
  // done there, so a key either leaves or is dropped: Esc and Ctrl-D
  // (F10) end dirpick as Esc in the tree does, Ctrl-C is the break key,
  // given to the program (true), and a printable key is dropped.
  bool TooSmallKey(const Terminal::Input &in);
  // A key or mouse action becomes the program's keys: the first now, the
  // rest one at each of its next waits, without drawing in between. False
  // when it does nothing. now: when it was typed.
  bool Give(const Terminal::Input &in, Clock::time_point now);
  // The program's keys for a gesture in the tree (or outside it).
  ProgramKeys TreeKeys(const Terminal::Input &in, const Gesture &gesture,
                       Clock::time_point now);
  void Push(const ProgramKey &key);
  // The PC screen with what the terminal adds to it (unless --dos-names).
  void Show();
  // A tree has just opened on its root: first the move to the folder the
  // user is in (the drive's current folder, shown in the start colour),
  // unless --from-root; the keys typed while it was read come after them.
  void TreeOpening();
  // The next key typed ahead, taken as if it were typed now that the
  // screen has come (with the time it was typed, for type-to-find): in a
  // tree the keys of its sequence, elsewhere the key itself. False when
  // none is left that does something.
  bool GiveTypedAhead();
  bool GivePending();
  // A signal ends the wait: SIGINT as the break key (true, its word in the
  // buffer), any other by ending dirpick.
  bool Interrupted();
  // A folder is about to be read: take the keys typed meanwhile, and show
  // the reading message of a long scan.
  void Reading();
  void ReadingSteps();
  // The scan's note in the row below the PC screen, or in the terminal's
  // title when there is no such row. True when it changed.
  bool ShowNote();
  // The keys of the Linux program's own that no other help names.
  std::string KeyHint() const;
  // Keys typed while a tree is read are the program's typeahead, as on
  // DOS: kept as they came (the BIOS keeps 15 and drops the rest), and
  // taken one at each of the program's next waits, in a tree after the
  // move to the start folder, each as if typed then (End, letters, . and
  // the mouse too). Ctrl-C ends dirpick at once.
  // "/" typed while the tree is read (before any other key) opens the
  // search line on what is read so far, and the keys typed on go to it.
  bool TakeWhileReading(const Terminal::Input &in);
  void TakeTypeahead();

private:
  emu::Pc &pc_;
  Terminal &terminal_;
  static constexpr std::size_t TypeaheadLimit = 15; // the BIOS buffer's
  KeySequences sequences_;
  std::deque<ProgramKey> pending_;
  // How long the index of names is made for between two looks for a key.
  static constexpr std::chrono::microseconds IndexSlice{2000};
  struct TypedAhead {
    Terminal::Input In;
    Clock::time_point At;
  };
  std::deque<TypedAhead> typeahead_;
  const Options &options_;
  DriveMoves moves_;
  SearchKeys search_{pc_, sequences_, moves_};
  const std::string home_; // the real path of $HOME
  bool inTree_ = false;
  std::size_t nodeLists_ = 0; // pc_.NodeLists() as last seen
  bool lean_ = false;         // memory ran out: no extras
  std::chrono::steady_clock::time_point lastShown_{};
  ScanProgress progress_;
  std::string noteShown_;
  bool titleSet_ = false;
  uint64_t shownGeneration_ = 0;
};

} // namespace host
