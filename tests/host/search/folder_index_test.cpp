// The search line's index: paths built from the folders added, the best
// matches in order, preferences among equal matches, and a query typed on
// from the last one finding what a fresh search finds.
#include "host/search/folder_index.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {
namespace {

using Id = FolderIndex::Id;

// Adds the folder path (its parent added before it, among added), its
// name folded as lower case.
void AddPath(FolderIndex &index, std::vector<std::string> &added,
             const std::string &path, uint32_t preference = 0) {
  std::size_t slash = path.rfind('/');
  Id parent = FolderIndex::None;
  for (Id id = 0; id < added.size() && slash != std::string::npos; ++id)
    if (added[id] == path.substr(0, slash)) parent = id;
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string folded = name;
  for (char &c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  index.Add(parent, name, folded, preference);
  added.push_back(path);
}

// Folders by path, parents first; the first of preferred is preferred
// most.
FolderIndex Build(const std::vector<std::string> &paths,
                  const std::vector<std::string> &preferred = {}) {
  FolderIndex index;
  std::vector<std::string> added;
  for (const std::string &path : paths) {
    uint32_t preference = 0;
    for (std::size_t i = 0; i < preferred.size(); ++i)
      if (preferred[i] == path)
        preference = static_cast<uint32_t>(preferred.size() - i);
    AddPath(index, added, path, preference);
  }
  return index;
}

std::vector<std::string> Found(FolderIndex &index, const std::string &query,
                               std::size_t count = 10) {
  std::vector<std::string> paths;
  for (const FolderIndex::Hit &hit : index.Find(query, count))
    paths.push_back(index.RealPath(hit.Folder));
  return paths;
}

const std::vector<std::string> Home = {"work",
                                       "work/clients",
                                       "work/clients/acme-portal",
                                       "work/clients/acme-portal/src",
                                       "work/clients/Beta",
                                       "share",
                                       "share/doc",
                                       "share/doc/python3",
                                       "share/gtk-doc",
                                       "share/doc-base",
                                       "config",
                                       "config/nvim",
                                       "config/nvim/lua"};

TEST(FolderIndexTest, PathsAreTheNamesFromTheRoot) {
  FolderIndex index = Build(Home);
  EXPECT_EQ(index.Size(), Home.size());
  EXPECT_EQ(index.RealPath(4), "work/clients/Beta");
  EXPECT_EQ(index.FoldedPath(4), "work/clients/beta");
  EXPECT_EQ(index.Parent(4), 1u);
  EXPECT_EQ(index.Parent(0), FolderIndex::None);
}

TEST(FolderIndexTest, TheBestMatchesComeFirst) {
  FolderIndex index = Build(Home);
  EXPECT_EQ(Found(index, "share doc", 3),
            (std::vector<std::string>{"share/doc", "share/doc-base",
                                      "share/gtk-doc"}));
  EXPECT_EQ(Found(index, "acme", 1),
            (std::vector<std::string>{"work/clients/acme-portal"}));
  EXPECT_EQ(Found(index, "nvim", 1), (std::vector<std::string>{"config/nvim"}));
  EXPECT_EQ(Found(index, "beta"),
            (std::vector<std::string>{"work/clients/Beta"}));
  EXPECT_TRUE(Found(index, "zzz").empty());
  EXPECT_TRUE(Found(index, "").empty());
  EXPECT_TRUE(Found(index, "  ").empty());
}

TEST(FolderIndexTest, APreferredFolderRanksFirstAmongEqualMatches) {
  // "a/x" and "b/x" match "x" equally well: the preferred one first, and
  // with none the earlier one; a better match still comes before both.
  std::vector<std::string> paths = {"a", "a/x", "b", "b/x", "x"};
  FolderIndex plain = Build(paths);
  EXPECT_EQ(Found(plain, "x"), (std::vector<std::string>{"x", "a/x", "b/x"}));
  FolderIndex preferring = Build(paths, {"b/x"});
  EXPECT_EQ(Found(preferring, "x"),
            (std::vector<std::string>{"x", "b/x", "a/x"}));
}

TEST(FolderIndexTest, TypingOnFindsWhatAFreshSearchFinds) {
  // Each query typed after the one before (and back again with a
  // backspace), with folders added between keys, as on a drive still being
  // read: each time the same list as a new index of the same folders.
  const std::vector<std::string> &all = Home;
  std::vector<std::string> added(all.begin(), all.begin() + 6);
  FolderIndex typing = Build(added);
  const char *queries[] = {"s",      "sh",      "sha",      "share",
                           "share ", "share d", "share do", "share d",
                           "s",      "c",       "cn",       "cnv"};
  for (const char *query : queries) {
    FolderIndex fresh = Build(added);
    EXPECT_EQ(Found(typing, query), Found(fresh, query)) << query;
    EXPECT_EQ(typing.Matched(), fresh.Matched()) << query;
    if (added.size() < all.size()) AddPath(typing, added, all[added.size()]);
  }
}

} // namespace
} // namespace host
