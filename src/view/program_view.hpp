// What a front end may read of the running program, and all it may read:
// the Linux program and dirpick-emu see the system through this header
// (and platform/console_report.hpp) only, which the layer check
// (tools/include_arrows.py) holds them to. Nothing here changes the
// program. Each function is defined beside the state it reads, named at
// each group; this header sits below them all so that each of those files
// includes it.
#pragma once

#include <cstdint>

#include "machine/machine.hpp"
#include "platform/bounded_string.hpp"
#include "platform/console_report.hpp" // ExitBreak

// ---- The nodes (tree/dir_node.cpp) -------------------------------------
// A directory of the current list, by its handle (NodeRef; NoNode for
// none), and the fields a front end reads; tree/dir_node.hpp has the rest.
NodeRef Prev(NodeRef n);
NodeRef Next(NodeRef n);
uint8_t Level(NodeRef n); // the root 1
Text255 Line(NodeRef n);  // the tree glyphs in front of the name
BoundedString<12> Name(NodeRef n);
// ParentPath followed by Name: "C:\WORK\TOOLS".
Text255 FullPath(NodeRef n);

// ---- The list (tree/dir_list.cpp) --------------------------------------
// The list's first node (the drive's root); NoNode before the first scan.
NodeRef ListHead();

// ---- The tree browser (browser/) ---------------------------------------
// What the browser shows, for a front end that adds its own keys as the
// browser's keys and moves straight to a node (PgDn, a click: see
// MoveKeyWord in machine/machine.hpp) or shows more of the same facts (the
// host path of the highlighted folder).

// The highlighted node while the key loop runs; NoNode outside it (drive
// prompt, notices, the scan). browser/key_loop.cpp.
NodeRef SelectedNode();
// The highlighted node's place in list order, the list's head 0 (what a
// move straight to a node, MoveKeyWord in machine/machine.hpp, is told
// with the node). browser/key_loop.cpp.
uint32_t SelectedPlace();
// Rows of a page (the view's height less its two empty lines), numbered 1
// to PageRows() from the top. browser/layout.cpp, beside the view.
uint8_t PageRows();
// The 0-based screen row of the page's row 1. browser/layout.cpp.
uint8_t PageTop();
// The 0-based screen columns of the view's first and last inside columns:
// the rows' markers stand in the first, their text ends by the last.
// browser/layout.cpp.
uint8_t PageLeft();
uint8_t PageRight();
// The path strip: "Selected path is " and the highlighted node's path,
// centred on 1-based row StripRow in StripWidth() columns from the 0-based
// column StripLeft() on (70 from 4 on 80 columns; the screen's width less
// 10 on any). browser/layout.cpp.
constexpr uint8_t StripRow = 2;
uint8_t StripWidth();
uint8_t StripLeft();
// The words before the path on the strip (the program drops their last
// blank when a path of PathLimit characters would not fit after them).
constexpr char StripLead[] = "Selected path is ";
// The page row of the highlighted node (1 to PageRows()): the console
// cursor's row, where the row painter leaves it. browser/rows.cpp.
uint8_t SelectedRow();

// ---- The drive prompt (prompts/drive_prompt.cpp) -----------------------
// Whether the drive prompt is up: from when F10 shows it until a drive is
// chosen or Esc leaves it (a refusal of a letter shows under it).
bool DrivePromptShown();
// Its text ("Type a letter from A - Z or press Esc") stands on the 1-based
// row DrivePromptRow from the 0-based column DrivePromptLeft() on, in a box
// over the rows above and below.
constexpr uint8_t DrivePromptRow = 12;
uint8_t DrivePromptLeft();

// ---- The longest path (app/driver.cpp) ---------------------------------
// The longest full path ("C:\A\B") the browser shows: a tree whose longest
// path is longer is refused with a notice, so a front end that reads its
// own folders leaves out those that would be longer.
constexpr uint16_t PathLimit = 54;

// ---- How the run ended (app/driver.cpp) --------------------------------
// True once the user picked a directory with Enter: the exit steps then
// make it current (or fall back when it cannot be entered). False when the
// run keeps the start directory (Esc, a notice, the break key) and while
// no choice is made yet.
bool EndedOnPick();
