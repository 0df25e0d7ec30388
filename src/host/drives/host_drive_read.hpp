// Reading one host folder for the host drive: the folders it holds, read
// with getdents64 on a directory descriptor and looked at with fstatat
// beside it, so no full path is walked again.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct HostChild {
  std::string Name;
  bool Link = false; // a symbolic link to a folder
  dev_t Dev = 0;     // of the folder itself, for a link of its target
  ino_t Ino = 0;
};

struct HostFolderRead {
  std::vector<HostChild> Children; // in the order the host gives them
  bool Searchable = false;         // the folder can be entered
  bool HasGit = false;             // holds ".git": the top of a work tree
  bool HasIgnoreFile = false;      // holds a file ".ignore"
};

// Reads the folder open as fd. Folders on another file system than dev
// (mount points) are left out, and so are links to nothing or to files;
// links to folders are kept wherever they lead. The names in leaveOut
// (mount points known from the mount table) are left out before any call
// on them, so a file system that does not answer is never asked. With
// trustTypes (a file system whose entries tell their type and inode
// truly, TrustsEntryTypes) a folder is taken as its entry says, without a
// call on it; the rest are looked at with fstatat. False when the folder
// could not be read to its end.
bool ReadHostFolder(int fd, dev_t dev, HostFolderRead &out,
                    const std::vector<std::string> &leaveOut = {},
                    bool trustTypes = false);

// Whether the file system of the folder open as fd gives every entry's
// type and inode as a look at it would (ext2/3/4, XFS, tmpfs), so a
// folder's entry needs no fstatat.
bool TrustsEntryTypes(int fd);

// Every folder inside the folder name of the folder open as at (not
// through links, not on other file systems than dev, dot-folders only with
// hidden), with one descriptor open at a time however deep it goes. Their
// names go to names, name's own first, each after its depth below at (two
// bytes) and ending in a NUL, unless dot-folders are hidden and name is
// one. starved is set when a folder could not be opened for want of
// descriptors: the count is short.
uint64_t CountFoldersIn(int at, const std::string &name, dev_t dev, bool hidden,
                        std::string &names, bool &starved);

// folder/name ("/name" in the root folder).
std::string Join(const std::string &folder, std::string_view name);

// How many descriptors the process has open.
int OpenDescriptors();

// Up to limit bytes of the file name in the folder open as fd.
std::string ReadSmallFile(int fd, const char *name, std::size_t limit);

} // namespace host
