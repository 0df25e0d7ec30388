// One disk of the emulated PC, as the emulated DOS kernel sees it.
//
// The kernel keeps drive letters, current directories, path parsing, the
// "." and ".." entries, wildcard matching and attribute filtering; a drive
// only answers for its own directories, named by their DOS components from
// the root (upper-case 8.3 names, already resolved: no "." or "..").
//
// Two kinds exist: a memory drive built from a fixture (exact order and
// attribute bytes) and a host drive that shows a host folder as DOS would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace emu {

// One directory entry as DOS keeps it.
struct DosEntry {
  std::string Name; // 8.3, upper case, "NAME.EXT" or "NAME"
  uint8_t Attr = 0; // DOS attribute byte (10h directory, 02h hidden, ...)
  uint32_t Size = 0;
};

using DosPath = std::vector<std::string>; // components from the root

// Whether two components are the same name: inline, as walks compare
// paths a component at a time and names are a few characters long.
inline bool SameDosName(const std::string &a, const std::string &b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

class Drive {
public:
  virtual ~Drive() = default;

  // False for a drive that exists but does not answer (no disk, vanished
  // host folder): every request then fails with "not ready". The kernel
  // asks once after each change (below), not at every call.
  virtual bool Ready() = 0;

  // The entries of a directory in the order the directory search returns
  // them, without "." and "..". Returns 0, or a DOS error code: 3 when the
  // path is not a directory that can be read, 152 when not ready.
  virtual uint16_t List(const DosPath &dir, std::vector<DosEntry> &out) = 0;

  // Whether the path names a directory that can be made current: 0, or a
  // DOS error code (3 path not found or not enterable, 152 not ready).
  virtual uint16_t CanEnter(const DosPath &dir) = 0;

  // Called after every wait for a key: what the drive knows about its
  // directories may be out of date (the user had time to change them).
  void MayHaveChanged() { ++changes_; }
  // How many times that happened. In between, while the drive is ready,
  // List and CanEnter give the same answer for the same path each time.
  uint32_t Changes() const { return changes_; }

  // The host folder a DOS directory stands for, byte-exact; empty for
  // drives with no host folder behind them (memory drives).
  virtual std::string HostPath(const DosPath & /*dir*/) { return {}; }

private:
  uint32_t changes_ = 0;
};

} // namespace emu
