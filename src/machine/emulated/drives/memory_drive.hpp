// A drive held in memory, built from a fixture: every directory lists its
// entries in the order they were added, with their attribute bytes as
// given. A drive made not ready answers every request with 152.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "machine/emulated/pc/drive.hpp"

namespace emu {

class MemoryDrive : public Drive {
public:
  explicit MemoryDrive(bool ready = true) : ready_(ready), dirs_(1) {}

  void SetReady(bool ready) { ready_ = ready; }

  // Adds an entry at the end of the directory dir. Returns what is wrong
  // (no such directory, the name is taken), or an empty text.
  std::string Add(const DosPath &dir, const DosEntry &entry);

  bool Ready() override { return ready_; }
  uint16_t List(const DosPath &dir, std::vector<DosEntry> &out) override;
  uint16_t CanEnter(const DosPath &dir) override;

private:
  struct Directory {
    std::vector<DosEntry> Entries;
    std::set<std::string> Names;                // of all entries, for Add
    std::map<std::string, std::size_t> Subdirs; // name -> index in dirs_
  };
  const Directory *Find(const DosPath &dir) const;

  bool ready_;
  std::vector<Directory> dirs_; // [0] is the root
};

} // namespace emu
