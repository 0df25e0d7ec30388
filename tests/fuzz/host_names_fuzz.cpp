// Fuzz target: how the host drive names a folder's entries for DOS. The
// input is a folder's entry names, one per line; every entry must get a
// valid 8.3 name of its own.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "host/drives/host_drive_names.hpp"
#include "machine/emulated/pc/dos_names.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
  // A host name is never empty and holds neither '/' nor NUL; "." and ".."
  // are not entries.
  std::vector<std::string> names;
  std::string name;
  for (std::size_t i = 0; i <= size; ++i) {
    if (i == size || data[i] == '\n') {
      if (!name.empty() && name != "." && name != "..") names.push_back(name);
      name.clear();
    } else if (data[i] != '/' && data[i] != 0) {
      name.push_back(static_cast<char>(data[i]));
    }
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());

  std::vector<std::string> dos = host::AssignDosNames(names);
  if (dos.size() != names.size()) std::abort();
  std::set<std::string> seen;
  for (const std::string &d : dos) {
    if (!emu::IsDosName(d)) std::abort();
    if (!seen.insert(d).second) std::abort(); // two entries, one name
  }
  return 0;
}
