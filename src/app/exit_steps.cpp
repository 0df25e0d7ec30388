#include "app/exit_steps.hpp"

#include "app/driver.hpp"
#include "machine/machine.hpp"
#include "platform/console.hpp"
#include "platform/dos.hpp"
#include "screen/video.hpp"
#include "state/directories.hpp"
#include "state/saved_console.hpp"

namespace {

// The drive letter, colon and backslash a path begins with.
constexpr uint8_t RootLength = 3;

// Leaves the caller in a directory that exists: the target, else the
// directory it started in, else the root of that drive.
bool EnterTarget(const Text255 &target) {
  if (ChangeDir(target) == 0) return true;
  if (ChangeDir(CallerDir) != 0) {
    Text255 root;
    root.Append(CallerDir.Text, RootLength);
    ChangeDir(root);
  }
  return false;
}

void RestoreCallerConsole() {
  SetTextMode(SavedMode);
  RestoreScreen(SavedScreen);
  RestoreCursor();
  MoveCursor(SavedCursorX, SavedCursorY);
  SetConsoleAttr(static_cast<uint8_t>(SavedAttr));
}

} // namespace

void ExitSteps(uint8_t code) {
  if (!EnterTarget(TargetDir) && code == 0) code = ExitTargetFailed;
  RestoreCallerConsole();
  EndProgram(code);
}

// The break key ends the program at once, but still leaves the caller in
// its start directory with its console as found, then echoes ^C as DOS
// does.
void EndOnBreak() {
  EnterTarget(CallerDir);
  RestoreCallerConsole();
  BiosTeletype('^');
  BiosTeletype('C');
  BiosTeletype('\r');
  BiosTeletype('\n');
  EndProgram(ExitBreak);
}
