/*
 * Turns history entries into the history file's text and back. Reading splits the text at newlines
 * and passes each line that is neither blank nor a # line to a parser that wants two plain decimal
 * fields and an escaped folder, apart by tabs. A line that fails a check is counted and dropped
 * while the others still stand. Writing escapes the tabs and newlines inside folders, so they
 * cannot be taken for the ones that separate fields and lines. The functions keep no state between
 * calls.
 */
#include "host/history/history_text.hpp"

#include <cstdint>

namespace host {
namespace {

const char Header[] =
    "# dirpick history: picks, last pick (seconds since 1970, UTC), folder\n";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A field of 1 to maxDigits decimal digits, no sign, no blank.
bool Digits(std::string_view text, std::size_t maxDigits, uint64_t &value) {
  // The length limit also keeps the sum below from wrapping: the callers allow 7 and 12 digits,
  // and up to 19 fit in 64 bits.
  if (text.empty() || text.size() > maxDigits) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return true;
}

// Sets entry only once all three fields have passed. The folder is everything after the second
// tab; a further raw tab in it is refused by UnescapeFolder as a control byte.
bool ParseLine(std::string_view line, HistoryEntry &entry) {
  std::size_t tab1 = line.find('\t');
  if (tab1 == std::string_view::npos) return false;
  std::size_t tab2 = line.find('\t', tab1 + 1);
  if (tab2 == std::string_view::npos) return false;
  uint64_t count = 0, last = 0;
  if (!Digits(line.substr(0, tab1), 7, count) || count == 0 ||
      count > CountLimit)
    return false;
  if (!Digits(line.substr(tab1 + 1, tab2 - tab1 - 1), 12, last)) return false;
  std::string folder;
  if (!UnescapeFolder(line.substr(tab2 + 1), folder) ||
      !PlainAbsoluteFolder(folder))
    return false;
  entry = {std::move(folder), static_cast<uint32_t>(count),
           static_cast<int64_t>(last)};
  return true;
}

} // namespace

std::string EscapeFolder(std::string_view folder) {
  static const char Hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(folder.size());
  for (char c : folder) {
    // Unsigned, because where char is signed the bytes of UTF-8 text are negative: they would pass
    // for control bytes and index Hex below its start.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\')
      out += "\\\\";
    else if (c == '\t')
      out += "\\t";
    else if (c == '\n')
      out += "\\n";
    else if (byte < 0x20 || byte == 0x7F)
      out += {'\\', 'x', Hex[byte >> 4], Hex[byte & 15]};
    else
      out += c;
  }
  return out;
}

bool UnescapeFolder(std::string_view text, std::string &folder) {
  folder.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false; // written escaped
    if (c != '\\') {
      folder += c;
      continue;
    }
    if (++i >= text.size()) return false;
    const char kind = text[i];
    if (kind == '\\' || kind == 't' || kind == 'n') {
      folder += kind == '\\' ? '\\' : kind == 't' ? '\t' : '\n';
      continue;
    }
    // Here i is on the x and both digits must follow: in \x1b they are 1 and b, giving 1 * 16 + 11
    // = 27.
    if (kind != 'x' || i + 2 >= text.size()) return false;
    const int high = HexDigit(text[i + 1]), low = HexDigit(text[i + 2]);
    if (high < 0 || low < 0 || (high == 0 && low == 0)) return false;
    folder += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

bool PlainAbsoluteFolder(std::string_view folder) {
  if (folder.empty() || folder[0] != '/' || folder.size() > FolderPathLimit)
    return false;
  if (folder == "/") return true;
  if (folder.back() == '/') return false;
  // For "/a/b" the parts start at 1 and 3, then at becomes 5, past the size of 4, and the loop
  // ends.
  for (std::size_t at = 1; at <= folder.size();) {
    std::size_t end = folder.find('/', at);
    if (end == std::string_view::npos) end = folder.size();
    std::string_view part = folder.substr(at, end - at);
    if (part.empty() || part == "." || part == ".." ||
        part.find('\0') != std::string_view::npos)
      return false;
    at = end + 1;
  }
  return true;
}

ParsedHistory ParseHistory(std::string_view text) {
  ParsedHistory parsed;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    // A last line without its newline was cut short (a file read only in
    // part): it is left out.
    if (end == std::string_view::npos) {
      ++parsed.LeftOut;
      break;
    }
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    // Not counted as left out. No entry is lost to the # test, since an entry starts with a digit.
    if (line.empty() || line[0] == '#') continue;
    HistoryEntry entry;
    if (ParseLine(line, entry))
      parsed.Entries.push_back(std::move(entry));
    else
      ++parsed.LeftOut;
  }
  return parsed;
}

std::string FormatHistory(const std::vector<HistoryEntry> &entries) {
  std::string text = Header;
  for (const HistoryEntry &entry : entries)
    text += std::to_string(entry.Count) + '\t' + std::to_string(entry.Last) +
            '\t' + EscapeFolder(entry.Folder) + '\n';
  return text;
}

} // namespace host
