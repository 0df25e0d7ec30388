#include "runner/key_names.hpp"

#include <cstring>
#include <sstream>
#include <stdexcept>
#include <strings.h>

namespace runner {

namespace {

struct NamedKey {
  const char *Name;
  uint16_t Word;
};

constexpr NamedKey NamedKeys[] = {
    {"Up", 0x4800},        {"Down", 0x5000},  {"Left", 0x4B00},
    {"Right", 0x4D00},     {"Home", 0x4700},  {"End", 0x4F00},
    {"PgUp", 0x4900},      {"PgDn", 0x5100},  {"Ins", 0x5200},
    {"Del", 0x5300},       {"Enter", 0x1C0D}, {"Esc", 0x011B},
    {"Tab", 0x0F09},       {"Space", 0x3920}, {"Backspace", 0x0E08},
    {"CtrlBreak", 0x0000}, {"F1", 0x3B00},    {"F2", 0x3C00},
    {"F3", 0x3D00},        {"F4", 0x3E00},    {"F5", 0x3F00},
    {"F6", 0x4000},        {"F7", 0x4100},    {"F8", 0x4200},
    {"F9", 0x4300},        {"F10", 0x4400},   {"F11", 0x8500},
    {"F12", 0x8600},
};

// The rows of a US keyboard, each character with its scan code; the
// shifted character shares its key's scan code.
struct KeyRow {
  uint8_t FirstScan;
  const char *Plain;
  const char *Shifted;
};

constexpr KeyRow KeyRows[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
};

std::optional<uint16_t> CharacterKey(char ch) {
  for (const auto &row : KeyRows)
    for (const char *keys : {row.Plain, row.Shifted})
      if (const char *at = std::strchr(keys, ch); at && ch)
        return static_cast<uint16_t>((row.FirstScan + (at - keys)) << 8 |
                                     static_cast<unsigned char>(ch));
  return std::nullopt;
}

} // namespace

std::optional<uint16_t> KeyWord(const std::string &name) {
  if (name.size() == 1) return CharacterKey(name[0]);
  for (const auto &key : NamedKeys)
    if (strcasecmp(key.Name, name.c_str()) == 0) return key.Word;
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
