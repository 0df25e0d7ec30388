/*
 * Keeps folder names and folded paths in two shared strings, with records that point into them by
 * offset, and answers queries over them. Add appends one record; Find scores candidates through
 * Score, remembers the matches as a step, and ranks the hits with Before. The steps form a stack
 * that lets a longer query start from the matches of a shorter one.
 */
#include "host/search/folder_index.hpp"

#include <algorithm>
#include <functional>
#include <thread>

namespace host {

// The parent must already be in the index, since its folded path is copied in front of the new
// name. Adding "tools" under a root folder "work" stores "work/tools" with Levels 1, NameStart 5
// and FoldedLength 10.
FolderIndex::Id FolderIndex::Add(Id parent, std::string_view name,
                                 std::string_view folded, uint32_t preference) {
  Folder f{};
  f.Parent = parent;
  f.Preference = preference;
  f.FoldedAt = static_cast<uint32_t>(folded_.size());
  if (parent != None) {
    folded_.append(FoldedPath(parent));
    folded_.push_back('/');
    f.Levels = folders_[parent].Levels + 1;
  }
  f.NameStart = static_cast<uint32_t>(folded_.size() - f.FoldedAt);
  folded_.append(folded);
  f.FoldedLength = static_cast<uint32_t>(folded_.size() - f.FoldedAt);
  f.NameAt = static_cast<uint32_t>(names_.size());
  f.NameLength = static_cast<uint32_t>(name.size());
  names_.append(name);
  folders_.push_back(f);
  return static_cast<Id>(folders_.size() - 1);
}

// The view points into folded_, so a later Add may invalidate it.
std::string_view FolderIndex::FoldedPath(Id id) const {
  const Folder &f = folders_[id];
  return std::string_view(folded_).substr(f.FoldedAt, f.FoldedLength);
}

std::string FolderIndex::RealPath(Id id) const {
  std::vector<Id> way;
  // The walk goes from the folder up to the root, so the names are joined in reverse.
  for (Id at = id; at != None; at = folders_[at].Parent)
    way.push_back(at);
  std::string path;
  for (auto it = way.rbegin(); it != way.rend(); ++it) {
    if (!path.empty()) path.push_back('/');
    const Folder &f = folders_[*it];
    path.append(names_, f.NameAt, f.NameLength);
  }
  return path;
}

bool FolderIndex::Before(const Hit &a, const Hit &b) const {
  if (a.Score != b.Score) return a.Score > b.Score;
  const Folder &fa = folders_[a.Folder], &fb = folders_[b.Folder];
  if (fa.Preference != fb.Preference) return fa.Preference > fb.Preference;
  if (fa.FoldedLength != fb.FoldedLength)
    return fa.FoldedLength < fb.FoldedLength;
  // Ids are unique, so the order of ties is fixed however the hits were sorted.
  return a.Folder < b.Folder;
}

std::size_t FolderIndex::Matched() const {
  return steps_.empty() ? 0 : steps_.back().Matches.size();
}

// The hits among candidates, in their order: on several threads when
// there are many, each a stretch of them.
std::vector<FolderIndex::Hit>
FolderIndex::Score(const SearchQuery &q, const std::vector<Id> &candidates,
                   std::size_t from) const {
  // Candidates come first, then the folders added from id from onward: with 3 candidates, from 10
  // and 12 folders, total is 5 and index 3 is id 10.
  const std::size_t total = candidates.size() + (folders_.size() - from);
  auto idAt = [&](std::size_t i) {
    return i < candidates.size()
               ? candidates[i]
               : static_cast<Id>(from + i - candidates.size());
  };
  auto stretch = [&](std::size_t begin, std::size_t end,
                     std::vector<Hit> &out) {
    for (std::size_t i = begin; i < end; ++i) {
      Id id = idAt(i);
      const Folder &f = folders_[id];
      int32_t score = ScorePath(FoldedPath(id), f.NameStart, f.Levels, q);
      if (score != NoMatch) out.push_back(Hit{id, score});
    }
  };
  constexpr std::size_t PerThread = 16384;
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
  std::size_t threads = std::min<std::size_t>(
      std::max(1u, std::thread::hardware_concurrency()), threads_);
  // Rounded up: 40000 candidates allow 3 threads, and none gives 0, which takes the
  // single-threaded way below.
  threads = std::min(threads, (total + PerThread - 1) / PerThread);
  if (threads <= 1) {
    std::vector<Hit> hits;
    stretch(0, total, hits);
    return hits;
  }
  std::vector<std::vector<Hit>> parts(threads);
  std::vector<std::thread> running;
  for (std::size_t t = 1; t < threads; ++t)
    running.emplace_back(stretch, total * t / threads,
                         total * (t + 1) / threads, std::ref(parts[t]));
  // The calling thread scores the first stretch itself; joining the parts by index keeps the hits
  // in candidate order.
  stretch(0, total / threads, parts[0]);
  for (std::thread &thread : running)
    thread.join();
  std::vector<Hit> hits = std::move(parts[0]);
  for (std::size_t t = 1; t < threads; ++t)
    hits.insert(hits.end(), parts[t].begin(), parts[t].end());
  return hits;
}

std::vector<FolderIndex::Hit> FolderIndex::Find(std::string_view query,
                                                std::size_t count) {
  SearchQuery q = SplitQuery(query);
  // Keep the steps this query goes on from; the last of them has the
  // fewest matches to look at again.
  while (!steps_.empty() && !Narrows(q, steps_.back().Query))
    steps_.pop_back();
  if (q.Empty()) return {};
  static const std::vector<Id> none;
  // With no step left, from 0 makes every folder a candidate.
  std::vector<Hit> hits =
      steps_.empty() ? Score(q, none, 0)
                     : Score(q, steps_.back().Matches, steps_.back().Seen);
  Step step{q, {}, folders_.size()};
  step.Matches.reserve(hits.size());
  for (const Hit &h : hits)
    step.Matches.push_back(h.Folder);
  // The same words asked again, perhaps after more folders came, replace their step instead of
  // stacking a duplicate.
  if (!steps_.empty() && steps_.back().Query.Words == q.Words)
    steps_.back() = std::move(step);
  else
    steps_.push_back(std::move(step));
  std::size_t shown = std::min(count, hits.size());
  auto before = [this](const Hit &a, const Hit &b) { return Before(a, b); };
  // Only the hits returned are sorted; the step already holds all matches.
  std::partial_sort(hits.begin(), hits.begin() + static_cast<long>(shown),
                    hits.end(), before);
  hits.resize(shown);
  return hits;
}

} // namespace host
