// DOS services the program relies on: current drive and directory, change
// of directory, and the directory search.
#pragma once

#include <cstdint>

#include "machine/machine.hpp"
#include "platform/bounded_string.hpp"

// The record of the one directory search in progress.
extern DosFindRecord DirSearch;
// 0 after a search step that found an entry, else the DOS error code.
extern uint16_t FindError;

// drive 0 is the current drive, 1 is A. "X:\" followed by the path, no
// trailing backslash except at the root; "X:\" alone when DOS refuses.
Text255 GetCurrentDir(uint8_t drive);

// An empty text does nothing. "X:" in front selects drive X first (error
// 15 when DOS does not make it current); otherwise the whole text (its
// first 127 characters) goes to DOS. Returns 0 or the DOS error code.
uint16_t ChangeDir(const Text255 &path);

// Find first / find next with the record as the disk transfer area; both
// set FindError. The mask's first 79 characters are used.
void DirFindFirst(const BoundedString<12> &mask, uint8_t attributes,
                  DosFindRecord &search);
void DirFindNext(DosFindRecord &search);

// The found entry's name as a text.
BoundedString<12> FoundName(const DosFindRecord &search);

// DOS's current drive as an upper-case letter.
char CurrentDriveLetter();
