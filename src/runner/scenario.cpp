/*
 * Runs the program once on an emulated PC and records what it shows and leaves behind. RunScenario
 * sets up the caller's screen, captures it as a baseline, then loads the drives, command tail and
 * typeahead. During the run the idle hook takes a screen at a wait and feeds the next key. The run
 * ends by exception: ProgramEnded leads to the exit screen and final state, while ProgramStopped
 * means the keys ran out. Other exceptions pass through to the caller of RunScenario.
 */
#include "runner/scenario.hpp"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "machine/emulated/formats/fixture.hpp"
#include "machine/machine.hpp"
#include "platform/console_report.hpp"

namespace runner {

namespace {

void PutText(emu::Pc &pc, int row, const char *text) {
  for (int column = 0; text[column] && column < pc.Columns(); ++column)
    pc.SetCell(column, row,
               static_cast<uint16_t>(0x0700 |
                                     static_cast<unsigned char>(text[column])));
}

void PutScreenFile(emu::Pc &pc, const emu::ScreenFile &screen) {
  for (int row = 0; row < screen.Rows && row < pc.Rows(); ++row)
    for (int column = 0; column < screen.Columns && column < pc.Columns();
         ++column)
      pc.SetCell(column, row, screen.Cell(column, row));
  // Screen files count the cursor from 1 and the machine counts from 0, so 1,1 becomes 0,0.
  pc.SetCursor(static_cast<uint8_t>(screen.CursorColumn - 1),
               static_cast<uint8_t>(screen.CursorRow - 1));
  pc.SetCursorShape(screen.ShapeStart, screen.ShapeEnd);
}

// The whole screen as the caller sees it: mode, rows, columns, every cell.
emu::ScreenFile WholeScreen(const emu::Pc &pc) {
  return emu::CaptureScreen(pc, 1, 1, pc.Columns(), pc.Rows());
}

// Mode, cursor and shape are not compared, so a screen counts as restored even when the cursor
// stands elsewhere.
bool SameCells(const emu::ScreenFile &a, const emu::ScreenFile &b) {
  return a.Rows == b.Rows && a.Columns == b.Columns && a.Cells == b.Cells;
}

// digits is a minimum width: 7 with two digits gives "07", while mode 0x103 still gives "103". The
// buffer has room for seven digits, enough for the 8-bit and 16-bit values passed here.
std::string Hex(unsigned value, int digits) {
  char text[8];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

FinalState TakeFinalState(emu::Pc &pc, const emu::ScreenFile &caller,
                          const emu::ScreenFile &now) {
  FinalState state;
  state.Exit = pc.ExitCode();
  state.Drive = pc.CurrentDrive();
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    emu::Drive *drive = pc.DriveAt(letter);
    // Letters without a drive get no line. A drive that is not ready gets one, but its directory
    // is not asked for.
    if (!drive) continue;
    state.Cwds.push_back(
        std::string{letter, ':', ' '} +
        (drive->Ready() ? pc.CurrentDir(letter) : std::string("not ready")));
  }
  // Mode, cursor and shape as the screen files give them.
  state.Mode = now.Mode;
  state.CursorColumn = now.CursorColumn;
  state.CursorRow = now.CursorRow;
  state.ShapeStart = now.ShapeStart;
  state.ShapeEnd = now.ShapeEnd;
  state.Attr = ConsoleReported().Attr;
  state.Restored = SameCells(now, caller);
  state.Waiting = pc.WaitingKeys();
  return state;
}

} // namespace

std::string FinalState::Text() const {
  std::string text = "exit " + std::to_string(Exit) + "\n";
  text += std::string("drive ") + Drive + "\n";
  for (const auto &cwd : Cwds)
    text += "cwd " + cwd + "\n";
  text += "mode " + Hex(Mode, 2) + "\n";
  text += "cursor " + std::to_string(CursorColumn) + "," +
          std::to_string(CursorRow) + "\n";
  text += "shape " + Hex(ShapeStart, 2) + "-" + Hex(ShapeEnd, 2) + "\n";
  text += "attr " + Hex(Attr, 2) + "\n";
  text += std::string("restored ") + (Restored ? "yes" : "no") + "\n";
  text += "waiting";
  if (Waiting.empty()) text += " none";
  for (uint16_t word : Waiting) {
    text += ' ';
    text += Hex(word, 4);
  }
  return text + "\n";
}

void PutDosSession(emu::Pc &pc) {
  static const char *const lines[] = {
      "C:\\>ver",      "", "MS-DOS Version 6.22", "",
      "C:\\>cd tools", "", "C:\\TOOLS>"};
  int row = 0;
  for (const char *line : lines)
    PutText(pc, row++, line);
  // Counted from 0: the last prompt is on row 6 and its nine characters fill columns 0 to 8.
  pc.SetCursor(9, 6);
}

namespace {

// The PC the options ask for; the caller's screen file, if any, gives the
// mode when no --mode does.
emu::Pc::Config ConfigFor(const ScenarioOptions &options,
                          const std::optional<emu::ScreenFile> &callerFile) {
  emu::Pc::Config config;
  config.Kind = options.Kind;
  config.Font8x8 = options.Font8x8;
  // An explicit mode wins over the file's. The cast keeps the low byte, so a file mode of 0x103
  // becomes 3, and the test further down turns the part that was cut off into Font8x8.
  if (options.Mode)
    config.Mode = *options.Mode;
  else if (callerFile)
    config.Mode = static_cast<uint8_t>(callerFile->Mode);
  else
    config.Mode = options.Kind == emu::Adapter::Mda ? 7 : 3;
  if (!options.Mode && callerFile && callerFile->Mode >= 0x100)
    config.Font8x8 = true;
  return config;
}

// The drives, the command tail and the typeahead.
void LoadInput(emu::Pc &pc, const ScenarioOptions &options) {
  if (!options.FixturePath.empty())
    emu::LoadFixtureFile(pc, options.FixturePath);
  else
    emu::LoadFixture(pc, options.FixtureText, "fixture");
  // Each word brings its own leading space: a and b give " a b", and no words give an empty tail.
  std::string tail;
  for (const auto &word : options.Words)
    tail += " " + word;
  pc.SetCommandTail(tail);
  // A refused key ends the setup with an error, so a run never starts with part of its typeahead
  // missing.
  for (uint16_t word : options.Typeahead)
    if (!pc.PushKey(word))
      throw std::invalid_argument("more typeahead than the keyboard buffer's "
                                  "15 keys");
}

void KeepScreen(const ScenarioOptions &options, const char *name,
                const emu::ScreenFile &screen) {
  if (!options.ScreensDir.empty())
    emu::WriteScreenFile(
        (std::filesystem::path(options.ScreensDir) / name).string(), screen);
}

// At each wait: the screen inside the console window into result, then
// the next key; past the last key the run stops.
void TakeScreensAndGiveKeys(emu::Pc &pc, const ScenarioOptions &options,
                            ScenarioResult &result) {
  // The hook holds references to options and result, so both must outlive the run. nextKey lives
  // inside the lambda and keeps its value between waits, hence mutable.
  pc.SetIdleHook(
      [&options, &result, nextKey = std::size_t{0}](emu::Pc &machine) mutable {
        // The program is about to wait: its report is up to date.
        const ConsoleReport &console = ConsoleReported();
        // The reported window counts from 0 and CaptureScreen from 1, so both corners move by one.
        result.Screens.push_back(emu::CaptureScreen(
            machine, console.WindowMinX + 1, console.WindowMinY + 1,
            console.WindowMaxX + 1, console.WindowMaxY + 1));
        char name[16];
        // The screen is already in the list, so the first file is 001.txt.
        std::snprintf(name, sizeof name, "%03zu.txt", result.Screens.size());
        KeepScreen(options, name, result.Screens.back());
        // Tested after the capture: with two keys, a third wait still records its screen and then
        // stops the run.
        if (nextKey >= options.Keys.size()) throw emu::ProgramStopped{};
        machine.PushKey(options.Keys[nextKey++]);
      });
}

} // namespace

ScenarioResult RunScenario(const ScenarioOptions &options) {
  std::optional<emu::ScreenFile> callerFile;
  if (!options.ScreenPath.empty())
    callerFile = emu::ReadScreenFile(options.ScreenPath);
  emu::Pc pc(ConfigFor(options, callerFile));

  // The caller's session: its mode was set, then its text was written.
  if (callerFile)
    PutScreenFile(pc, *callerFile);
  else
    PutDosSession(pc);
  // Taken from the machine, not from the file, so that it is captured the same way as the exit
  // screen it is compared with. It must come before RunProgram, which may draw over it.
  emu::ScreenFile caller = WholeScreen(pc);

  LoadInput(pc, options);
  if (!options.ScreensDir.empty())
    std::filesystem::create_directories(options.ScreensDir);
  ScenarioResult result;
  TakeScreensAndGiveKeys(pc, options, result);

  pc.Install();
  try {
    RunProgram();
  } catch (const emu::ProgramEnded &) {
    result.Ended = true;
    result.Exit = WholeScreen(pc);
    KeepScreen(options, "exit.txt", result.Exit);
    result.Final = TakeFinalState(pc, caller, result.Exit);
  } catch (const emu::ProgramStopped &) {
    // Exit and Final keep their defaults here; the screens gathered so far are still returned.
    result.Ended = false;
  }
  return result;
}

} // namespace runner
