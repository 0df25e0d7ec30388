// How well a folder's path matches what was typed in the search line: the
// typed characters in order anywhere in the path (a fuzzy match), every
// blank-separated word required, scored as a user ranks the matches:
// more of the match in the folder's own (last) name, characters in runs,
// matches at the starts of names and words, shallower paths first.
//
// Pure functions over text that is already folded (case and accents away,
// as typing to find folds it: host/drives/name_folding.hpp), so they can be
// tested and timed on their own. Paths are UTF-8, their names joined by
// '/', from the drive's root ("work/clients/acme-portal"); a character is
// matched whole, never a part of its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// What was typed, as words: split at blanks, empty words dropped; each
// word's characters (their bytes) beside it.
struct SearchQuery {
  std::vector<std::string> Words;
  std::vector<std::vector<std::string_view>> Characters;
  bool Empty() const { return Words.empty(); }
  SearchQuery() = default;
  SearchQuery(const SearchQuery &other) { *this = other; }
  SearchQuery &operator=(const SearchQuery &other);
};
SearchQuery SplitQuery(std::string_view folded);

// Whether every path that matches after matches before too: each word of
// before is the same in after or (the last one) a start of its word, and
// after may have more words. So a longer query only filters the matches
// of a shorter one.
bool Narrows(const SearchQuery &after, const SearchQuery &before);

constexpr int32_t NoMatch = INT32_MIN;

// The score of one word in path, whose last name starts at nameStart;
// NoMatch when its characters are not all in path in order.
int32_t ScoreWord(std::string_view path, std::size_t nameStart,
                  std::string_view word);

// The score of path for every word of query (their sum, less a little
// for each level of depth); NoMatch when a word does not match.
int32_t ScorePath(std::string_view path, const SearchQuery &query);
// The same, told where the last name starts and how many '/' there are.
int32_t ScorePath(std::string_view path, std::size_t nameStart, uint32_t levels,
                  const SearchQuery &query);

} // namespace host
