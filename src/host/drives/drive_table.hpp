// Which host folders become which DOS drives, and where the program starts.
#pragma once

#include <string>
#include <vector>

#include "host/errors/outcome.hpp"

namespace host {

struct DriveFolder {
  char Letter;        // 'A'..'Z'
  std::string Folder; // host folder
};

// One mounted file system as /proc/self/mountinfo describes it.
struct Mount {
  std::string Point;  // mount point, unescaped
  std::string Type;   // file system type
  std::string Device; // major:minor
  std::string Root;   // the part of the file system mounted there
};

// The mounts of a mountinfo text, in its order.
std::vector<Mount> ParseMountInfo(const std::string &text);

// The host's mounts, from /proc/self/mountinfo (which never waits on the
// file systems themselves).
std::vector<Mount> ReadMountTable();

// Whether a mount is a real file system a user keeps folders on (not proc,
// sys, dev, run, tmpfs, cgroup, overlay layers, squashfs snaps and the like;
// nor what is bound into /etc, where containers bind files).
bool IsUserFileSystem(const Mount &mount);

// The table used when no --drive is given: C: the home folder, D: the
// host's root, then one letter for each other user file system in mount
// order (bind mounts of one already shown, or of a part of it, are left
// out). Decided from the mount table alone: no mount is looked at, so one
// whose server has gone costs nothing until it is picked.
std::vector<DriveFolder> DefaultDriveTable(const std::string &home,
                                           const std::vector<Mount> &mounts);

// The mount points inside folder (not folder itself) where another file
// system than folder's own begins, sorted: the host drive of folder leaves
// them out by their paths, without a call on them. A bind mount of folder's
// own file system is not among them.
std::vector<std::string>
OtherFileSystemsInside(const std::string &folder,
                       const std::vector<Mount> &mounts);

// "X=DIR" (letter in either case, DIR not empty) as given to --drive.
Outcome<DriveFolder> ParseDriveOption(const std::string &text);

// The index of the drive whose folder holds path (a real path) most
// closely; -1 when none does. folders must be real paths too.
int ClosestDrive(const std::vector<std::string> &folders,
                 const std::string &path);

} // namespace host
