// Terminal keys as BIOS key words (scan code * 256 + character), the form
// the emulated keyboard buffer holds.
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

constexpr uint16_t BreakWord = emu::key::CtrlBreak;
constexpr char32_t SecondF10 = 0x04; // Ctrl-D

} // namespace host
