#include "host/drives/host_drive_names.hpp"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "host/drives/host_name_letters.hpp"

namespace host {
namespace {

// Characters DOS allows in a name: letters, digits, these signs, and the
// code page 437 capitals that DosLettersOf leaves (its only bytes from
// 80h up).
bool IsDosChar(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
      (c >= '0' && c <= '9') || c >= 0x80)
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

bool IsAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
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

// The 8.3 name that letters (DosLettersOf) make, or empty.
std::string ShortFormOf(std::string_view letters) {
  std::size_t dot = letters.find('.');
  std::string_view base = letters.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos
                             ? std::string_view()
                             : letters.substr(dot + 1);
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

// What every alias of a name is made of: its base cut to the six
// characters a one-digit N leaves room for, and its extension.
struct AliasParts {
  std::string Base; // never empty: "_" for a name of dots and blanks
  std::string Ext;
};

AliasParts AliasPartsOf(std::string_view letters) {
  std::size_t lead = letters.find_first_not_of('.');
  std::string_view rest = lead == std::string_view::npos ? std::string_view()
                                                         : letters.substr(lead);
  std::size_t dot = rest.rfind('.');
  std::string_view ext =
      dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
  AliasParts parts{AliasChars(rest.substr(0, dot), 6), AliasChars(ext, 3)};
  if (parts.Base.empty()) parts.Base.push_back('_');
  return parts;
}

// The alias with number n: as many base characters as "~N" leaves room
// for in eight.
std::string AliasText(const AliasParts &parts, unsigned n) {
  std::string number = std::to_string(n);
  std::string out = parts.Base.substr(0, 7 - number.size());
  out.append(1, '~').append(number);
  if (!parts.Ext.empty()) out.append(1, '.').append(parts.Ext);
  return out;
}

} // namespace

std::string ShortNameOf(std::string_view host) {
  return ShortFormOf(DosLettersOf(host));
}

std::string AliasOf(std::string_view host, unsigned n) {
  return AliasText(AliasPartsOf(DosLettersOf(host)), n);
}

std::vector<std::string>
AssignDosNames(const std::vector<std::string> &hostNames) {
  const std::size_t count = hostNames.size();
  std::vector<std::string> names(count);
  std::vector<std::string> letters(count);
  std::unordered_set<std::string> taken;
  taken.reserve(count * 2);
  // Real 8.3 names first, then names whose letters make one, so neither
  // an alias nor a transliteration ever displaces a name DOS could hold.
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t i = 0; i < count; ++i) {
      bool ascii = IsAscii(hostNames[i]);
      if (ascii != (pass == 0)) continue;
      letters[i] = ascii ? hostNames[i] : DosLettersOf(hostNames[i]);
      std::string shortName = ShortFormOf(letters[i]);
      if (!shortName.empty() && taken.insert(shortName).second)
        names[i] = std::move(shortName);
    }
  // Every alias "PREFIX~N.EXT" with N of d digits belongs to one series,
  // (PREFIX, d, EXT), whatever name it came from. Each series keeps the N
  // below which all its aliases are taken, so every alias is found in
  // steps that are not repeated for the next name of the series: linear
  // in the names however many of them share a prefix.
  std::unordered_map<std::string, unsigned> seriesNext;
  for (std::size_t i = 0; i < count; ++i) {
    if (!names[i].empty()) continue;
    AliasParts parts = AliasPartsOf(letters[i]);
    unsigned first = 1;
    for (unsigned digits = 1; digits <= 7 && names[i].empty(); ++digits) {
      unsigned end = first * 10; // the first N with one digit more
      std::string series = parts.Base.substr(0, 7 - digits);
      series.append(1, '~').append(1, char('0' + digits));
      series.append(1, '.').append(parts.Ext);
      unsigned &n = seriesNext.try_emplace(series, first).first->second;
      for (; n < end; ++n) {
        std::string alias = AliasText(parts, n);
        if (taken.insert(alias).second) {
          names[i] = std::move(alias);
          ++n;
          break;
        }
      }
      first = end;
    }
  }
  return names;
}

} // namespace host
