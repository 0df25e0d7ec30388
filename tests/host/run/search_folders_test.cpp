// What the search line searches: every folder a host drive has listed,
// once, by its real path, those too deep for DOS included (with their
// host paths and no DOS path), hidden folders only when shown, and what
// a drive reads later added at the next update.
#include "host/run/search_folders.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "temp_tree.hpp"

namespace host {
namespace {

// Lists dir and every folder below it as the program's scan does, down
// to depth levels.
void ReadAll(HostDrive &drive, const emu::DosPath &dir, int depth = 99) {
  std::vector<emu::DosEntry> entries;
  if (depth == 0 || drive.List(dir, entries) != 0) return;
  for (const emu::DosEntry &e : entries) {
    if (e.Attr & 0x02) continue;
    emu::DosPath inside = dir;
    inside.push_back(e.Name);
    ReadAll(drive, inside, depth - 1);
  }
}

// Each folder's real path, with its DOS path ("" when too deep).
std::map<std::string, std::string> Indexed(const SearchFolders &folders) {
  std::map<std::string, std::string> out;
  for (FolderIndex::Id id = 0; id < folders.Index().Size(); ++id) {
    std::string path = folders.Index().RealPath(id);
    EXPECT_EQ(out.count(path), 0u) << path << " twice";
    out[path] = folders.DosPath(id, 'C');
  }
  return out;
}

const std::string Long = "a-name-long-enough-for-two"; // DOS: A-NAME~1

class SearchFoldersTest : public ::testing::Test {
protected:
  void SetUp() override {
    tree.Dir("work/clients/acme");
    tree.Dir("Документы/Отчёты");
    tree.Dir(".config/nvim");
    // Seven levels of A-NAME~1 (9 characters each) pass 54 at the sixth.
    std::string deep;
    for (int i = 0; i < 7; ++i)
      deep += (deep.empty() ? "" : "/") + Long;
    tree.Dir(deep + "/inside");
  }
  hosttest::TempTree tree;
};

TEST_F(SearchFoldersTest, EveryListedFolderOnceByItsRealPath) {
  HostDrive drive(tree.Root());
  ReadAll(drive, {});
  SearchFolders folders;
  folders.Update(&drive);
  std::map<std::string, std::string> got = Indexed(folders);
  EXPECT_EQ(got["work/clients/acme"], "C:\\WORK\\CLIENTS\\ACME");
  EXPECT_TRUE(got.count("Документы/Отчёты"));
  EXPECT_FALSE(got.count(".config")) << "a hidden folder";
  // The chain: five levels in the tree, the rest too deep for DOS.
  std::string path = Long;
  for (int level = 1; level <= 7; ++level, path.append("/").append(Long)) {
    ASSERT_TRUE(got.count(path)) << level;
    EXPECT_EQ(got[path].empty(), level > 5) << level << " " << got[path];
  }
  std::string inside = path.substr(0, path.size() - Long.size());
  inside.append("inside");
  ASSERT_TRUE(got.count(inside));
  EXPECT_EQ(got[inside], "");
  // work (3), Документы (2), the chain (7) and inside; no .config.
  EXPECT_EQ(got.size(), 3u + 2u + 7u + 1u);
  // Updating again adds nothing.
  folders.Update(&drive);
  EXPECT_EQ(Indexed(folders).size(), got.size());
}

TEST_F(SearchFoldersTest, FoldersReadLaterComeAtTheNextUpdate) {
  HostDrive::Settings settings;
  settings.Readers = 0; // only what is asked for is read
  HostDrive drive(tree.Root(), settings);
  ReadAll(drive, {}, 1);
  SearchFolders folders;
  folders.Update(&drive);
  std::map<std::string, std::string> first = Indexed(folders);
  EXPECT_TRUE(first.count("work"));
  EXPECT_FALSE(first.count("work/clients"));
  ReadAll(drive, {});
  folders.Update(&drive);
  std::map<std::string, std::string> all = Indexed(folders);
  EXPECT_TRUE(all.count("work/clients/acme"));
  EXPECT_EQ(all.size(), 13u);
}

TEST_F(SearchFoldersTest, HiddenFoldersWhenShownAndHostPathsAndPreference) {
  HostDrive::Settings settings;
  settings.Hidden = true;
  HostDrive drive(tree.Root(), settings);
  ReadAll(drive, {});
  SearchFolders folders;
  std::set<std::string> asked;
  const std::string root = tree.Root().string();
  folders.Prefer([&](const std::string &host) {
    asked.insert(host);
    return host == root + "/.config/nvim" ? 5u : 0u;
  });
  folders.Update(&drive);
  std::map<std::string, std::string> got = Indexed(folders);
  EXPECT_TRUE(got.count(".config/nvim"));
  EXPECT_EQ(asked.size(), got.size());
  EXPECT_TRUE(asked.count(root + "/Документы/Отчёты"));
  for (FolderIndex::Id id = 0; id < folders.Index().Size(); ++id)
    EXPECT_EQ(folders.HostPath(id), std::string(root).append("/").append(
                                        folders.Index().RealPath(id)));
  // The preferred folder is the best match of its name.
  std::vector<FolderIndex::Hit> hits = folders.Index().Find("nvim", 3);
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(folders.Index().RealPath(hits[0].Folder), ".config/nvim");
  // Another drive starts again.
  HostDrive other(tree.Dir("work").string());
  ReadAll(other, {});
  folders.Update(&other);
  EXPECT_EQ(Indexed(folders).size(), 2u);
  folders.Update(nullptr);
  EXPECT_EQ(folders.Index().Size(), 0u);
}

TEST(SearchFoldersInSlicesTest, ABudgetIndexesInStepsToTheSameFolders) {
  hosttest::TempTree tree;
  for (int i = 0; i < 600; ++i)
    tree.Dir(std::string("f").append(std::to_string(i)).append("/inner"));
  HostDrive drive(tree.Root());
  ReadAll(drive, {});
  SearchFolders whole;
  EXPECT_TRUE(whole.Update(&drive));
  SearchFolders sliced;
  int calls = 1;
  while (!sliced.Update(&drive, std::chrono::microseconds(0)))
    ++calls;
  EXPECT_GT(calls, 1); // 601 listings: 256 a step
  EXPECT_EQ(Indexed(sliced), Indexed(whole));
  EXPECT_EQ(whole.Index().Size(), 1200u);
}

} // namespace
} // namespace host
