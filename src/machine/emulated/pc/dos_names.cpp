/*
 * Checks 8.3 names and converts between text, the fixed 11-byte form and paths held as lists of
 * parts. IsDosName refuses a bad name and changes nothing, while ToFcb takes any text,
 * upper-casing and cutting it to fit. FcbMatches compares byte by byte, so mask and name must both
 * have gone through ToFcb first.
 */
#include "machine/emulated/pc/dos_names.hpp"

#include <cstring>

namespace emu {

std::string UpperAscii(std::string text) {
  for (char &ch : text)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return text;
}

namespace {

// The bytes a name may hold: none up to the blank, no lower case letter,
// no wildcard, separator or other character DOS keeps out of names.
constexpr std::array<bool, 256> NameChars = [] {
  std::array<bool, 256> table{};
  // Starting above the blank leaves it and the control characters false; bytes from 80h up are
  // allowed.
  for (int byte = 0x21; byte < 256; ++byte)
    table[static_cast<std::size_t>(byte)] = !(byte >= 'a' && byte <= 'z');
  for (const char *ch = "\"/\\[]:|<>+=;,*?."; *ch; ++ch)
    table[static_cast<unsigned char>(*ch)] = false;
  return table;
}();

bool IsField(std::string_view text, std::size_t maxLength) {
  if (text.empty() || text.size() > maxLength) return false;
  for (char ch : text)
    if (!NameChars[static_cast<unsigned char>(ch)]) return false;
  return true;
}

char UpperAsciiChar(char ch) {
  return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}

// Copies one field of a name or mask into its FCB slot, upper-cased.
void FillField(std::string_view text, char *field, std::size_t width) {
  for (std::size_t i = 0; i < width && i < text.size(); ++i) {
    if (text[i] == '*') {
      for (std::size_t k = i; k < width; ++k)
        field[k] = '?';
      return;
    }
    field[i] = UpperAsciiChar(text[i]);
  }
}

} // namespace

bool IsDosName(std::string_view name) {
  std::size_t dot = 0;
  while (dot < name.size() && name[dot] != '.')
    ++dot;
  // "NAME." fails below, since IsField refuses an empty extension; "A.B.C" fails because the dot
  // is not in NameChars.
  if (dot == name.size()) return IsField(name, 8);
  return IsField(name.substr(0, dot), 8) && IsField(name.substr(dot + 1), 3);
}

FcbName ToFcb(std::string_view nameOrMask) {
  FcbName fcb;
  fcb.fill(' ');
  // Split at the dot, "." would come out as all blanks.
  if (nameOrMask == "." || nameOrMask == "..") {
    std::memcpy(fcb.data(), nameOrMask.data(), nameOrMask.size());
    return fcb;
  }
  auto dot = nameOrMask.find('.');
  FillField(nameOrMask.substr(0, dot), fcb.data(), 8);
  if (dot != std::string_view::npos)
    FillField(nameOrMask.substr(dot + 1), fcb.data() + 8, 3);
  return fcb;
}

bool FcbMatches(const FcbName &mask, const FcbName &name) {
  // "*.*" becomes eleven "?" and matches names without an extension too; "*" leaves the extension
  // blank and matches only those.
  for (std::size_t i = 0; i < mask.size(); ++i)
    if (mask[i] != '?' && mask[i] != name[i]) return false;
  return true;
}

DosPath ParseDosPath(std::string_view text) {
  DosPath path;
  // Starts past "X:\", so shorter text gives the root.
  for (std::size_t at = 3; at < text.size();) {
    std::size_t end = text.find('\\', at);
    if (end == std::string_view::npos) end = text.size();
    if (end > at) path.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  return path;
}

std::string DosPathText(char letter, const DosPath &path) {
  std::string text{letter, ':'};
  if (path.empty()) return text + '\\';
  std::size_t size = 2;
  for (const auto &part : path)
    size += 1 + part.size();
  text.reserve(size);
  for (const auto &part : path)
    text.append(1, '\\').append(part);
  return text;
}

} // namespace emu
