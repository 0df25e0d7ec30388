/*
 * Translates key names into BIOS key words: KeyWord tries a single character, then the name table,
 * then hex, and ParseKeys applies it to each blank-separated name.
 */
#include "runner/key_names.hpp"

#include <cstring>
#include <sstream>
#include <stdexcept>
#include <strings.h>

#include "machine/emulated/pc/keys.hpp"

namespace runner {

namespace {

std::optional<uint16_t> CharacterKey(char ch) {
  uint8_t scan = emu::key::ScanCodeOf(ch);
  if (scan == 0) return std::nullopt;
  return static_cast<uint16_t>(scan << 8 | static_cast<unsigned char>(ch));
}

} // namespace

std::optional<uint16_t> KeyWord(const std::string &name) {
  // A single character is settled here, so "7" means the digit key and not a number.
  if (name.size() == 1) return CharacterKey(name[0]);
  for (const auto &key : emu::key::Names())
    if (strcasecmp(key.Name, name.c_str()) == 0) return key.Word;
  // Exactly four hex digits must follow the prefix, so the value fits 16 bits and std::stoul
  // cannot throw; setting bit 20h lets "0X" pass too.
  if (name.size() == 6 && name[0] == '0' && (name[1] | 0x20) == 'x' &&
      name.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos)
    return static_cast<uint16_t>(std::stoul(name.substr(2), nullptr, 16));
  return std::nullopt;
}

std::vector<uint16_t> ParseKeys(const std::string &names) {
  std::vector<uint16_t> words;
  std::istringstream in(names);
  for (std::string name; in >> name;) {
    auto word = KeyWord(name);
    if (!word) throw std::invalid_argument("unknown key '" + name + "'");
    words.push_back(*word);
  }
  return words;
}

} // namespace runner
