// What a host drive has listed, asked for while its readers still read
// (the ThreadSanitizer build runs this too): every shown folder given
// once, each listing's folders after the folder it lists, none hidden.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/drives/host_drive.hpp"
#include "temp_tree.hpp"

namespace {

using host::HostDrive;

TEST(HostDriveListedTest, WhileReadersReadEveryFolderComesOnceInOrder) {
  hosttest::TempTree tree;
  for (int a = 0; a < 30; ++a)
    for (int b = 0; b < 20; ++b)
      tree.Dir(std::string("a")
                   .append(std::to_string(a))
                   .append("/b")
                   .append(std::to_string(b)));
  tree.Dir(".hidden/inside");
  HostDrive::Settings settings;
  settings.Readers = 4;
  HostDrive drive(tree.Root(), settings);
  HostDrive::ListedCursor cursor;
  std::set<std::pair<uint32_t, uint32_t>> given; // listing, slot
  std::vector<std::string> names;
  auto visit = [&](const HostDrive::ListedListing &where,
                   const HostDrive::ListedFolder &folder) {
    EXPECT_TRUE(given.emplace(where.Index, folder.Slot).second);
    if (where.Index != 0) {
      EXPECT_TRUE(given.count({where.Parent, where.Slot}))
          << "a listing before its folder";
    }
    names.emplace_back(folder.Name);
  };
  // The program's walk, asking between folders, as the search line does
  // while a drive is read.
  std::vector<emu::DosEntry> top, inside;
  ASSERT_EQ(drive.List({}, top), 0);
  for (const emu::DosEntry &e : top) {
    drive.Listed(cursor, visit, 7);
    drive.List({e.Name}, inside);
  }
  while (drive.Listed(cursor, visit)) {
  }
  EXPECT_EQ(names.size(), 30u + 30u * 20u);
  for (const std::string &name : names)
    EXPECT_NE(name[0], '.') << name;
}

} // namespace
