// Terminal keys as BIOS key words (scan code * 256 + character), the form
// the emulated keyboard buffer holds, and back again for keys left unread.
#pragma once

#include <cstdint>
#include <optional>

#include "machine/emulated/pc/keys.hpp"

namespace host {

// An ncurses function-key code (KEY_UP, KEY_F(10), ...); empty for keys a
// PC keyboard does not have.
std::optional<uint16_t> FunctionKeyWord(int key);

// A character typed (Unicode); empty when code page 437 has no such
// character. Ctrl-D stands for F10, which several terminals keep for their
// own menu.
std::optional<uint16_t> CharacterWord(char32_t ch);

// The ncurses key code of an extended key word (character 0), for giving a
// key back to the terminal; 0 when there is none.
int FunctionKeyOf(uint16_t word);

constexpr uint16_t BreakWord = emu::key::CtrlBreak;
// Stands in the emulated keyboard buffer for a key the program only looked
// for (at a notice): the key itself stays unread in the terminal, for the
// shell. No real key has this word.
constexpr uint16_t KeyLeftInTerminal = 0xFFFF;
constexpr char32_t SecondF10 = 0x04; // Ctrl-D

} // namespace host
