/*
 * Turns the kernel's mount table into a drive table and answers path questions about it by
 * comparing strings. Mount lines are parsed into records, which are then filtered by type and
 * place and given letters, or searched for the file systems that begin inside a folder. Apart from
 * reading the mount table itself, nothing here touches the host's disks. The path tests compare
 * text as written, so callers must pass absolute paths without links or trailing slashes.
 */
#include "host/drives/drive_table.hpp"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace host {
namespace {

// mountinfo writes blanks, tabs, newlines and backslashes as \ooo.
std::string Unescape(const std::string &field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    // Three characters must follow the backslash; a shorter tail is copied as it stands. For
    // "\040" the value runs 0, 4, 32, which is a blank.
    if (field[i] == '\\' && i + 3 < field.size()) {
      int value = 0;
      bool octal = true;
      for (std::size_t k = 1; k <= 3; ++k) {
        char c = field[i + k];
        if (c < '0' || c > '7') octal = false;
        value = value * 8 + (c - '0');
      }
      if (octal) {
        out += static_cast<char>(value);
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

bool Under(const std::string &path, const std::string &folder) {
  // The root needs its own case: the test below wants a slash right after folder, and "/home" has
  // an "h" there.
  if (folder == "/") return !path.empty() && path[0] == '/';
  // The match must end at a whole path component, so "/home/ab" is not under "/home/a".
  return path.compare(0, folder.size(), folder) == 0 &&
         (path.size() == folder.size() || path[folder.size()] == '/');
}

} // namespace

std::vector<Mount> ParseMountInfo(const std::string &text) {
  std::vector<Mount> mounts;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::vector<std::string> f;
    std::string word;
    while (fields >> word)
      f.push_back(word);
    // id parent major:minor root point options [optional...] - type source
    std::size_t dash = 6;
    while (dash < f.size() && f[dash] != "-")
      ++dash;
    // Also drops a line without a dash, where the search stops at f.size().
    if (f.size() < 6 || dash + 1 >= f.size()) continue;
    // Unescaping comes after the split, or a blank in a mount point would break it into two
    // fields.
    mounts.push_back(Mount{Unescape(f[4]), f[dash + 1], f[2], Unescape(f[3])});
  }
  return mounts;
}

bool IsUserFileSystem(const Mount &mount) {
  static const std::set<std::string> system = {
      "autofs",    "binfmt_misc",   "bpf",         "cgroup",
      "cgroup2",   "configfs",      "debugfs",     "devpts",
      "devtmpfs",  "efivarfs",      "fusectl",     "hugetlbfs",
      "mqueue",    "nsfs",          "overlay",     "proc",
      "pstore",    "ramfs",         "rpc_pipefs",  "securityfs",
      "selinuxfs", "squashfs",      "sysfs",       "tmpfs",
      "tracefs",   "fuse.snapfuse", "fuse.portal", "fuse.gvfsd-fuse",
      "nfsd"};
  if (system.count(mount.Type)) return false;
  // /etc: the files a container binds into place (hosts, resolv.conf).
  for (const char *area : {"/proc", "/sys", "/dev", "/run", "/etc"})
    if (Under(mount.Point, area)) return false;
  return true;
}

std::vector<Mount> ReadMountTable() {
  std::ifstream in("/proc/self/mountinfo");
  std::ostringstream text;
  // If the file cannot be opened the text stays empty, and so does the table.
  text << in.rdbuf();
  return ParseMountInfo(text.str());
}

std::vector<DriveFolder> DefaultDriveTable(const std::string &home,
                                           const std::vector<Mount> &mounts) {
  std::vector<DriveFolder> table;
  if (!home.empty()) table.push_back({'C', home});
  table.push_back({'D', "/"});
  // What the drives show already, as device and root: a mount of that,
  // or of a part of it, shows nothing new. Nothing here looks at a mount
  // itself: a file system that does not answer must cost nothing.
  std::vector<std::pair<std::string, std::string>> shown;
  auto alreadyShown = [&](const Mount &m) {
    for (const auto &[device, root] : shown)
      if (device == m.Device && Under(m.Root, root)) return true;
    return false;
  };
  std::set<std::string> points{home, "/"};
  // Root mounts are noted before letters are given out, so their place in the table does not
  // matter.
  for (const Mount &m : mounts)
    if (m.Point == "/") shown.emplace_back(m.Device, m.Root);
  char next = 'E';
  for (const Mount &m : mounts) {
    if (next > 'Z') break;
    if (!IsUserFileSystem(m) || points.count(m.Point) || alreadyShown(m))
      continue;
    shown.emplace_back(m.Device, m.Root);
    points.insert(m.Point);
    table.push_back({next++, m.Point});
  }
  return table;
}

std::vector<std::string>
OtherFileSystemsInside(const std::string &folder,
                       const std::vector<Mount> &mounts) {
  // The file system folder is on: the mount deepest above it.
  const Mount *own = nullptr;
  // On equal length the later mount wins, since it covers the earlier one at the same point.
  for (const Mount &m : mounts)
    if (Under(folder, m.Point) && (!own || m.Point.size() >= own->Point.size()))
      own = &m;
  std::vector<std::string> points;
  for (const Mount &m : mounts)
    if (m.Point != folder && Under(m.Point, folder) &&
        (!own || m.Device != own->Device))
      points.push_back(m.Point);
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());
  return points;
}

Outcome<DriveFolder> ParseDriveOption(const std::string &text) {
  // The length test also refuses an empty folder: "C=" has only two characters.
  if (text.size() < 3 || text[1] != '=')
    return Fail("--drive wants LETTER=FOLDER, for example --drive C=$HOME");
  char letter = text[0];
  if (letter >= 'a' && letter <= 'z') letter = letter - 'a' + 'A';
  if (letter < 'A' || letter > 'Z')
    return Fail(std::string("--drive: '") + text[0] +
                "' is not a drive letter");
  return DriveFolder{letter, text.substr(2)};
}

int ClosestDrive(const std::vector<std::string> &folders,
                 const std::string &path) {
  int best = -1;
  std::size_t bestLength = 0;
  for (std::size_t i = 0; i < folders.size(); ++i) {
    // The longest folder wins: with "/" and "/home/a", the path "/home/a/src" gives the second. Of
    // equal folders the first is kept.
    if (Under(path, folders[i]) &&
        (best < 0 || folders[i].size() > bestLength)) {
      best = static_cast<int>(i);
      bestLength = folders[i].size();
    }
  }
  return best;
}

} // namespace host
