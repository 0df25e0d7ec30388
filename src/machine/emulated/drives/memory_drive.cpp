/*
 * Keeps the directory tree in one flat vector in which a subdirectory is known by its index. Find
 * walks a path down from the root at index 0, and Add, List and CanEnter all start from its
 * result.
 */
#include "machine/emulated/drives/memory_drive.hpp"

#include "machine/machine.hpp"

namespace emu {

const MemoryDrive::Directory *MemoryDrive::Find(const DosPath &dir) const {
  std::size_t at = 0;
  for (const auto &name : dir) {
    auto sub = dirs_[at].Subdirs.find(name);
    if (sub == dirs_[at].Subdirs.end()) return nullptr;
    at = sub->second;
  }
  return &dirs_[at];
}

std::string MemoryDrive::Add(const DosPath &dir, const DosEntry &entry) {
  const Directory *found = Find(dir);
  if (!found) return "its directory does not exist";
  // Kept as an index because the emplace_back below may move the vector's storage, which would
  // leave found dangling.
  std::size_t at = static_cast<std::size_t>(found - dirs_.data());
  if (!dirs_[at].Names.insert(entry.Name).second)
    return "the name " + entry.Name + " is already taken in its directory";
  dirs_[at].Entries.push_back(entry);
  if (entry.Attr & 0x10) {
    dirs_.emplace_back();
    dirs_[at].Subdirs[entry.Name] = dirs_.size() - 1;
  }
  return {};
}

uint16_t MemoryDrive::List(const DosPath &dir, std::vector<DosEntry> &out) {
  if (!ready_) return DosErrNotReady;
  const Directory *found = Find(dir);
  if (!found) return DosErrPathNotFound;
  out = found->Entries;
  return 0;
}

uint16_t MemoryDrive::CanEnter(const DosPath &dir) {
  if (!ready_) return DosErrNotReady;
  return Find(dir) ? 0 : DosErrPathNotFound;
}

} // namespace emu
