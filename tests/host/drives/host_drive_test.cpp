/*
 * Checks a host folder served as a DOS drive: real folders go in, and DOS names, attributes, error
 * codes and translated paths come out. Each test builds a tree on disk, opens a drive on it, and
 * feeds the names that listing yields back into entering, deeper listing and path lookup. The
 * drive remembers what it has read, so the order of steps matters: tests that alter the tree list
 * it first, change the disk, and then look at what the drive still answers. Two of them also
 * announce the change with MayHaveChanged before asking again.
 */
#include "host/drives/host_drive.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "temp_tree.hpp"

namespace fs = std::filesystem;

namespace {

using emu::DosEntry;
using emu::DosPath;
using host::HostDrive;

// Keeps the drive's own order, so comparing the result checks sorting as well as names and
// attributes. A List code other than 0 fails the test without stopping it, so this suits only
// folders that are expected to be readable.
std::vector<std::pair<std::string, int>> Listed(HostDrive &drive,
                                                const DosPath &dir) {
  std::vector<DosEntry> entries;
  EXPECT_EQ(drive.List(dir, entries), 0);
  std::vector<std::pair<std::string, int>> out;
  for (const DosEntry &e : entries)
    out.emplace_back(e.Name, e.Attr);
  return out;
}

class HostDriveTest : public ::testing::Test {
protected:
  // The framework builds a new fixture for each test, so no tree is shared. Drives are locals of
  // the test body and are destroyed before this member.
  hosttest::TempTree tree;
};

TEST_F(HostDriveTest, ListsDirectoriesSortedByDosNameWithAttributes) {
  tree.Dir("zeta");
  tree.Dir("Alpha");
  tree.Dir(".hidden");
  tree.Dir("My Documents");
  tree.File("notes.txt");
  // Only the link that leads to a folder shows up below, as a plain 0x10 folder. The dangling link
  // and the link to a file are left out, just as notes.txt is.
  tree.Link("toalpha", "Alpha");
  tree.Link("dangling", "nowhere");
  tree.Link("tofile", "notes.txt");
  host::HostDriveSettings dosOrder;
  dosOrder.DosOrder = true;
  HostDrive drive(tree.Root(), dosOrder);
  // 0x10 is the DOS directory bit, and the dot-name adds the hidden bit 0x02, giving 0x12.
  // ".hidden" loses its dot and still gets a ~1 tail; "My Documents" loses its space and is cut to
  // six characters before the tail.
  const std::vector<std::pair<std::string, int>> expected = {{"ALPHA", 0x10},
                                                             {"HIDDEN~1", 0x12},
                                                             {"MYDOCU~1", 0x10},
                                                             {"TOALPHA", 0x10},
                                                             {"ZETA", 0x10}};
  EXPECT_EQ(Listed(drive, {}), expected);
}

// As a file manager shows them: the real names collated, numbers by value,
// whatever their DOS names; each still found by its DOS name.
TEST_F(HostDriveTest, ListsDirectoriesInTheOrderOfTheirRealNames) {
  // The array is itself the expected order. "album 1" and "album 10" both shorten to ALBUM1 and so
  // take ~1 and ~2, yet "album 2" stands between them, which sorting by DOS name would not give.
  // The split literal keeps the C of CLAIR from being read as a further digit of the hex escape.
  const std::vector<std::pair<std::string, std::string>> folders = {
      {"album 1", "ALBUM1~1"},
      {"album 2", "ALBUM2~1"},
      {"album 10", "ALBUM1~2"},
      {"Éclair", "\x90"
                 "CLAIR"},
      {"eclair2", "ECLAIR2"},
      {"Zebra", "ZEBRA"},
      {"Документы", "DOKUME~1"},
      {"下载", "XIAZAI"}};
  // Made in reverse, so that a listing in order of creation cannot pass for a sorted one.
  for (auto it = folders.rbegin(); it != folders.rend(); ++it)
    tree.Dir(it->first + "/inside");
  host::HostDriveSettings root;
  root.Locale = "";
  HostDrive drive(tree.Root(), root);
  std::vector<std::pair<std::string, int>> expected;
  for (const auto &[name, dos] : folders)
    expected.emplace_back(dos, 0x10);
  std::vector<std::pair<std::string, int>> listed = Listed(drive, {});
  EXPECT_EQ(listed, expected);
  for (const auto &[name, dos] : folders) {
    EXPECT_EQ(drive.HostPath({dos}), (tree.Root() / name).string()) << dos;
    EXPECT_EQ(Listed(drive, {dos}),
              (std::vector<std::pair<std::string, int>>{{"INSIDE", 0x10}}))
        << dos;
  }
}

TEST_F(HostDriveTest, EveryNameLeadsBackToItsOwnFolder) {
  // Names chosen to collide once shortened: "a b" and "ab" differ by a space, FOO and foo by case,
  // and PROGRA~1 is a real name that looks like an alias. The count of nine below needs a file
  // system that tells case apart.
  for (const char *name : {"Program Files", "Program Files (x86)", "PROGRA~1",
                           "a b", "ab", "with\nnewline", "-dash", "FOO", "foo"})
    tree.Dir(std::string("top/") + name + "/inner");
  HostDrive drive(tree.Root());
  std::vector<DosEntry> entries;
  ASSERT_EQ(drive.List({"TOP"}, entries), 0);
  ASSERT_EQ(entries.size(), 9u);
  // Collects the distinct host paths. If two DOS names led to one folder, the set would end up
  // smaller than the listing.
  std::set<std::string> hostFolders;
  for (const DosEntry &e : entries) {
    DosPath path{"TOP", e.Name};
    EXPECT_EQ(drive.CanEnter(path), 0) << e.Name;
    std::string host = drive.HostPath(path);
    EXPECT_TRUE(fs::is_directory(host)) << host;
    EXPECT_EQ(fs::path(host).parent_path(), tree.Root() / "top");
    hostFolders.insert(host);
    EXPECT_EQ(Listed(drive, path),
              (std::vector<std::pair<std::string, int>>{{"INNER", 0x10}}));
  }
  EXPECT_EQ(hostFolders.size(), entries.size());
  // The folder really called PROGRA~1 keeps that name, so the alias of "Program Files" has to move
  // on to ~2.
  EXPECT_EQ(drive.HostPath({"TOP", "PROGRA~1"}), tree.Root() / "top/PROGRA~1");
  EXPECT_EQ(drive.HostPath({"TOP", "PROGRA~2"}),
            tree.Root() / "top/Program Files");
}

TEST_F(HostDriveTest, NamesStayAsFirstGivenForTheRun) {
  tree.Dir("My Documents");
  HostDrive drive(tree.Root());
  // This listing is what gives out the alias; the folder added next must not take it over.
  EXPECT_EQ(Listed(drive, {})[0].first, "MYDOCU~1");
  tree.Dir("My Documenta"); // would sort first and take ~1 in a new run
  EXPECT_EQ(drive.HostPath({"MYDOCU~1"}), tree.Root() / "My Documents");
  // A second drive remembers nothing of the first and hands out aliases afresh, so ~1 now goes to
  // the name that sorts first.
  HostDrive fresh(tree.Root());
  EXPECT_EQ(fresh.HostPath({"MYDOCU~1"}), tree.Root() / "My Documenta");
}

TEST_F(HostDriveTest, LinksAreListedButNotReadAndMountPointsNotListed) {
  tree.Dir("a/b/inner");
  // Following up, self, top or outside would lead back to folders already above this one, and so
  // round without end.
  tree.Link("a/b/up", "..");
  tree.Link("a/b/self", ".");
  tree.Link("a/b/top", tree.Root().string());
  tree.Link("a/b/outside", tree.Root().parent_path().string());
  tree.Link("a/b/sibling", "../../c");
  tree.Dir("c/d");
  // The link itself lies in the tree's own file system, so it is listed although its target does
  // not.
  tree.Link("a/proc", "/proc"); // onto another file system
  HostDrive drive(tree.Root());
  EXPECT_EQ(Listed(drive, {"A"}), (std::vector<std::pair<std::string, int>>{
                                      {"B", 0x10}, {"PROC", 0x10}}));
  EXPECT_EQ(Listed(drive, {"A", "B"}),
            (std::vector<std::pair<std::string, int>>{{"INNER", 0x10},
                                                      {"OUTSIDE", 0x10},
                                                      {"SELF", 0x10},
                                                      {"SIBLING", 0x10},
                                                      {"TOP", 0x10},
                                                      {"UP", 0x10}}));
  // Each link can be entered, and its listing succeeds with no entries: Listed also checks for
  // code 0, so empty here does not mean failed.
  for (const char *link : {"UP", "SELF", "TOP", "OUTSIDE", "SIBLING"}) {
    EXPECT_EQ(drive.CanEnter({"A", "B", link}), 0) << link;
    EXPECT_TRUE(Listed(drive, {"A", "B", link}).empty()) << link;
  }
  EXPECT_TRUE(Listed(drive, {"A", "PROC"}).empty());
  // The path returned is that of the link, not of the folder c it points to.
  EXPECT_EQ(drive.HostPath({"A", "B", "SIBLING"}), tree.Root() / "a/b/sibling");
  // A mount point inside the folder is not listed at all.
  struct stat devSt {
  }, shmSt{};
  // Differing device numbers show that /dev/shm is a mount of its own. Where it is not, there is
  // nothing to test and the block is skipped.
  if (stat("/dev", &devSt) == 0 && stat("/dev/shm", &shmSt) == 0 &&
      devSt.st_dev != shmSt.st_dev) {
    HostDrive dev("/dev");
    std::vector<DosEntry> entries;
    ASSERT_EQ(dev.List({}, entries), 0);
    for (const DosEntry &e : entries)
      EXPECT_NE(e.Name, "SHM") << "/dev/shm is a mount point";
  }
}

TEST_F(HostDriveTest, MountPointsOfTheMountTableAreLeftOutByTheirPaths) {
  // Folders the mount table names as other file systems are left out by
  // path: here they are plain folders of the drive's own, so only the
  // path can tell. A bind mount of the drive's own file system is read.
  for (const char *d : {"net/share", "deep/er/usb/x", "bound/in", "keep/k"})
    tree.Dir(d);
  const std::string root = tree.Root().string();
  // The root and /bound carry the same device, 8:2, so /bound counts as the drive's own. /net and
  // /deep/er/usb carry other devices and must disappear, although on disk they are ordinary
  // folders.
  auto mounts = std::make_shared<std::vector<host::Mount>>(
      std::vector<host::Mount>{{"/", "ext4", "254:1", "/"},
                               {root, "ext4", "8:2", "/"},
                               {root + "/net", "fuse.sshfs", "0:60", "/"},
                               {root + "/deep/er/usb", "vfat", "8:33", "/"},
                               {root + "/bound", "ext4", "8:2", "/other"}});
  // The result must not depend on the number of readers, so the same checks run with none and with
  // four.
  for (int readers : {0, 4}) {
    HostDrive::Settings settings;
    settings.Mounts = mounts;
    settings.Readers = readers;
    HostDrive drive(tree.Root(), settings);
    using Names = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(Listed(drive, {}),
              (Names{{"BOUND", 0x10}, {"DEEP", 0x10}, {"KEEP", 0x10}}))
        << readers;
    // Only the mount point itself is left out: DEEP and ER above it remain, and ER is then empty.
    EXPECT_EQ(Listed(drive, {"DEEP", "ER"}), Names{}) << readers;
    EXPECT_EQ(Listed(drive, {"BOUND"}), (Names{{"IN", 0x10}})) << readers;
    emu::DosPath way;
    // A path below a left-out mount point has no DOS path, even though the folder exists.
    EXPECT_FALSE(drive.DosPathOf(root + "/net/share", way));
  }
}

TEST_F(HostDriveTest, UnreadableFoldersAreListedButCannotBeEntered) {
  tree.Dir("locked/deep");
  tree.Dir("listonly/deep");
  tree.Dir("open");
  chmod((tree.Root() / "locked").c_str(), 0);
  // Execute without read: the folder can be passed through, but its names cannot be read.
  chmod((tree.Root() / "listonly").c_str(), S_IXUSR);
  // Root is not bound by permission bits, so the refusals below can only be seen without that
  // privilege.
  hosttest::NoPermissionOverride asUser;
  HostDrive drive(tree.Root());
  EXPECT_EQ(Listed(drive, {}),
            (std::vector<std::pair<std::string, int>>{
                {"LISTONLY", 0x10}, {"LOCKED", 0x10}, {"OPEN", 0x10}}));
  std::vector<DosEntry> entries;
  EXPECT_EQ(drive.CanEnter({"LOCKED"}), 3);
  EXPECT_EQ(drive.List({"LOCKED"}, entries), 3);
  // Entering needs the execute bit and listing needs the read bit, so this folder gives 0 for one
  // and 3 for the other. LOCKED has neither and gives 3 for both, the same code as a folder that
  // does not exist.
  EXPECT_EQ(drive.CanEnter({"LISTONLY"}), 0);
  EXPECT_EQ(drive.List({"LISTONLY"}, entries), 3);
  EXPECT_EQ(drive.CanEnter({"OPEN"}), 0);
  EXPECT_EQ(drive.CanEnter({"MISSING"}), 3);
}

TEST_F(HostDriveTest, VanishedFolderIsNotReady) {
  tree.Dir("disk/sub");
  HostDrive drive(tree.Root() / "disk");
  EXPECT_TRUE(drive.Ready());
  EXPECT_EQ(Listed(drive, {}).size(), 1u);
  fs::remove_all(tree.Root() / "disk");
  std::vector<DosEntry> entries;
  EXPECT_FALSE(drive.Ready());
  // Once the drive's own folder is gone, the code is 152 even for a subfolder, not the 3 of a
  // missing folder. No MayHaveChanged call is needed for this.
  EXPECT_EQ(drive.List({}, entries), 152);
  EXPECT_EQ(drive.CanEnter({"SUB"}), 152);
}

TEST_F(HostDriveTest, AFolderReplacedAtTheSamePathIsNotReady) {
  // Another folder where the drive's stood, its old one kept elsewhere:
  // not the drive's folder, though a folder of that name is there.
  tree.Dir("disk/sub");
  HostDrive drive(tree.Root() / "disk");
  EXPECT_EQ(Listed(drive, {}).size(), 1u);
  // Renamed rather than removed: the old folder lives on and keeps its inode, so the new one at
  // this path cannot be given the same number.
  fs::rename(tree.Root() / "disk", tree.Root() / "old");
  tree.Dir("disk/sub");
  drive.MayHaveChanged(); // a wait for a key
  std::vector<DosEntry> entries;
  EXPECT_FALSE(drive.Ready());
  EXPECT_EQ(drive.List({}, entries), 152);
  EXPECT_EQ(drive.CanEnter({"SUB"}), 152);
}

TEST_F(HostDriveTest, AFolderGoneWhileTheUserLooksIsNoLongerEntered) {
  tree.Dir("keep");
  tree.Dir("gone");
  tree.Dir("swapped");
  HostDrive drive(tree.Root());
  EXPECT_EQ(Listed(drive, {}).size(), 3u);
  EXPECT_EQ(drive.CanEnter({"GONE"}), 0);
  EXPECT_EQ(drive.CanEnter({"SWAPPED"}), 0);
  fs::remove(tree.Root() / "gone");
  tree.Dir("other"); // made while "swapped" lives: another inode
  fs::remove(tree.Root() / "swapped");
  fs::rename(tree.Root() / "other", tree.Root() / "swapped");
  EXPECT_EQ(drive.CanEnter({"GONE"}), 0); // within one scan: as listed
  drive.MayHaveChanged();                 // a wait for a key
  EXPECT_EQ(drive.CanEnter({"GONE"}), 3);
  // The name is there again but belongs to another inode, so it is refused like the missing one.
  EXPECT_EQ(drive.CanEnter({"SWAPPED"}), 3);
  EXPECT_EQ(drive.CanEnter({"KEEP"}), 0);
  EXPECT_EQ(Listed(drive, {}).size(), 3u); // the names stay for the run
}

TEST_F(HostDriveTest, DosPathOfFollowsTheAliases) {
  tree.Dir("My Documents/inner/x");
  tree.Dir(".cache/y");
  HostDrive drive(tree.Root());
  // The flag tells whether the whole path could be translated; dos holds the part that could. "My
  // Documents/gone/x" stops at the missing folder and leaves just MYDOCU~1. The last case begins
  // with the root's text but is a sibling of it, so a match has to end at a path separator.
  const struct {
    std::string host;
    bool whole;
    DosPath dos;
  } cases[] = {
      {tree.Root(), true, {}},
      {tree.Root() / "My Documents/inner", true, {"MYDOCU~1", "INNER"}},
      {tree.Root() / ".cache/y", false, {}}, // hidden: never in the tree
      {tree.Root() / "My Documents/gone/x", false, {"MYDOCU~1"}},
      {tree.Root().string() + "x", false, {}},
  };
  for (const auto &c : cases) {
    DosPath out;
    EXPECT_EQ(drive.DosPathOf(c.host, out), c.whole) << c.host;
    EXPECT_EQ(out, c.dos) << c.host;
  }
}

TEST_F(HostDriveTest, ReadsEachFolderOnceAndWritesNothing) {
  tree.Dir("a/b");
  tree.Dir("c");
  // Taken after the tree is complete, so that a later change of the root's time could only come
  // from the drive.
  auto before = fs::last_write_time(tree.Root());
  HostDrive drive(tree.Root());
  int reads = 0;
  drive.SetReadHook([&] { ++reads; });
  for (int i = 0; i < 3; ++i) {
    Listed(drive, {});
    Listed(drive, {"A"});
    Listed(drive, {"A", "B"});
    Listed(drive, {"C"});
  }
  // Three rounds over four folders are twelve listings but four reads; the later rounds are
  // answered from memory.
  EXPECT_EQ(reads, 4);
  EXPECT_EQ(fs::last_write_time(tree.Root()), before);
}

} // namespace
