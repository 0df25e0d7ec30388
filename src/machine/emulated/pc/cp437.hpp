// Code page 437, the PC's character set, shown as Unicode. One table for
// every front end: screen files, the terminal program, tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace emu {

// The glyph of a byte (00h and 20h are both a blank).
char32_t Cp437ToUnicode(uint8_t ch);
std::string Cp437ToUtf8(uint8_t ch);

// The byte showing a glyph; a blank gives 20h. Empty for glyphs code
// page 437 does not have.
std::optional<uint8_t> UnicodeToCp437(char32_t code);

std::string EncodeUtf8(char32_t code);
// Empty when the text is not well-formed UTF-8.
std::optional<std::u32string> DecodeUtf8(const std::string &text);

} // namespace emu
