#include "app/exit_steps.hpp"

#include "app/driver.hpp"
#include "machine/machine.hpp"
#include "platform/console.hpp"
#include "platform/dos.hpp"

namespace {

// Leaves the caller in a directory that exists: the target, else the
// directory it started in, else the root of that drive.
bool EnterTarget() {
  if (ChangeDir(TargetDir) == 0) return true;
  if (ChangeDir(CallerDir) != 0) {
    Text255 root;
    root.Append(CallerDir.Text, 3);
    ChangeDir(root);
  }
  return false;
}

void RestoreCallerConsole() {
  SetTextMode(SavedMode);
  RestoreScreen(SavedScreen);
  RestoreCursor();
  MoveCursor(SavedCursorX, SavedCursorY);
  ConsoleAttr = static_cast<uint8_t>(SavedAttr);
}

} // namespace

void ExitSteps(uint8_t code) {
  if (!EnterTarget() && code == 0) code = ExitTargetFailed;
  RestoreCallerConsole();
  DosExit(code);
}

// The break key ends the program at once, but still leaves the caller in
// its start directory with its console as found, then echoes ^C as DOS
// does.
void EndOnBreak() {
  TargetDir = CallerDir;
  EnterTarget();
  RestoreCallerConsole();
  BiosTeletype('^');
  BiosTeletype('C');
  BiosTeletype('\r');
  BiosTeletype('\n');
  DosExit(ExitBreak);
}
