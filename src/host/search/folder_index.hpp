// The folders a search line searches: each by its path from the drive's
// root, real and folded, added as a drive reads them (parents before the
// folders inside them), and the best matches of a query, ranked by
// fuzzy_match.hpp. A query typed on from the last one looks only at the
// last one's matches and the folders added since, so each key costs less
// than the one before it. Many candidates are scored on several threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/search/fuzzy_match.hpp"

namespace host {

class FolderIndex {
public:
  using Id = uint32_t; // 0, 1, 2 ... in the order added
  static constexpr Id None = UINT32_MAX;

  struct Hit {
    Id Folder;
    int32_t Score;
  };

  // A folder inside parent (None: in the drive's root) named name, and
  // that name folded as typed text is. Among matches of equal score, a
  // higher preference ranks first (folders picked before, say), then the
  // shorter path.
  Id Add(Id parent, std::string_view name, std::string_view folded,
         uint32_t preference = 0);
  std::size_t Size() const { return folders_.size(); }
  Id Parent(Id id) const { return folders_[id].Parent; }
  // Names joined by '/', from the drive's root.
  std::string RealPath(Id id) const;
  std::string_view FoldedPath(Id id) const;

  // The best count folders for query (folded as names are), best first;
  // none for an empty query.
  std::vector<Hit> Find(std::string_view query, std::size_t count);
  // How many folders matched the last query.
  std::size_t Matched() const;
  // Scores on at most threads threads (default: one per core, up to 8).
  void UseThreads(std::size_t threads) { threads_ = threads; }

private:
  struct Folder {
    uint32_t FoldedAt, FoldedLength;
    uint32_t NameStart; // in the folded path
    uint32_t Levels;    // its '/'s
    uint32_t NameAt, NameLength;
    Id Parent;
    uint32_t Preference;
  };
  // One query's matches, and how many folders there were then.
  struct Step {
    SearchQuery Query;
    std::vector<Id> Matches;
    std::size_t Seen;
  };
  bool Before(const Hit &a, const Hit &b) const;
  std::vector<Hit> Score(const SearchQuery &q,
                         const std::vector<Id> &candidates,
                         std::size_t from) const;
  static constexpr std::size_t MaxThreads = 8;
  std::size_t threads_ = MaxThreads;

  std::vector<Folder> folders_;
  std::string folded_, names_;
  // The queries on the way to the last one, each narrowing the one before.
  std::vector<Step> steps_;
};

} // namespace host
