// What the search line searches: every folder the current drive has
// listed, the folders too deep for DOS included, by real path from the
// drive's root, in a FolderIndex (host/search). Made when the line is
// first opened on a drive and brought up to date at each key, so a drive
// still being read is searched as far as it is read.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/drives/host_drive.hpp"
#include "host/search/folder_index.hpp"

namespace host {

class SearchFolders {
public:
  using Id = FolderIndex::Id;
  // How much a folder (its absolute host path) is preferred among equal
  // matches; 0: not at all.
  using Preference = std::function<uint32_t(const std::string &hostFolder)>;

  void Prefer(Preference preference) { prefer_ = std::move(preference); }
  // Adds what drive has listed since the last call, for about budget;
  // true when that is all of it. A drive other than the one indexed (or
  // none) starts again.
  bool
  Update(HostDrive *drive,
         std::chrono::microseconds budget = std::chrono::microseconds::max());
  FolderIndex &Index() { return index_; }
  const FolderIndex &Index() const { return index_; }
  // Whether the folder is too deep for DOS (or inside such a folder).
  bool TooDeep(Id id) const { return DosPath(id, 'C').empty(); }

  // The folder's DOS path ("C:\WORK\ACME"), or empty when it is too deep
  // for DOS (or inside such a folder).
  std::string DosPath(Id id, char letter) const;
  // Its absolute host path.
  std::string HostPath(Id id) const;

private:
  void Add(const HostDrive::ListedListing &where,
           const HostDrive::ListedFolder &folder);

  FolderIndex index_;
  uint64_t serial_ = 0; // the drive indexed; 0 none
  std::string root_;    // its folder
  HostDrive::ListedCursor cursor_;
  // By listing, where its folders' ids start in slots_ (by Slot).
  std::vector<uint32_t> firstSlot_;
  std::vector<Id> slots_;
  // Per folder: its DOS name (empty when too deep).
  std::vector<std::string> dos_;
  std::vector<Id> deepWay_; // while adding too deep ones, by depth
  Preference prefer_;
};

// A name folded as typing to find folds it (ASCII at once, the rest by
// host/drives/name_folding.hpp).
std::string FoldName(const std::string &name);

} // namespace host
