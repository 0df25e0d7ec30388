/*
 * Copies the folders a drive has listed into a FolderIndex and turns an index id back into a DOS
 * or host path. Update goes through the listings with cursor_, kept between calls along with the
 * index, so a call cut short by its budget is carried on by the next; Add files each folder under
 * its parent. dos_ gets one entry for each folder added and is read by id, so the ids must count
 * up from 0 in step with it.
 */
#include "host/run/search_folders.hpp"

#include "host/drives/name_folding.hpp"

namespace host {

std::string FoldName(const std::string &name) {
  for (char c : name)
    if (static_cast<unsigned char>(c) >= 0x80) return FoldForFind(name);
  std::string folded = name;
  for (char &c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

bool SearchFolders::Update(HostDrive *drive, std::chrono::microseconds budget) {
  uint64_t serial = drive ? drive->Serial() : 0;
  if (serial != serial_) { // another drive: start again
    index_ = FolderIndex{};
    cursor_ = {};
    firstSlot_.clear();
    slots_.clear();
    dos_.clear();
    serial_ = serial;
    root_ = drive ? drive->Folder() : std::string();
  }
  if (!drive) return true;
  auto visit = [this](const HostDrive::ListedListing &where,
                      const HostDrive::ListedFolder &folder) {
    Add(where, folder);
  };
  // A few hundred folders' listings at a time, the clock read between.
  constexpr uint32_t Listings = 256;
  auto until = std::chrono::steady_clock::now();
  // The longest budget means no limit; it is not added to the clock, as the sum would overflow.
  bool bounded = budget != std::chrono::microseconds::max();
  if (bounded) until += budget;
  while (drive->Listed(cursor_, visit, Listings))
    if (bounded && std::chrono::steady_clock::now() >= until) return false;
  return true;
}

void SearchFolders::Add(const HostDrive::ListedListing &where,
                        const HostDrive::ListedFolder &folder) {
  if (where.Index >= firstSlot_.size())
    firstSlot_.resize(where.Index + 1u, UINT32_MAX);
  if (firstSlot_[where.Index] == UINT32_MAX) { // the listing's first folder
    // Room for the whole listing at once: after a first listing of 3 folders, one of 2 starts at
    // 3, and its slot 1 is slots_[4].
    firstSlot_[where.Index] = static_cast<uint32_t>(slots_.size());
    slots_.resize(slots_.size() + where.Count, FolderIndex::None);
  }
  Id parent = FolderIndex::None;
  if (where.Parent != HostDrive::NoContents &&
      where.Parent < firstSlot_.size() &&
      firstSlot_[where.Parent] != UINT32_MAX)
    parent = slots_[firstSlot_[where.Parent] + where.Slot];
  if (folder.Slot == HostDrive::NoContents) { // too deep for DOS
    // Cuts the way back to the folder's ancestors: at depth 2 two ids stay, the second its parent,
    // so a parent must come before its subfolders. At depth 0 the parent found from the listing
    // stands.
    deepWay_.resize(folder.Depth);
    if (folder.Depth > 0) parent = deepWay_.back();
  }
  std::string name(folder.Name);
  uint32_t preference = 0;
  if (prefer_) {
    std::string host = parent == FolderIndex::None ? (root_ == "/" ? "" : root_)
                                                   : HostPath(parent);
    preference = prefer_(host + "/" + name);
  }
  Id id = index_.Add(parent, name, FoldName(name), preference);
  dos_.emplace_back(folder.Dos ? folder.Dos : "");
  if (folder.Slot == HostDrive::NoContents)
    deepWay_.push_back(id);
  else
    slots_[firstSlot_[where.Index] + folder.Slot] = id;
}

std::string SearchFolders::DosPath(Id id, char letter) const {
  std::vector<Id> way;
  for (Id at = id; at != FolderIndex::None; at = index_.Parent(at)) {
    if (dos_[at].empty()) return {};
    way.push_back(at);
  }
  std::string path = std::string(1, letter) + ":";
  for (auto it = way.rbegin(); it != way.rend(); ++it)
    path += "\\" + dos_[*it];
  return path;
}

std::string SearchFolders::HostPath(Id id) const {
  // A root of "/" counts as empty, or the path would start with two slashes.
  std::string host = root_ == "/" ? "" : root_;
  return host + "/" + index_.RealPath(id);
}

} // namespace host
