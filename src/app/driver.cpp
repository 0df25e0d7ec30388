#include "app/driver.hpp"

#include "app/exit_steps.hpp"
#include "app/options.hpp"
#include "app/read_tree.hpp"
#include "browser/key_loop.hpp"
#include "platform/console.hpp"
#include "platform/dos.hpp"
#include "platform/screen_size.hpp"
#include "prompts/drive_prompt.hpp"
#include "prompts/notice.hpp"
#include "screen/video.hpp"
#include "state/colours.hpp"
#include "state/directories.hpp"
#include "state/flags.hpp"
#include "state/options.hpp"
#include "state/saved_console.hpp"
#include "tree/dir_list.hpp"
#include "view/program_view.hpp"

namespace {

bool PickedByEnter; // Enter chose TargetDir

bool FortyColumns(uint16_t mode) {
  uint8_t bios = static_cast<uint8_t>(mode & 0xFF);
  return bios == 0 || bios == 1;
}

// The screen writer lays out 80 columns, so a start in a 40-column mode
// runs in the 80-column mode of the same colour class, 2 or 3 (the drive
// prompt's refusal, 42 characters wide, thus always fits); the caller's
// mode comes back at exit.
uint16_t RunMode(uint16_t mode) {
  uint8_t bios = static_cast<uint8_t>(mode & 0xFF);
  return FortyColumns(mode) ? static_cast<uint16_t>(bios + 2) : bios;
}

uint16_t WideScreen[SavedCells];

// The 40-column screen's rows, each on a row of the mode the program runs
// in (set already), so the caller's screen still reads as it did behind
// the program.
const uint16_t *BackgroundFor(uint16_t mode) {
  if (!FortyColumns(mode)) return SavedScreen;
  for (uint16_t i = 0; i < SavedCells; ++i) {
    unsigned y = i / ModeColumns, x = i % ModeColumns;
    WideScreen[i] =
        x < NarrowColumns ? SavedScreen[y * NarrowColumns + x] : BlankCell;
  }
  return WideScreen;
}

void SetSchemeAttr() {
  SetConsoleAttr(static_cast<uint8_t>(TextBg * 16 + TextFg));
}

void StartUp() {
  SetBreakHandler(EndOnBreak);
  PickedByEnter = false;
  SavedCursorX = CursorX();
  SavedCursorY = CursorY();
  SavedAttr = ConsoleAttr;
  SavedMode = ConsoleMode;
  ClearMaxPathLen();
  HideCursor();
  SaveScreen(SavedScreen);
  ChooseColours();
  SetSchemeAttr();
  StartDir = GetCurrentDir(0);
  TargetDir = StartDir;
  CallerDir = StartDir;
  ParseOptions();
  DriveRequest = false;
  TreeTooLong = false;
  SetTextMode(static_cast<uint16_t>(RunMode(SavedMode) + FontFlag));
  Background = BackgroundFor(SavedMode);
  RestoreScreen(Background);
  SetSchemeAttr();
  HideCursor();
}

// One pass of the drive loop.
void ReadOrPrompt() {
  if (DriveRequest) {
    // Should the start directory have gone meanwhile, the prompt still
    // works from wherever the drive stands; the exit steps fall back on
    // their own.
    ChangeDir(StartDir);
    DriveChosen = SelectDrive();
    DriveRequest = false;
    StartDir = GetCurrentDir(0);
    if (DriveChosen) ReadTree();
  } else {
    ReadTree();
  }
}

void Browse() {
  RestoreScreen(Background);
  Choice choice = BrowseTree();
  if (choice.What == Outcome::Picked) {
    TargetDir = FullPath(choice.Node);
    PickedByEnter = true;
  }
  DriveRequest = choice.What == Outcome::WantsDrive;
}

} // namespace

bool EndedOnPick() {
  return PickedByEnter;
}

void ProgramMain() {
  StartUp();
  do {
    ReadOrPrompt();
    // An incomplete tree is never browsed; one that already holds a path
    // over the limit says so rather than that memory ran out.
    if (TreeHead == TreeTail && !OutOfNodes) {
      ShowNotice();
    } else if (MaxPathLen > PathLimit) {
      TreeTooLong = true;
      ShowNotice();
    } else if (OutOfNodes) {
      ShowNotice();
    } else {
      Browse();
    }
  } while (DriveRequest);
  ExitSteps(0);
}
