#include "machine/emulated/host_drive_names.hpp"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace emu {
namespace {

// Characters DOS allows in a name besides letters and digits.
bool IsDosChar(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
      (c >= '0' && c <= '9'))
    return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(static_cast<char>(c)) !=
         std::string_view::npos;
}

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
}

bool IsDeviceName(std::string_view base) {
  static const char *const devices[] = {"CON", "PRN", "AUX", "NUL", "CLOCK$"};
  for (const char *d : devices)
    if (base == d) return true;
  return base.size() == 4 &&
         (base.substr(0, 3) == "COM" || base.substr(0, 3) == "LPT") &&
         base[3] >= '1' && base[3] <= '9';
}

// Upper case, blanks and dots dropped, other disallowed characters as "_".
std::string AliasChars(std::string_view part, std::size_t max) {
  std::string out;
  for (char c : part) {
    if (out.size() == max) break;
    if (c == ' ' || c == '.') continue;
    out += IsDosChar(static_cast<unsigned char>(c)) ? Upper(c) : '_';
  }
  return out;
}

unsigned Digits(unsigned n) {
  unsigned d = 1;
  while (n >= 10) {
    n /= 10;
    ++d;
  }
  return d;
}

} // namespace

std::string ShortNameOf(std::string_view host) {
  std::size_t dot = host.find('.');
  std::string_view base = host.substr(0, dot);
  std::string_view ext =
      dot == std::string_view::npos ? std::string_view() : host.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return {};
  if (dot != std::string_view::npos && ext.empty())
    return {}; // "NAME." has no DOS form
  for (char c : base)
    if (!IsDosChar(static_cast<unsigned char>(c))) return {};
  for (char c : ext)
    if (!IsDosChar(static_cast<unsigned char>(c))) return {};
  std::string out;
  for (char c : base)
    out += Upper(c);
  if (IsDeviceName(out)) return {};
  if (!ext.empty()) {
    out += '.';
    for (char c : ext)
      out += Upper(c);
  }
  return out;
}

std::string AliasOf(std::string_view host, unsigned n) {
  std::size_t lead = host.find_first_not_of('.');
  std::string_view rest =
      lead == std::string_view::npos ? std::string_view() : host.substr(lead);
  std::size_t dot = rest.rfind('.');
  std::string_view base = rest.substr(0, dot);
  std::string_view ext =
      dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
  std::string suffix(1, '~');
  suffix.append(std::to_string(n));
  std::string out = AliasChars(base, 8 - suffix.size());
  if (out.empty()) out.push_back('_');
  out += suffix;
  std::string e = AliasChars(ext, 3);
  if (!e.empty()) out.append(1, '.').append(e);
  return out;
}

std::vector<std::string>
AssignDosNames(const std::vector<std::string> &hostNames) {
  std::vector<std::string> names(hostNames.size());
  std::unordered_set<std::string> taken;
  taken.reserve(hostNames.size() * 2);
  // Names that fit keep their own form first, so no alias ever displaces
  // a real 8.3 name.
  for (std::size_t i = 0; i < hostNames.size(); ++i) {
    std::string shortName = ShortNameOf(hostNames[i]);
    if (!shortName.empty() && taken.insert(shortName).second)
      names[i] = std::move(shortName);
  }
  // Where the search for a free N resumes for each alias stem, so a folder
  // of many names with one prefix stays linear.
  std::unordered_map<std::string, unsigned> nextN;
  for (std::size_t i = 0; i < hostNames.size(); ++i) {
    if (!names[i].empty()) continue;
    std::string stem = AliasOf(hostNames[i], 1);
    unsigned &n = nextN.try_emplace(stem, 1u).first->second;
    for (;; ++n) {
      std::string alias = AliasOf(hostNames[i], n);
      if (Digits(n) > 6)
        break; // never reached: a folder would need a million clashes
      if (taken.insert(alias).second) {
        names[i] = std::move(alias);
        ++n;
        break;
      }
    }
  }
  return names;
}

} // namespace emu
