// Reading one host folder: taking its folders as their entries say (on a
// file system whose entries tell their type and inode truly) gives what
// looking at each one gives.
#include "host/drives/host_drive_read.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "temp_tree.hpp"

namespace {

using host::HostChild;
using host::HostFolderRead;

std::vector<std::tuple<std::string, bool, dev_t, ino_t>>
Children(const HostFolderRead &read) {
  std::vector<std::tuple<std::string, bool, dev_t, ino_t>> out;
  for (const HostChild &c : read.Children)
    out.emplace_back(c.Name, c.Link, c.Dev, c.Ino);
  std::sort(out.begin(), out.end());
  return out;
}

TEST(ReadHostFolder, FoldersTakenByTheirEntriesAreThoseLookedAt) {
  hosttest::TempTree tree;
  tree.Dir("alpha/inner");
  tree.Dir("beta");
  tree.Dir(".hidden");
  tree.File("notes.txt");
  tree.File(".ignore");
  tree.Link("toalpha", "alpha");
  tree.Link("tofile", "notes.txt");
  tree.Link("dangling", "nowhere");
  int fd = open(tree.Root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  struct stat st {};
  ASSERT_EQ(fstat(fd, &st), 0);
  HostFolderRead looked, trusted;
  ASSERT_TRUE(host::ReadHostFolder(fd, st.st_dev, looked, {}, false));
  ASSERT_EQ(lseek(fd, 0, SEEK_SET), 0);
  ASSERT_TRUE(host::ReadHostFolder(fd, st.st_dev, trusted, {"beta"}, true));
  close(fd);
  auto want = Children(looked);
  want.erase(
      std::remove_if(want.begin(), want.end(),
                     [](const auto &c) { return std::get<0>(c) == "beta"; }),
      want.end());
  EXPECT_EQ(Children(trusted), want);
  EXPECT_EQ(want.size(), 3u); // alpha, .hidden, toalpha
  EXPECT_TRUE(looked.Searchable);
  EXPECT_TRUE(trusted.Searchable);
  EXPECT_TRUE(trusted.HasIgnoreFile);
}

} // namespace
