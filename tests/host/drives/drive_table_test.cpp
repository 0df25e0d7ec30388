/*
 * Checks how mounted file systems become lettered drives. ParseMountInfo turns the kernel's text
 * into mounts; the functions that choose among mounts are then fed hand-written ones, so the
 * machine's own mounts do not matter. The last two tests cover a drive given as an option and the
 * drive that holds a path. Braces fill a mount as point, type, device and root, in that order.
 */
#include "host/drives/drive_table.hpp"

#include <gtest/gtest.h>

namespace {

using host::DriveFolder;
using host::Mount;

// The fields between the options and the lone dash vary in number, none, one and two here, so the
// type has to be found after the dash. \040 is a blank in octal. The last line lacks the fields
// and is dropped, leaving three.
TEST(ParseMountInfo, ReadsPointTypeDeviceAndRoot) {
  const std::string text =
      "22 1 0:21 / /proc rw,nosuid - proc proc rw\n"
      "29 1 254:1 / / rw,relatime shared:1 - ext4 /dev/vda1 rw\n"
      "40 29 8:17 /data /mnt/my\\040disk rw shared:5 master:2 - xfs /dev/sdb1 "
      "rw\n"
      "garbage line\n";
  std::vector<Mount> m = host::ParseMountInfo(text);
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].Point, "/proc");
  EXPECT_EQ(m[0].Type, "proc");
  EXPECT_EQ(m[1].Type, "ext4");
  EXPECT_EQ(m[2].Point, "/mnt/my disk");
  EXPECT_EQ(m[2].Type, "xfs");
  EXPECT_EQ(m[2].Device, "8:17");
  EXPECT_EQ(m[2].Root, "/data");
}

// Device and root are the same for each row, so point and type decide. Either can rule a mount
// out: ext4 passes at /home but not at /dev/sda.
TEST(IsUserFileSystem, LeavesOutTheSystemsOwnFileSystems) {
  const struct {
    const char *point, *type;
    bool user;
  } cases[] = {
      {"/home", "ext4", true},
      {"/mnt/usb", "vfat", true},
      {"/data", "btrfs", true},
      {"/net/share", "nfs4", true},
      {"/proc", "proc", false},
      {"/sys/fs/cgroup", "cgroup2", false},
      {"/dev/shm", "tmpfs", false},
      {"/tmp", "tmpfs", false},
      {"/run/user/1000", "fuse", false},
      {"/dev/sda", "ext4", false},
      {"/snap/core/1", "squashfs", false},
      {"/var/lib/docker/overlay2/x/merged", "overlay", false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(host::IsUserFileSystem(Mount{c.point, c.type, "1:1", "/"}),
              c.user)
        << c.point;
}

TEST(DefaultDriveTable, HomeRootThenOtherFileSystems) {
  // Decided from the table alone: none of these paths exists here, and an
  // NFS mount whose server has gone is a drive like any other.
  const std::vector<Mount> mounts = {
      {"/", "ext4", "254:1", "/"},
      {"/proc", "proc", "0:21", "/"},
      {"/mnt/usb", "vfat", "8:1", "/"},
      {"/srv/hosts", "ext4", "254:1", "/etc/hosts"}, // a part of the root's
      {"/etc/resolv.conf", "ext4", "8:3", "/containers/x/resolv.conf"},
      {"/mnt/bound", "ext4", "254:1", "/"}, // the root's file system again
      {"/data", "xfs", "8:17", "/"},
      {"/data/again", "xfs", "8:17", "/sub"}, // a part of one shown
      {"/home/me", "ext4", "8:2", "/"},
      {"/net/gone", "nfs4", "0:50", "/"},
      {"/home", "btrfs", "0:31", "/@home"}, // a subvolume
  };
  const std::vector<DriveFolder> table =
      host::DefaultDriveTable("/home/me", mounts);
  // C is the home and D the root; the rest take letters in the mounts' order, so /net/gone comes
  // before /home. A mount on a device that already has a letter is passed over, as /mnt/bound is
  // for 254:1.
  const std::vector<std::pair<char, std::string>> expected = {
      {'C', "/home/me"}, {'D', "/"},         {'E', "/mnt/usb"},
      {'F', "/data"},    {'G', "/net/gone"}, {'H', "/home"}};
  ASSERT_EQ(table.size(), expected.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i].Letter, expected[i].first) << i;
    EXPECT_EQ(table[i].Folder, expected[i].second) << i;
  }
}

// A mount counts when it lies below the folder and its device differs from the folder's:
// /home/me/bound, on 8:2, is left out for /home/me but listed for /, on 254:1. Whole path parts
// are compared, so /home/meat is not inside /home/me. The result is sorted by path, not in mount
// order.
TEST(OtherFileSystemsInside, MountPointsOfOtherDevicesBelowTheFolder) {
  const std::vector<Mount> mounts = {
      {"/", "ext4", "254:1", "/"},
      {"/home/me", "ext4", "8:2", "/"},
      {"/home/me/net", "fuse.sshfs", "0:60", "/"},
      {"/home/me/net/deeper", "nfs", "0:61", "/"},
      {"/home/me/bound", "ext4", "8:2", "/elsewhere"}, // the same device
      {"/home/me/usb", "vfat", "8:33", "/"},
      {"/home/meat", "ext4", "8:4", "/"},
      {"/proc", "proc", "0:21", "/"},
  };
  EXPECT_EQ(host::OtherFileSystemsInside("/home/me", mounts),
            (std::vector<std::string>{"/home/me/net", "/home/me/net/deeper",
                                      "/home/me/usb"}));
  EXPECT_EQ(host::OtherFileSystemsInside("/", mounts),
            (std::vector<std::string>{"/home/me", "/home/me/bound",
                                      "/home/me/net", "/home/me/net/deeper",
                                      "/home/me/usb", "/home/meat", "/proc"}));
  EXPECT_TRUE(host::OtherFileSystemsInside("/home/me/usb", mounts).empty());
}

// The first = splits the text, so a folder may contain more of them, and a small letter is raised:
// e=/mnt/a=b gives E and /mnt/a=b.
TEST(ParseDriveOption, LetterEqualsFolder) {
  const struct {
    const char *text;
    bool ok;
    char letter;
    const char *folder;
  } cases[] = {
      {"C=/home/me", true, 'C', "/home/me"},
      {"e=/mnt/a=b", true, 'E', "/mnt/a=b"},
      {"C=", false, 0, ""},
      {"C/home", false, 0, ""},
      {"1=/x", false, 0, ""},
      {"CD=/x", false, 0, ""},
  };
  for (const auto &c : cases) {
    host::Outcome<DriveFolder> entry = host::ParseDriveOption(c.text);
    EXPECT_EQ(bool(entry), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(entry->Letter, c.letter);
      EXPECT_EQ(entry->Folder, c.folder);
    } else {
      EXPECT_FALSE(entry.Error().empty());
    }
  }
}

// The result is an index into folders, whose order does not matter: /home/me/mnt is third yet wins
// for /home/me/mnt/x. /home/mex only shares letters with /home/me, so it falls to / at 1. Without
// / a path may lie in no folder, which gives -1.
TEST(ClosestDrive, DeepestFolderHoldingThePath) {
  const std::vector<std::string> folders = {"/home/me", "/", "/home/me/mnt",
                                            "/home/meat"};
  const struct {
    const char *path;
    int drive;
  } cases[] = {
      {"/home/me", 0},     {"/home/me/src", 0}, {"/home/me/mnt/x", 2},
      {"/home/meat/x", 3}, {"/home/mex", 1},    {"/etc", 1},
  };
  for (const auto &c : cases)
    EXPECT_EQ(host::ClosestDrive(folders, c.path), c.drive) << c.path;
  EXPECT_EQ(host::ClosestDrive({"/home/me"}, "/etc"), -1);
}

} // namespace
