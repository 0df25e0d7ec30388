#include "host/search/fuzzy_match.hpp"

#include <algorithm>
#include <cstring>

namespace host {
namespace {

// What each matched character is worth.
constexpr int32_t PerCharacter = 16;
constexpr int32_t InLastName = 8;    // inside the folder's own name
constexpr int32_t AtNameStart = 12;  // the first character of a name
constexpr int32_t AtWordStart = 8;   // after - _ . or a blank
constexpr int32_t AtCaseOrDigit = 4; // where letters and digits meet
constexpr int32_t InARun = 10;       // right after the one matched before
constexpr int32_t GapOpen = 4, GapPerCharacter = 1, LongestGap = 24;
// The whole last name, or all of a word in a row (more when the word
// ends the folder's name).
constexpr int32_t WholeName = 24, WholeWord = 8, WordEndsName = 3;
constexpr int32_t PerLevel = 2;
// Occurrences of a word tried in a row, from the right.
constexpr int RunsTried = 16;

std::size_t CharLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1; // a stray byte stands for itself
}

// A word and its characters (each as its bytes).
struct Atoms {
  std::string_view Word;
  const std::vector<std::string_view> &Each;
};

std::vector<std::string_view> CharactersOf(std::string_view word) {
  std::vector<std::string_view> each;
  for (std::size_t i = 0; i < word.size();) {
    std::size_t n = std::min(CharLength(static_cast<unsigned char>(word[i])),
                             word.size() - i);
    each.push_back(word.substr(i, n));
    i += n;
  }
  return each;
}

// Room for the positions of a word's characters, kept between calls.
constexpr std::size_t LongestWord = 256;
using Positions = std::size_t[LongestWord];

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || static_cast<unsigned char>(c) >= 0x80;
}

int32_t BoundaryBonus(std::string_view path, std::size_t pos) {
  if (pos == 0) return AtNameStart;
  char before = path[pos - 1], here = path[pos];
  if (before == '/') return AtNameStart;
  if (before == '-' || before == '_' || before == '.' || before == ' ')
    return AtWordStart;
  if ((IsDigit(before) && IsLetter(here)) ||
      (IsLetter(before) && IsDigit(here)))
    return AtCaseOrDigit;
  return 0;
}

// The first place at or after from where atom stands; npos when none.
std::size_t FindForward(std::string_view path, std::size_t from,
                        std::string_view atom) {
  if (atom.size() == 1) {
    if (from >= path.size()) return std::string_view::npos;
    const void *at =
        std::memchr(path.data() + from, atom[0], path.size() - from);
    return at ? static_cast<std::size_t>(static_cast<const char *>(at) -
                                         path.data())
              : std::string_view::npos;
  }
  return path.find(atom, from);
}

// The last place at or before last where text stands whole; npos when
// none. Its first byte found by memrchr, so only those places compare.
std::size_t FindRunBackward(std::string_view path, std::size_t last,
                            std::string_view text) {
  if (text.empty() || path.size() < text.size()) return std::string_view::npos;
  std::size_t end = std::min(last, path.size() - text.size()) + 1;
  while (end > 0) {
    const void *at = memrchr(path.data(), text[0], end);
    if (!at) break;
    auto pos =
        static_cast<std::size_t>(static_cast<const char *>(at) - path.data());
    if (std::memcmp(path.data() + pos + 1, text.data() + 1, text.size() - 1) ==
        0)
      return pos;
    end = pos;
  }
  return std::string_view::npos;
}

// The last place where atom stands whole before end; npos when none.
std::size_t FindBackward(std::string_view path, std::size_t end,
                         std::string_view atom) {
  if (end < atom.size()) return std::string_view::npos;
  return FindRunBackward(path, end - atom.size(), atom);
}

// The score of the word's characters at positions (their first bytes).
int32_t Alignment(std::string_view path, std::size_t nameStart,
                  const Atoms &atoms, const std::size_t *positions) {
  int32_t score = 0;
  std::size_t end = 0; // where the character before ended
  for (std::size_t i = 0; i < atoms.Each.size(); ++i) {
    std::size_t pos = positions[i];
    score += PerCharacter + BoundaryBonus(path, pos);
    if (pos >= nameStart) score += InLastName;
    if (i > 0 && pos == end)
      score += InARun;
    else if (i > 0)
      score -= GapOpen +
               GapPerCharacter * static_cast<int32_t>(std::min<std::size_t>(
                                     pos - end - 1, LongestGap));
    end = pos + atoms.Each[i].size();
  }
  return score;
}

// The word in a row at pos: its score, with what it is worth whole.
int32_t Run(std::string_view path, std::size_t nameStart, const Atoms &atoms,
            std::size_t pos, Positions &positions) {
  for (std::size_t i = 0; i < atoms.Each.size(); ++i) {
    positions[i] = pos;
    pos += atoms.Each[i].size();
  }
  int32_t score = Alignment(path, nameStart, atoms, positions);
  bool startsName = positions[0] == nameStart;
  if (startsName && pos == path.size())
    score += WholeName;
  else if (BoundaryBonus(path, positions[0]) > 0 &&
           (pos == path.size() || !IsLetter(path[pos])))
    score += WholeWord + (pos == path.size() ? WordEndsName : 0);
  return score;
}

// The characters as far right as they go, then each as far left as the
// first allows: the tightest match that ends last.
int32_t Scattered(std::string_view path, std::size_t nameStart,
                  const Atoms &atoms, Positions &positions) {
  std::size_t limit = path.size();
  for (std::size_t i = atoms.Each.size(); i-- > 0;) {
    limit = FindBackward(path, limit, atoms.Each[i]);
    if (limit == std::string_view::npos) return NoMatch;
  }
  std::size_t from = limit;
  for (std::size_t i = 0; i < atoms.Each.size(); ++i) {
    from = FindForward(path, from, atoms.Each[i]);
    positions[i] = from;
    from += atoms.Each[i].size();
  }
  return Alignment(path, nameStart, atoms, positions);
}

// The word's best score in path: its tightest match that ends last, or
// one of its last runs in a row.
int32_t BestOf(std::string_view path, std::size_t nameStart,
               const Atoms &atoms) {
  if (atoms.Each.empty()) return 0;
  Positions positions;
  int32_t best = Scattered(path, nameStart, atoms, positions);
  std::string_view word = atoms.Word;
  if (best == NoMatch || path.size() < word.size()) return best;
  std::size_t from = path.size() - word.size();
  for (int tried = 0; tried < RunsTried; ++tried) {
    std::size_t at = FindRunBackward(path, from, word);
    if (at == std::string_view::npos) break;
    best = std::max(best, Run(path, nameStart, atoms, at, positions));
    if (at == 0) break;
    from = at - 1;
  }
  return best;
}

} // namespace

SearchQuery &SearchQuery::operator=(const SearchQuery &other) {
  if (this == &other) return *this;
  Words = other.Words;
  Characters.clear();
  for (const std::string &word : Words)
    Characters.push_back(CharactersOf(word));
  return *this;
}

SearchQuery SplitQuery(std::string_view folded) {
  SearchQuery query;
  std::size_t i = 0;
  while (i < folded.size()) {
    std::size_t end = folded.find(' ', i);
    if (end == std::string_view::npos) end = folded.size();
    // A word longer than the positions kept is cut (no path is matched
    // by 256 characters in a row of a word anyway).
    std::size_t length = std::min(end - i, LongestWord);
    while (length > 0 && length < end - i &&
           (static_cast<unsigned char>(folded[i + length]) & 0xC0) == 0x80)
      --length; // a whole character
    if (end > i) query.Words.emplace_back(folded.substr(i, length));
    i = end + 1;
  }
  for (const std::string &word : query.Words)
    query.Characters.push_back(CharactersOf(word));
  return query;
}

bool Narrows(const SearchQuery &after, const SearchQuery &before) {
  const std::vector<std::string> &a = after.Words, &b = before.Words;
  if (b.size() > a.size()) return false;
  for (std::size_t i = 0; i < b.size(); ++i) {
    bool last = i + 1 == b.size();
    if (last ? a[i].compare(0, b[i].size(), b[i]) != 0 : a[i] != b[i])
      return false;
  }
  return true;
}

int32_t ScoreWord(std::string_view path, std::size_t nameStart,
                  std::string_view word) {
  SearchQuery query = SplitQuery(word);
  if (query.Empty()) return 0;
  return BestOf(path, nameStart, Atoms{query.Words[0], query.Characters[0]});
}

int32_t ScorePath(std::string_view path, std::size_t nameStart, uint32_t levels,
                  const SearchQuery &query) {
  int32_t total = 0;
  for (std::size_t w = 0; w < query.Words.size(); ++w) {
    int32_t score =
        BestOf(path, nameStart, Atoms{query.Words[w], query.Characters[w]});
    if (score == NoMatch) return NoMatch;
    total += score;
  }
  return total - PerLevel * static_cast<int32_t>(levels);
}

int32_t ScorePath(std::string_view path, const SearchQuery &query) {
  std::size_t slash = path.rfind('/');
  std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  auto levels =
      static_cast<uint32_t>(std::count(path.begin(), path.end(), '/'));
  return ScorePath(path, nameStart, levels, query);
}

} // namespace host
