#include "host/drives/drive_setup.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host/drives/answer_wait.hpp"
#include "machine/emulated/pc/dos_names.hpp"

namespace host {
namespace {

// How long a drive let go may take to stop its readers.
constexpr std::chrono::milliseconds RetireWait{200};
// How long a folder given with --drive is looked at before the terminal is
// taken (keys typed then still echo).
constexpr std::chrono::milliseconds GivenFolderLook{300};

// The top of the file system that holds path: the last folder upward with
// the same device.
std::string MountPointOf(const std::string &path) {
  struct stat st {};
  if (StatWithin(path, st) != 0) return path;
  std::string at = path;
  while (at != "/") {
    std::string up = at.substr(0, at.rfind('/'));
    if (up.empty()) up.push_back('/');
    struct stat parent {};
    if (StatWithin(up, parent) != 0 || parent.st_dev != st.st_dev) break;
    at = up;
  }
  return at;
}

// "/usr" for "/usr/share/doc".
std::string TopFolderOf(const std::string &path) {
  std::size_t end = path.find('/', 1);
  return end == std::string::npos ? path : path.substr(0, end);
}

// The drives of one run as they are added to the PC, by index.
class RunDrives {
public:
  RunDrives(emu::Pc &pc, const HostDriveSettings &settings)
      : pc_(pc), settings_(settings) {}

  // Adds the folder under letter; its index. Fails when a folder given
  // cannot be used; the table's own are not looked at (see HostDrive).
  Outcome<int> Add(char letter, const std::string &folder, bool given) {
    std::unique_ptr<HostDrive> drive;
    if (given) {
      auto opened = HostDrive::Open(folder, settings_);
      if (!opened) return opened.TakeFailure();
      drive = std::move(*opened);
    } else {
      drive = std::make_unique<HostDrive>(folder, settings_);
    }
    folders_.push_back(drive->Folder());
    letters_.push_back(letter);
    pc_.AddDrive(letter, std::move(drive));
    return static_cast<int>(letters_.size()) - 1;
  }
  // Adds the folder under the first letter from C not yet taken; -1 when
  // none is left or the folder cannot be used.
  int AddAtFreeLetter(const std::string &folder) {
    char letter = 'C';
    while (letter <= 'Z' && pc_.DriveAt(letter))
      ++letter;
    if (letter > 'Z') return -1;
    Outcome<int> added = Add(letter, folder, true);
    return added ? *added : -1;
  }
  // Whether the drive shows folder whole; path is as deep as it does.
  bool Shows(int index, const std::string &folder, emu::DosPath &path) {
    auto *drive = static_cast<HostDrive *>(pc_.DriveAt(letters_[index]));
    return drive->DosPathOf(folder, path);
  }
  bool Empty() const { return letters_.empty(); }
  const std::vector<std::string> &Folders() const { return folders_; }
  char Letter(int index) const { return letters_[index]; }

private:
  emu::Pc &pc_;
  const HostDriveSettings &settings_;
  std::vector<std::string> folders_;
  std::vector<char> letters_;
};

std::vector<DriveFolder> DefaultTable() {
  const char *home = std::getenv("HOME");
  return DefaultDriveTable(home ? home : "", ReadMountTable());
}

// Adds the table's drives. A folder given with --drive must be usable; a
// default folder that is gone (no home, say) is left out.
Done AddTable(RunDrives &drives, const std::vector<DriveFolder> &table,
              bool given) {
  for (const DriveFolder &entry : table) {
    Outcome<int> added = drives.Add(entry.Letter, entry.Folder, given);
    if (!added && given)
      return Fail(std::string("--drive ") + entry.Letter + ": " +
                  added.Error());
  }
  if (drives.Empty()) return Fail("no drive to show");
  return {};
}

bool OnOtherFileSystem(const std::string &folder, const std::string &than) {
  struct stat here {
  }, there{};
  return StatWithin(folder, here) == 0 && StatWithin(than, there) == 0 &&
         here.st_dev != there.st_dev;
}

// The drive to start on and the path inside it that leads to workDir,
// adding a drive when the table's cannot show it.
int StartDrive(RunDrives &drives, const std::string &workDir, bool given,
               emu::DosPath &path) {
  int current = ClosestDrive(drives.Folders(), workDir);
  if (!given && current >= 0 && drives.Folders()[current] == "/" &&
      workDir != "/" && !OnOtherFileSystem(workDir, "/")) {
    // Outside the home, on the root's file system (/usr/share, /etc/apt):
    // a drive rooted at its top folder, so the scan does not read all of
    // /, which stays a drive of its own.
    if (int own = drives.AddAtFreeLetter(TopFolderOf(workDir)); own >= 0)
      current = own;
  }
  bool whole = current >= 0 && drives.Shows(current, workDir, path);
  if (!whole && current >= 0 && !given &&
      OnOtherFileSystem(workDir, drives.Folders()[current])) {
    // The working directory's own file system is not in the table (a
    // tmpfs /tmp, say): give it a letter of its own.
    if (int own = drives.AddAtFreeLetter(MountPointOf(workDir)); own >= 0) {
      current = own;
      whole = drives.Shows(current, workDir, path);
    }
  }
  if (!whole && !workDir.empty() && (current >= 0 || !given)) {
    // Still not shown (inside a hidden folder, too deep for a DOS path, on
    // no drive): a drive rooted at the working directory itself. Outside
    // every drive of a table given with --drive, the program starts on the
    // drives asked for instead.
    if (int own = drives.AddAtFreeLetter(workDir); own >= 0) {
      current = own;
      path.clear();
    }
  }
  if (current < 0) {
    current = 0; // none holds it: the first drive, at its root
    path.clear();
  }
  return current;
}

} // namespace

Done SetUpDrives(emu::Pc &pc, const std::vector<DriveFolder> &chosen,
                 const std::string &workDir,
                 const HostDriveSettings &settings) {
  bool given = !chosen.empty();
  RunDrives drives(pc, settings);
  if (Done added = AddTable(drives, given ? chosen : DefaultTable(), given);
      !added)
    return added;
  emu::DosPath path;
  char letter = drives.Letter(StartDrive(drives, workDir, given, path));
  pc.SetCurrentDrive(letter);
  // DOS paths are short; a deeper start stops where DOS still can follow.
  while (!pc.SetCurrentDir(letter, emu::DosPathText(letter, path)) &&
         !path.empty())
    path.pop_back();
  return {};
}

void RereadDrives(emu::Pc &pc, const HostDriveSettings &settings) {
  ForEachHostDrive(pc, [&](char letter, HostDrive &old) {
    emu::DosPath path = emu::ParseDosPath(pc.CurrentDir(letter));
    auto drive = std::make_unique<HostDrive>(old.Folder(), settings);
    RetireDrive(pc.AddDrive(letter, std::move(drive))); // the old one goes
    while (!pc.SetCurrentDir(letter, emu::DosPathText(letter, path)) &&
           !path.empty())
      path.pop_back();
  });
}

HostDrive *HostDriveAt(emu::Pc &pc, char letter) {
  return dynamic_cast<HostDrive *>(pc.DriveAt(letter));
}

void ForEachHostDrive(emu::Pc &pc,
                      const std::function<void(char, HostDrive &)> &visit) {
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    if (HostDrive *drive = HostDriveAt(pc, letter)) visit(letter, *drive);
}

Done CheckGivenFolders(const std::vector<DriveFolder> &given) {
  for (const DriveFolder &entry : given) {
    struct stat st {};
    int error = StatWithin(entry.Folder, st, GivenFolderLook);
    std::string fault = error == ETIMEDOUT     ? std::string()
                        : error != 0           ? std::strerror(error)
                        : !S_ISDIR(st.st_mode) ? std::string("not a directory")
                                               : std::string();
    if (!fault.empty())
      return Fail(std::string("--drive ") + entry.Letter + ": " + entry.Folder +
                  ": " + fault);
  }
  return {};
}

void RetireDrive(std::unique_ptr<emu::Drive> drive) {
  auto *host = dynamic_cast<HostDrive *>(drive.get());
  if (host && !host->StopReading(RetireWait))
    drive.release(); // a thread of it waits in the kernel: never freed
}

std::string CurrentHostFolder(emu::Pc &pc) {
  return HostFolderOf(pc, pc.CurrentDir(pc.CurrentDrive()));
}

std::string HostFolderOf(emu::Pc &pc, const std::string &dosPath) {
  if (dosPath.size() < 3 || dosPath[1] != ':') return {};
  emu::Drive *drive = pc.DriveAt(dosPath[0]);
  if (!drive) return {};
  return drive->HostPath(emu::ParseDosPath(dosPath));
}

} // namespace host
