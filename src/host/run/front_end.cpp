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
#include "host/run/session.hpp"
#include "host/run/stand_in.hpp"
#include "host/shell/result.hpp"
#include "host/shell/shell_init.hpp"
#include "host/terminal/key_words.hpp"
#include "host/terminal/terminal.hpp"
#include "machine/machine.hpp"
#include "view/program_view.hpp"

namespace host {
namespace {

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
