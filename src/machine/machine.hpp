// What dirpick needs of a PC, at the level of the calls a real-mode DOS
// program makes: BIOS video and keyboard, DOS int 21h, the colour adapter's
// status port, the interrupt flag, text-mode video memory, node memory and
// the end of the process; and the one call the other way, the program's
// entry (RunProgram), which the program provides and a machine's start-up
// code calls.
//
// Every machine implements exactly the other functions, with these names:
//   machine/dos/       a real PC under DOS (DIRPICK.COM)
//   machine/emulated/  a PC modelled in memory (tests, the Linux program)
// Nothing above this header knows which machine it runs on. It is compiled
// freestanding for DOS too, so it uses <cstdint> and <cstddef> only.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- BIOS video (int 10h) ----------------------------------------------

// 0Fh: the current video mode (AL) and the number of text columns (AH).
uint8_t BiosGetMode();
uint8_t BiosGetColumns();

// 00h: set a video mode. Clears the screen, homes the cursor of page 0 and
// gives it the mode's standard shape.
void BiosSetMode(uint8_t mode);

// 1112h: load the 8x8 ROM font into the current text mode (43 rows on an
// EGA, 50 on a VGA; nothing on adapters without it).
void BiosLoadFont8x8();

// The number of text rows on screen, as the BIOS data area reports it
// (0040:0084 holds rows - 1 on EGA and later; 25 on older adapters).
uint8_t BiosGetRows();

// The height of the characters in scan lines, as the BIOS data area keeps
// it (0040:0085 on EGA and later): 8 with the 8x8 font, 14 or 16 without;
// 8 on a CGA, whose characters are 8 lines high.
uint8_t BiosGetCharHeight();

// 01h: cursor shape, start and end scan line (bit 5 of start hides it).
void BiosSetCursorShape(uint8_t start, uint8_t end);

// 02h / 03h: cursor position of page 0, 0-based column and row.
void BiosSetCursorPos(uint8_t column, uint8_t row);
uint8_t BiosGetCursorColumn();
uint8_t BiosGetCursorRow();

// 03h: the cursor shape in force (start line in the high byte, end line in
// the low byte).
uint16_t BiosGetCursorShape();

// 06h: scroll a window up by lines (0 clears it), filling with blanks in
// attr. Corners are 0-based and inclusive.
void BiosScrollUp(uint8_t lines, uint8_t attr, uint8_t left, uint8_t top,
                  uint8_t right, uint8_t bottom);

// 08h: the cell under the cursor of page 0 (attribute in the high byte,
// character in the low byte).
uint16_t BiosReadCell();

// 0Eh: teletype output of one character at the cursor (CR, LF, BS, BEL
// handled; scrolls at the bottom).
void BiosTeletype(uint8_t ch);

// ---- BIOS keyboard (int 16h) -------------------------------------------

// Waits for a key and takes it: scan code in the high byte, character in
// the low byte. A Ctrl-Break is delivered as the word 0000h.
uint16_t BiosReadKey();

// Whether a key word is waiting; it stays in the buffer.
bool BiosKeyWaiting();

// Empties the keyboard buffer.
void BiosFlushKeys();

// A move of the tree browser's highlight, straight to a node: a machine
// run by a front end of its own (the emulated PC in the Linux program)
// puts the key word MoveKeyWord in the buffer, among the keys, for a move
// that would take many Ups or Downs, and TakenMove then tells where to.
// No key of a real keyboard gives scan code FFh, and a real PC's TakenMove
// tells of none.
constexpr uint16_t MoveKeyWord = 0xFF00;
struct MoveTarget {
  uint32_t Node;  // the node to highlight (a NodeRef); 0 for none
  uint32_t Place; // its place in list order, the list's head 0
};
// The move of the MoveKeyWord taken last, once; Node 0 when there is none.
MoveTarget TakenMove();

// ---- Ports, interrupts and video memory --------------------------------

uint8_t PortIn(uint16_t port);
void DisableInterrupts();
void EnableInterrupts();

// Text-mode video memory at segment seg (B000h or B800h); offsets in bytes.
// A cell is one 16-bit word: character low, attribute high.
void VideoPoke(uint16_t seg, uint16_t offset, uint16_t cell);
uint16_t VideoPeek(uint16_t seg, uint16_t offset);
// One block move of count cells, with no waiting (the monochrome path).
void VideoBlockWrite(uint16_t seg, uint16_t offset, const uint16_t *cells,
                     uint16_t count);
void VideoBlockRead(uint16_t seg, uint16_t offset, uint16_t *cells,
                    uint16_t count);

// ---- DOS (int 21h) -------------------------------------------------------

// DOS error codes the program meets. A request that meets a critical
// error fails at once with 150 + the critical error's code (no "Abort,
// Retry, Fail?").
constexpr uint16_t DosErrPathNotFound = 3;
constexpr uint16_t DosErrInvalidDrive = 15;
constexpr uint16_t DosErrNoMoreFiles = 18;
constexpr uint16_t DosCriticalErrorBase = 150;
constexpr uint16_t DosErrNotReady = DosCriticalErrorBase + 2;

// 19h: current drive, 0 = A.
uint8_t DosCurrentDrive();
// 0Eh: select the current drive, 0 = A (callers check with 19h).
void DosSelectDrive(uint8_t drive);
// 36h: free space of a drive (0 = current, 1 = A); returns AX, FFFFh for an
// invalid or not ready drive.
uint16_t DosFreeSpace(uint8_t drive);
// 47h: current directory of a drive (0 = current, 1 = A) as ASCIZ into
// path (64 bytes): upper case, no drive, no leading backslash. Returns 0 or
// a DOS error code.
uint16_t DosGetCurrentDir(uint8_t drive, char *path);
// 3Bh: change directory to the ASCIZ path. Returns 0 or a DOS error code.
uint16_t DosChangeDir(const char *path);

// The 43-byte disk transfer area that find first / find next fill.
struct DosFindRecord {
  uint8_t Reserved[21];
  uint8_t Attr;
  uint16_t Time;
  uint16_t Date;
  uint32_t Size;
  char Name[13]; // ASCIZ, 8.3
} __attribute__((packed));
static_assert(sizeof(DosFindRecord) == 43, "DOS DTA layout");

// 1Ah: where find first / find next put their results.
void DosSetDta(DosFindRecord *dta);
// 4Eh / 4Fh: returns 0 when an entry was found, else a DOS error code.
uint16_t DosFindFirst(const char *mask, uint16_t attributes);
uint16_t DosFindNext();

// The command tail as the PSP holds it at 80h: length, then the text.
// Copies at most 127 characters into tail; returns the length.
uint8_t DosCommandTail(char *tail);

// 4Ch: end the process. Never returns.
[[noreturn]] void DosExit(uint8_t code);

// ---- The program ---------------------------------------------------------

// The program's entry (app/program.cpp), which every machine's start-up
// code calls once the machine is set up: sets up the console services,
// finds the video adapter and runs the program driver. Ends the process
// through DosExit; never returns.
[[noreturn]] void RunProgram();

// ---- Node memory ---------------------------------------------------------

// A handle to one fixed-size record in node memory; 0 is "none". On the
// emulated machine it names a record in a pool, on DOS a segment in
// conventional memory outside the program's own or a record in extended
// memory (XMS).
using NodeRef = uint32_t;
constexpr NodeRef NoNode = 0;

// Takes one record of size bytes (always the same size); NoNode when no
// memory is left. Records are given back only all together, by NodeFreeAll.
NodeRef NodeAlloc(uint16_t size);
// Gives every record back: the handles taken so far are no longer valid,
// and the next NodeAlloc starts from empty node memory, so a new read of a
// drive has as much room as the first one had.
void NodeFreeAll();
void NodeRead(NodeRef node, uint16_t offset, void *into, uint16_t count);
void NodeWrite(NodeRef node, uint16_t offset, const void *from, uint16_t count);
