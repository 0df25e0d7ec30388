#include "host/run/front_end.hpp"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <new>
#include <optional>
#include <stdexcept>

#include "host/command_line/screen_rows.hpp"
#include "host/drives/answer_wait.hpp"
#include "host/drives/drive_setup.hpp"
#include "host/drives/host_drive.hpp"
#include "host/history/history_use.hpp"
#include "host/run/drive_list.hpp"
#include "host/run/drive_moves.hpp"
#include "host/run/fatal_ends.hpp"
#include "host/run/key_box.hpp"
#include "host/run/key_sequences.hpp"
#include "host/run/memory_reserve.hpp"
#include "host/run/real_names.hpp"
#include "host/run/scan_progress.hpp"
#include "host/run/search_keys.hpp"
#include "host/run/selection.hpp"
#include "host/run/stand_in.hpp"
#include "host/shell/result.hpp"
#include "host/shell/shell_init.hpp"
#include "host/terminal/key_words.hpp"
#include "host/terminal/terminal.hpp"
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

void CatchSignals() {
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : EndingSignals())
    sigaction(sig, &sa, nullptr);
  GiveTerminalBackOnCrash();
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

struct Stopped {
  int Signal;
};

// A key that leaves the "too small" screen ends dirpick as Esc does.
struct LeftUnseen {};

// How the host drives read their folders, from the command line.
HostDriveSettings ScanSettings(const Options &options) {
  HostDriveSettings scan;
  scan.Ignore = !options.NoIgnore;
  scan.Follow = options.Follow;
  scan.Hidden = options.Hidden;
  scan.DosOrder = options.DosNames; // the PC's screen as it is
  return scan;
}

// What the user did, as a gesture; none for nothing.
std::optional<Gesture> GestureOf(const Terminal::Input &in) {
  if (in.Word) return Gesture::Pressed(*in.Word, in.Char);
  if (in.Char) return Gesture::Typed(in.Char);
  return in.Mouse;
}

class Session {
public:
  Session(emu::Pc &pc, Terminal &terminal, const Options &options)
      : pc_(pc), terminal_(terminal), options_(options),
        moves_(pc, ScanSettings(options), [this](HostDrive &drive) {
          drive.SetReadHook([this] { Reading(); });
        }) {
    if (!options.DosNames)
      sequences_.UseNames([this](NodeRef n) { return RealName(pc_, n); });
  }

  void PreferFolders(FolderPreference preference) {
    search_.Line().PreferFolders(std::move(preference));
  }

  // The program waits for a key: show the screen, then take one key into
  // the PC's keyboard buffer. At a notice, where the program only looks
  // for a key, the key stays there and is dropped at the end: no key is
  // ever left for the shell. Should memory run out on the way, the run
  // goes on lean.
  void Idle() {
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

  void IdleSteps() {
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

  // Memory ran out in the front end (its reserve spent already): what it
  // holds for the extras goes, and from now on the PC's screen shows as
  // it is and the PC's own keys go to it as they are.
  void GoLean() {
    lean_ = true;
    pending_ = {};
    typeahead_ = {};
    sequences_ = KeySequences();
    terminal_.Added().Clear();
  }

  void LeanIdle() {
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

  // Until a key comes, what typing to find searches is made, a slice at a
  // time (while the user looks at the screen), so that no key waits for
  // it.
  void TakeKey() {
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
      if (terminal_.TooSmall() ? TooSmallKey(in) : Give(in, Clock::now()))
        return;
      // The search line's index, too, is made between keys.
      if (search_.Indexing()) made = false;
      if (!made) made = sequences_.Prepare(IndexSlice) && SearchIndexed();
    }
  }

  // A slice of the open search line's index, the list shown when it
  // changed; true when the index is made.
  bool SearchIndexed() {
    if (search_.Refresh(IndexSlice)) Show();
    return !search_.Indexing();
  }

  // While the window is too small to show the screen nothing else can be
  // done there, so a key either leaves or is dropped: Esc and Ctrl-D
  // (F10) end dirpick as Esc in the tree does, Ctrl-C is the break key,
  // given to the program (true), and a printable key is dropped.
  bool TooSmallKey(const Terminal::Input &in) {
    if (!in.Word) return false;
    if (*in.Word == BreakWord) {
      pc_.PushKey(BreakWord);
      return true;
    }
    if (*in.Word == emu::key::Esc || *in.Word == emu::key::F10)
      throw LeftUnseen{};
    return false;
  }

  // A key or mouse action becomes the program's keys: the first now, the
  // rest one at each of its next waits, without drawing in between. False
  // when it does nothing. now: when it was typed.
  bool Give(const Terminal::Input &in, Clock::time_point now) {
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

  // The program's keys for a gesture in the tree (or outside it).
  ProgramKeys TreeKeys(const Terminal::Input &in, const Gesture &gesture,
                       Clock::time_point now) {
    // A dot typed on after letters is part of the name searched for.
    bool dotInName =
        in.Word && (*in.Word & 0xFF) == '.' && sequences_.Searching(now);
    ProgramKeys keys;
    if (!dotInName) keys = AsProgramKeys(moves_.For(gesture));
    if (keys.empty()) keys = sequences_.For(gesture, now);
    return keys;
  }

  void Push(const ProgramKey &key) {
    if (key.Word == MoveKeyWord)
      pc_.PushMove(key.Move);
    else
      pc_.PushKey(key.Word);
  }

  // The PC screen with what the terminal adds to it (unless --dos-names).
  void Show() {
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

  // A tree has just opened on its root: first the move to the folder the
  // user is in (the drive's current folder, shown in the start colour),
  // unless --from-root; the keys typed while it was read come after them.
  void TreeOpening() {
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
    if (ProgramKeys chosen = search_.TakeChosen(); !chosen.empty())
      keys = chosen;
    pending_.insert(pending_.begin(), keys.begin(), keys.end());
  }

  // The next key typed ahead, taken as if it were typed now that the
  // screen has come (with the time it was typed, for type-to-find): in a
  // tree the keys of its sequence, elsewhere the key itself. False when
  // none is left that does something.
  bool GiveTypedAhead() {
    while (!typeahead_.empty()) {
      TypedAhead next = typeahead_.front();
      typeahead_.pop_front();
      if (terminal_.TooSmall() ? TooSmallKey(next.In) : Give(next.In, next.At))
        return true;
    }
    return false;
  }

  bool GivePending() {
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

  // A signal ends the wait: SIGINT as the break key (true, its word in the
  // buffer), any other by ending dirpick.
  bool Interrupted() {
    if (StopSignal) {
      Waiting = 0;
      throw Stopped{StopSignal};
    }
    if (!BreakPressed) return false;
    BreakPressed = 0;
    pc_.PushKey(BreakWord);
    return true;
  }

  // A folder is about to be read: take the keys typed meanwhile, and show
  // the reading message of a long scan.
  void Reading() {
    try {
      ReadingSteps();
    } catch (const std::bad_alloc &) {
      GoLean();
    }
  }

  void ReadingSteps() {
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

  // The scan's note in the row below the PC screen, or in the terminal's
  // title when there is no such row. True when it changed.
  bool ShowNote() {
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

  // The keys of the Linux program's own that no other help names.
  std::string KeyHint() const {
    return moves_.HiddenShown()
               ? "/ search  ? keys  \u2192 opens  . hides dot-folders"
               : "/ search  ? keys  \u2192 opens  . shows dot-folders";
  }

  // Keys typed while a tree is read are the program's typeahead, as on
  // DOS: kept as they came (the BIOS keeps 15 and drops the rest), and
  // taken one at each of the program's next waits, in a tree after the
  // move to the start folder, each as if typed then (End, letters, . and
  // the mouse too). Ctrl-C ends dirpick at once.
  // "/" typed while the tree is read (before any other key) opens the
  // search line on what is read so far, and the keys typed on go to it.
  bool TakeWhileReading(const Terminal::Input &in) {
    std::optional<Gesture> gesture = GestureOf(in);
    return gesture && search_.TakeWhileReading(*gesture);
  }

  void TakeTypeahead() {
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
  const std::string home_ = RealHome();
  bool inTree_ = false;
  std::size_t nodeLists_ = 0; // pc_.NodeLists() as last seen
  bool lean_ = false;         // memory ran out: no extras
  std::chrono::steady_clock::time_point lastShown_{};
  ScanProgress progress_;
  std::string noteShown_;
  bool titleSet_ = false;
  uint64_t shownGeneration_ = 0;
};

// Node memory for as many folders as half the host's memory holds at
// 256 bytes a folder, about what one costs in all (its node, and the host
// drive's listing, entry and name): the tree of any folder that memory
// allows opens, and past that the program's notice that memory ran out.
std::size_t NodeLimitForMemory() {
  constexpr std::size_t AtLeast = 1u << 20;
  long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || page <= 0) return AtLeast;
  uint64_t half =
      static_cast<uint64_t>(pages) * static_cast<uint64_t>(page) / 2;
  return static_cast<std::size_t>(
      std::clamp<uint64_t>(half / 256, AtLeast, UINT32_MAX - 1u));
}

// The PC the program runs on, as the options and the terminal's rows ask;
// fails when it cannot be that PC.
Outcome<std::unique_ptr<emu::Pc>> MakePc(const Options &options) {
  ScreenAsked asked{options.Adapter, options.Rows, options.Screen,
                    options.DosNames};
  Outcome<ScreenRows> screen =
      ChooseScreen(asked, options.Words, TerminalSizeNow());
  if (!screen) return screen.TakeFailure();
  std::vector<std::string> words = options.Words;
  if (screen->AddFontWord) words.insert(words.begin(), "/50");
  emu::Pc::Config config;
  config.Kind = screen->Adapter;
  config.Mode = options.Mode ? *options.Mode
                             : (options.Adapter == emu::Adapter::Mda ? 7 : 3);
  config.Font8x8 = options.Font8x8;
  config.Text = screen->Text;
  config.RecordVideo = false;
  config.NodeLimit = NodeLimitForMemory();
  std::unique_ptr<emu::Pc> pc;
  try {
    pc = std::make_unique<emu::Pc>(config);
  } catch (const std::invalid_argument &e) { // the emulated PC's own check
    return Fail(e.what());
  }
  pc->Install();
  pc->SetCommandTail(CommandTail(words));
  return pc;
}

constexpr const char *TooLittleMemory = "not enough memory to start";

// The host drives, with the current directory where dirpick starts.
Done SetUpRunDrives(emu::Pc &pc, const Options &options) {
  // "dirpick DIR" starts in DIR as if it were the working directory.
  const std::string startFolder =
      options.StartFolder.empty() ? WorkingFolder() : options.StartFolder;
  return SetUpDrives(pc, options.Drives, startFolder, ScanSettings(options));
}

// Runs the program on the terminal until it ends, and closes the
// terminal; what was typed and not read goes with it. The program's exit
// code, or none when a signal stopped it (stopStatus what dirpick exits
// with then). The search line puts the folders picked before first
// among equal matches. The drives are set up once the terminal is taken:
// no key typed meanwhile echoes, and Ctrl-C ends a wait on a file system
// that does not answer.
std::optional<int> RunSession(emu::Pc &pc, Terminal &terminal,
                              const Options &options, int &stopStatus,
                              FolderPreference picked, Done &setUp) {
  Session session(pc, terminal, options);
  session.PreferFolders(std::move(picked));
  SetWhileWaiting([&] { session.TakeTypeahead(); });
  std::optional<int> code;
  bool outOfMemory = false;
  try {
    setUp = SetUpRunDrives(pc, options);
    if (!setUp) {
      SetWhileWaiting(nullptr);
      terminal.Close();
      return code;
    }
    pc.SetIdleHook([&](emu::Pc &) { session.Idle(); });
    ForEachHostDrive(pc, [&](char, HostDrive &drive) {
      drive.SetReadHook([&] { session.Reading(); });
    });
    RunProgram();
  } catch (const emu::ProgramEnded &ended) {
    code = ended.Code;
  } catch (const LeftUnseen &) {
    code = 0;
  } catch (const Stopped &stop) {
    stopStatus = 128 + stop.Signal;
  } catch (const std::bad_alloc &) {
    // Out of memory where nothing could go on: as after the program's
    // own notice, the run ends and the working folder stays.
    outOfMemory = true;
    code = 0;
  }
  SetWhileWaiting(nullptr);
  terminal.Close();
  if (outOfMemory) std::fputs("dirpick: out of memory\n", stderr);
  return code;
}

// What the shell is told of a run that ended with code: the folder on
// standard output, the lines for standard error, the exit status.
int EndOfRun(emu::Pc &pc, const Options &options, int code, const Say &say) {
  RunEnd end;
  end.Code = code;
  end.Picked = EndedOnPick();
  if (end.Picked && end.Code == 0)
    end.PickedFolder = FolderAnswers(CurrentHostFolder(pc));
  end.WorkingFolder = WorkingFolder();
  return ReportEnd(end, options.Null, options.NoHistory, say);
}

} // namespace

Outcome<int> RunInTerminal(const Options &options, const Say &say) {
  Outcome<std::unique_ptr<emu::Pc>> made = Fail(TooLittleMemory);
  FolderPreference picked;
  try {
    made = MakePc(options);
    if (!made) return made.TakeFailure();
    if (Done given = CheckGivenFolders(options.Drives); !given)
      return given.TakeFailure();
    // Read before the terminal is taken, so that a history that cannot be
    // read is said on standard error before the screen.
    picked = PickedFolderPreference(HistoryFromEnvironment(options.NoHistory));
  } catch (const std::bad_alloc &) {
    return Fail(TooLittleMemory);
  }
  // Never destroyed: its drives' threads may wait in the kernel, and the
  // run ends without waiting for them (EndRun).
  emu::Pc &pc = *made->release();
  Terminal terminal;
  CatchSignals();
  if (Done opened = terminal.Open(options.Colour, ProcessTheShellWaitsFor());
      !opened)
    return opened.TakeFailure();
  int stopStatus = 0;
  Done setUp;
  std::optional<int> code =
      RunSession(pc, terminal, options, stopStatus, std::move(picked), setUp);
  if (!setUp) return setUp.TakeFailure();
  if (!code) return stopStatus;
  return EndOfRun(pc, options, *code, say);
}

} // namespace host
