#include "host/drives/drive_setup.hpp"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "machine/emulated/pc/dos_names.hpp"

namespace host {
namespace {

std::string ReadFile(const char *path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The top of the file system that holds path: the last folder upward with
// the same device.
std::string MountPointOf(const std::string &path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return path;
  std::string at = path;
  while (at != "/") {
    std::string up = at.substr(0, at.rfind('/'));
    if (up.empty()) up.push_back('/');
    struct stat parent {};
    if (stat(up.c_str(), &parent) != 0 || parent.st_dev != st.st_dev) break;
    at = up;
  }
  return at;
}

emu::DosPath Components(const std::string &dosText) {
  emu::DosPath path; // "X:\A\B" -> {A, B}
  for (std::size_t at = 3; at < dosText.size();) {
    std::size_t end = dosText.find('\\', at);
    if (end == std::string::npos) end = dosText.size();
    if (end > at) path.push_back(dosText.substr(at, end - at));
    at = end + 1;
  }
  return path;
}

} // namespace

bool SetUpDrives(emu::Pc &pc, const std::vector<DriveFolder> &chosen,
                 const std::string &workDir, std::string &error,
                 const emu::HostDriveSettings &settings) {
  bool given = !chosen.empty();
  std::vector<DriveFolder> table = chosen;
  if (!given) {
    const char *home = std::getenv("HOME");
    table = DefaultDriveTable(home ? home : "",
                              ParseMountInfo(ReadFile("/proc/self/mountinfo")));
  }
  std::vector<std::string> folders;
  std::vector<char> letters;
  auto add = [&](char letter, std::unique_ptr<emu::HostDrive> drive) {
    folders.push_back(drive->Folder());
    letters.push_back(letter);
    pc.AddDrive(letter, std::move(drive));
    return static_cast<int>(letters.size()) - 1;
  };
  auto freeLetter = [&] {
    char letter = 'C';
    while (letter <= 'Z' && pc.DriveAt(letter))
      ++letter;
    return letter;
  };
  for (const DriveFolder &entry : table) {
    std::string why;
    auto drive = emu::HostDrive::Open(entry.Folder, why, settings);
    if (!drive) {
      if (given) {
        error = std::string("--drive ") + entry.Letter + ": " + why;
        return false;
      }
      continue; // a default folder that is gone (no home, say)
    }
    add(entry.Letter, std::move(drive));
  }
  if (letters.empty()) {
    error = "no drive to show";
    return false;
  }
  auto shows = [&](int index, emu::DosPath &path) {
    auto *drive = static_cast<emu::HostDrive *>(pc.DriveAt(letters[index]));
    return drive->DosPathOf(workDir, path); // as deep as the drive shows it
  };
  int current = ClosestDrive(folders, workDir);
  emu::DosPath path;
  bool whole = current >= 0 && shows(current, path);
  struct stat here {
  }, there{};
  if (!whole && current >= 0 && !given && stat(workDir.c_str(), &here) == 0 &&
      stat(folders[current].c_str(), &there) == 0 &&
      here.st_dev != there.st_dev) {
    // The working directory's own file system is not in the table (a
    // tmpfs /tmp, say): give it a letter of its own.
    std::string why;
    auto drive = emu::HostDrive::Open(MountPointOf(workDir), why, settings);
    if (char letter = freeLetter(); letter <= 'Z' && drive) {
      current = add(letter, std::move(drive));
      whole = shows(current, path);
    }
  }
  if (!whole && !workDir.empty() && (current >= 0 || !given)) {
    // Still not shown (inside a hidden folder, too deep for a DOS path, on
    // no drive): a drive rooted at the working directory itself. Outside
    // every drive of a table given with --drive, the program starts on the
    // drives asked for instead.
    std::string why;
    auto drive = emu::HostDrive::Open(workDir, why, settings);
    if (char letter = freeLetter(); letter <= 'Z' && drive) {
      current = add(letter, std::move(drive));
      path.clear();
    }
  }
  if (current < 0) {
    current = 0; // none holds it: the first drive, at its root
    path.clear();
  }
  char letter = letters[current];
  pc.SetCurrentDrive(letter);
  // DOS paths are short; a deeper start stops where DOS still can follow.
  while (!pc.SetCurrentDir(letter, emu::DosPathText(letter, path)) &&
         !path.empty())
    path.pop_back();
  return true;
}

std::string CurrentHostFolder(emu::Pc &pc) {
  return HostFolderOf(pc, pc.CurrentDir(pc.CurrentDrive()));
}

std::string HostFolderOf(emu::Pc &pc, const std::string &dosPath) {
  if (dosPath.size() < 3 || dosPath[1] != ':') return {};
  emu::Drive *drive = pc.DriveAt(dosPath[0]);
  if (!drive) return {};
  return drive->HostPath(Components(dosPath));
}

} // namespace host
