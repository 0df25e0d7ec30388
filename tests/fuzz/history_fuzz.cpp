// Fuzz target: the history file's reader. Any text gives entries that are
// plain absolute folders with a count in range, and those entries,
// written out again, read back the same with no line left out; tidied to
// a limit they are at most that many, one per folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "host/history/history_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  const host::ParsedHistory parsed = host::ParseHistory(text);
  for (const host::HistoryEntry &entry : parsed.Entries)
    if (!host::PlainAbsoluteFolder(entry.Folder) || entry.Count == 0 ||
        entry.Count > host::CountLimit || entry.Last < 0)
      std::abort();
  const host::ParsedHistory back =
      host::ParseHistory(host::FormatHistory(parsed.Entries));
  if (back.LeftOut != 0 || back.Entries.size() != parsed.Entries.size())
    std::abort();
  for (std::size_t i = 0; i < back.Entries.size(); ++i)
    if (back.Entries[i].Folder != parsed.Entries[i].Folder ||
        back.Entries[i].Count != parsed.Entries[i].Count ||
        back.Entries[i].Last != parsed.Entries[i].Last)
      std::abort();
  std::vector<host::HistoryEntry> tidied = parsed.Entries;
  host::Tidy(tidied, 1767062400, 4);
  std::set<std::string> folders;
  for (const host::HistoryEntry &entry : tidied)
    if (!folders.insert(entry.Folder).second) std::abort();
  if (tidied.size() > 4) std::abort();
  return 0;
}
