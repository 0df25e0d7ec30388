// Keys by name, as BIOS key words (scan code * 256 + character) with the
// scan codes of a US keyboard: "Up", "F10", "Enter", "CtrlBreak", a single
// character such as "d" or "7", or a word in hex such as "0x4800".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace runner {

// Empty for a name no key has.
std::optional<uint16_t> KeyWord(const std::string &name);

// Blank-separated names; throws std::invalid_argument naming the first
// unknown one.
std::vector<uint16_t> ParseKeys(const std::string &names);

} // namespace runner
