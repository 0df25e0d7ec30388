#include "host/run/session.hpp"

#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <new>
#include <optional>

#include "host/drives/answer_wait.hpp"
#include "host/drives/drive_setup.hpp"
#include "host/run/drive_list.hpp"
#include "host/run/fatal_ends.hpp"
#include "host/run/key_box.hpp"
#include "host/run/real_names.hpp"
#include "host/run/selection.hpp"
#include "host/terminal/key_words.hpp"
#include "machine/machine.hpp"
#include "view/program_view.hpp"

namespace host {
namespace {

// Signals reach the program through these. While the program waits for a
// key, SIGINT is its break key and the others end the wait; anywhere else
// (the scan, the line builder) a signal ends dirpick at once, with the
// terminal given back from the handler. Ctrl-C itself comes as a key (see
// Terminal::Open): the break key while waiting, the end during a scan.
volatile sig_atomic_t Waiting = 0;
volatile sig_atomic_t BreakPressed = 0;
volatile sig_atomic_t StopSignal = 0;

void OnSignal(int sig) {
  if (Waiting) {
    if (sig == SIGINT)
      BreakPressed = 1;
    else
      StopSignal = sig;
    return;
  }
  EmergencyRestoreTerminal();
  _exit(128 + sig);
}

// The home folder as the drives name folders: a real path.
std::string RealHome() {
  const char *home = std::getenv("HOME");
  if (!home || !*home) return {};
  std::string given = home;
  return AnswerWithin<std::string>([given] {
           char real[PATH_MAX];
           return realpath(given.c_str(), real) ? std::string(real) : given;
         })
      .value_or(given);
}

// What the user did, as a gesture; none for nothing.
std::optional<Gesture> GestureOf(const Terminal::Input &in) {
  if (in.Word) return Gesture::Pressed(*in.Word, in.Char);
  if (in.Char) return Gesture::Typed(in.Char);
  return in.Mouse;
}
} // namespace

void CatchSignals() {
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : EndingSignals())
    sigaction(sig, &sa, nullptr);
  GiveTerminalBackOnCrash();
}

// How the host drives read their folders, from the command line.
HostDriveSettings ScanSettings(const Options &options) {
  HostDriveSettings scan;
  scan.Ignore = !options.NoIgnore;
  scan.Follow = options.Follow;
  scan.Hidden = options.Hidden;
  scan.DosOrder = options.DosNames; // the PC's screen as it is
  return scan;
}

Session::Session(emu::Pc &pc, Terminal &terminal, const Options &options)
    : pc_(pc), terminal_(terminal), options_(options),
      moves_(pc, ScanSettings(options),
             [this](HostDrive &drive) {
               drive.SetReadHook([this] { Reading(); });
             }),
      home_(RealHome()) {
  if (!options.DosNames)
    sequences_.UseNames([this](NodeRef n) { return RealName(pc_, n); });
}

void Session::PreferFolders(FolderPreference preference) {
  search_.Line().PreferFolders(std::move(preference));
}

void Session::Idle() {
  try {
    if (lean_)
      LeanIdle();
    else
      IdleSteps();
  } catch (const std::bad_alloc &) {
    Waiting = 0;
    if (lean_) throw; // not even a key can be read: the run ends
    GoLean();
  }
}

void Session::IdleSteps() {
  // A new read gave the list before back: what typing to find has made
  // of it names handles that are no longer valid (a notice after F10
  // waits for a key with the new list's head as the old one's).
  if (pc_.NodeLists() != nodeLists_) {
    nodeLists_ = pc_.NodeLists();
    sequences_.NewList();
  }
  TreeOpening();
  if (GivePending() || GiveTypedAhead()) return;
  pc_.HurryVideo(false); // what is drawn from here on is shown
  Waiting = 1;
  HostDrive *drive = HostDriveAt(pc_, pc_.CurrentDrive());
  progress_.ScanEnded(drive ? drive->TooDeep() : 0,
                      drive ? drive->NotRead() : 0);
  ShowNote();
  terminal_.Status().SetPath(SelectedHostPath(pc_));
  Show();
  TakeKey();
  Waiting = 0;
}

void Session::GoLean() {
  lean_ = true;
  pending_ = {};
  typeahead_ = {};
  sequences_ = KeySequences();
  terminal_.Added().Clear();
}

void Session::LeanIdle() {
  Waiting = 1;
  try {
    Show();
  } catch (const std::bad_alloc &) { // the screen as last drawn, then
  }
  while (!Interrupted()) {
    Terminal::Input in = terminal_.Read(100);
    if (in.Gone) {
      Waiting = 0;
      throw Stopped{SIGHUP};
    }
    if (in.Resized) terminal_.Render(pc_);
    if (terminal_.TooSmall()) {
      if (TooSmallKey(in)) break;
    } else if (in.Word) {
      pc_.PushKey(*in.Word);
      break;
    }
  }
  Waiting = 0;
}

void Session::TakeKey() {
  bool made = false;
  while (!Interrupted()) {
    Terminal::Input in = terminal_.Read(made ? 100 : 0);
    if (in.Gone) {
      Waiting = 0;
      throw Stopped{SIGHUP};
    }
    if (in.Resized) {
      terminal_.Render(pc_);
      continue;
    }
    if (terminal_.TooSmall() ? TooSmallKey(in) : Give(in, Clock::now())) return;
    // The search line's index, too, is made between keys.
    if (search_.Indexing()) made = false;
    if (!made) made = sequences_.Prepare(IndexSlice) && SearchIndexed();
  }
}

bool Session::SearchIndexed() {
  if (search_.Refresh(IndexSlice)) Show();
  return !search_.Indexing();
}

bool Session::TooSmallKey(const Terminal::Input &in) {
  if (!in.Word) return false;
  if (*in.Word == BreakWord) {
    pc_.PushKey(BreakWord);
    return true;
  }
  if (*in.Word == emu::key::Esc || *in.Word == emu::key::F10)
    throw LeftUnseen{};
  return false;
}

bool Session::Give(const Terminal::Input &in, Clock::time_point now) {
  std::optional<Gesture> gesture = GestureOf(in);
  if (!gesture) return false;
  ProgramKeys keys;
  if (search_.Take(*gesture, keys) && keys.empty()) {
    terminal_.Status().SetPath(SelectedHostPath(pc_));
    Show(); // only the terminal's screen changed
    return false;
  }
  if (keys.empty()) keys = TreeKeys(in, *gesture, now);
  if (keys.empty()) return false;
  pending_.assign(keys.begin() + 1, keys.end());
  // The screens before the last one are never shown.
  pc_.HurryVideo(!pending_.empty());
  Push(keys.front());
  return true;
}

ProgramKeys Session::TreeKeys(const Terminal::Input &in, const Gesture &gesture,
                              Clock::time_point now) {
  // A dot typed on after letters is part of the name searched for.
  bool dotInName =
      in.Word && (*in.Word & 0xFF) == '.' && sequences_.Searching(now);
  ProgramKeys keys;
  if (!dotInName) keys = AsProgramKeys(moves_.For(gesture));
  if (keys.empty()) keys = sequences_.For(gesture, now);
  return keys;
}

void Session::Push(const ProgramKey &key) {
  if (key.Word == MoveKeyWord)
    pc_.PushMove(key.Move);
  else
    pc_.PushKey(key.Word);
}

void Session::Show() {
  Overlay &added = terminal_.Added();
  added.Clear();
  if (lean_) return terminal_.Render(pc_);
  if (!options_.DosNames) {
    AddRealNames(pc_, added);
    AddDriveList(pc_, added, home_);
    if (SelectedNode() != NoNode) AddKeyHelp(pc_, added);
  }
  search_.Draw(added);
  if (std::string chosen = search_.ChosenHost(); !chosen.empty())
    terminal_.Status().SetPath(chosen);
  terminal_.Render(pc_);
}

void Session::TreeOpening() {
  bool inTree = SelectedNode() != NoNode;
  bool opened = inTree && !inTree_;
  inTree_ = inTree;
  if (!opened) return;
  ProgramKeys keys;
  OpeningPlace place = moves_.TakeOpening();
  if (!place.Path.empty() && place.Path[0] == pc_.CurrentDrive())
    keys = sequences_.OpenAt(place.Path, place.Inside);
  else if (!options_.FromRoot)
    keys = sequences_.OpenAt(pc_.CurrentDir(pc_.CurrentDrive()));
  if (place.Pick) keys.push_back({emu::key::Enter});
  // A folder chosen in the search line while the tree was read.
  if (ProgramKeys chosen = search_.TakeChosen(); !chosen.empty()) keys = chosen;
  pending_.insert(pending_.begin(), keys.begin(), keys.end());
}

bool Session::GiveTypedAhead() {
  while (!typeahead_.empty()) {
    TypedAhead next = typeahead_.front();
    typeahead_.pop_front();
    if (terminal_.TooSmall() ? TooSmallKey(next.In) : Give(next.In, next.At))
      return true;
  }
  return false;
}

bool Session::GivePending() {
  if (pending_.empty()) return false;
  if (pc_.WaitIsPoll()) { // the sequence led out of the tree
    pending_.clear();
    return false;
  }
  // The screen after this key is shown only when no key follows it.
  pc_.HurryVideo(pending_.size() > 1);
  Push(pending_.front());
  pending_.pop_front();
  return true;
}

bool Session::Interrupted() {
  if (StopSignal) {
    Waiting = 0;
    throw Stopped{StopSignal};
  }
  if (!BreakPressed) return false;
  BreakPressed = 0;
  pc_.PushKey(BreakWord);
  return true;
}

void Session::Reading() {
  try {
    ReadingSteps();
  } catch (const std::bad_alloc &) {
    GoLean();
  }
}

void Session::ReadingSteps() {
  auto now = std::chrono::steady_clock::now();
  progress_.FolderRead(now);
  // While the search line is open it follows each key and the folders
  // read, within a frame.
  auto pause = std::chrono::milliseconds(search_.LineOpen() ? 15 : 100);
  if (now - lastShown_ < pause) return;
  lastShown_ = now;
  TakeTypeahead();
  if (search_.Refresh(IndexSlice)) Show();
  bool noteChanged = ShowNote();
  if (pc_.VideoGeneration() == shownGeneration_ && !noteChanged) return;
  shownGeneration_ = pc_.VideoGeneration();
  Show();
}

bool Session::ShowNote() {
  std::string note = LeftOutNote(pc_);
  if (note.empty()) note = progress_.Note();
  terminal_.Status().SetHint(SelectedNode() != NoNode ? KeyHint() : "");
  if (note == noteShown_) return false;
  noteShown_ = note;
  if (terminal_.HasStatusRow()) {
    terminal_.Status().SetNote(note);
  } else if (!note.empty() || titleSet_) {
    terminal_.SetTitle(note.empty() ? "dirpick" : "dirpick: " + note);
    titleSet_ = true;
  }
  return true;
}

std::string Session::KeyHint() const {
  return moves_.HiddenShown()
             ? "/ search  ? keys  \u2192 opens  . hides dot-folders"
             : "/ search  ? keys  \u2192 opens  . shows dot-folders";
}

bool Session::TakeWhileReading(const Terminal::Input &in) {
  std::optional<Gesture> gesture = GestureOf(in);
  return gesture && search_.TakeWhileReading(*gesture);
}

void Session::TakeTypeahead() {
  for (;;) {
    Terminal::Input in = terminal_.Read(0);
    if (in.Gone) throw Stopped{SIGHUP};
    if (in.Resized) {
      terminal_.Render(pc_);
      continue;
    }
    if (!in.Word && !in.Char && !in.Mouse) return; // nothing more
    if (in.Word && *in.Word == BreakWord) throw Stopped{SIGINT};
    if (terminal_.TooSmall())
      TooSmallKey(in);
    else if (typeahead_.empty() && TakeWhileReading(in))
      Show();
    else if (typeahead_.size() < TypeaheadLimit)
      typeahead_.push_back({in, Clock::now()});
  }
}

} // namespace host
