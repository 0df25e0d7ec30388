// A host folder seen as a DOS disk.
//
// Each folder is read once, when DOS first asks about it, and its listing
// kept for the rest of the run: the directories it holds (symbolic links
// to directories included), with DOS names from host_drive_names.hpp,
// sorted by DOS name; so the names stay the same for the run. Whether a
// directory can be entered is asked of the host again after every wait
// for a key, so a folder removed while the tree is shown is not entered. Files
// are not listed: the directory search of the program asks for directories
// only, and leaving files out keeps a home folder with millions of files fast
// to read.
//
// What is never returned: a directory on another file system than the
// drive's folder (mount points), and a link that leads back to the folder
// being listed or to one of its ancestors (loops). Nothing is ever written.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "machine/emulated/pc/drive.hpp"

namespace emu {

class HostDrive : public Drive {
public:
  // folder must name an existing directory; it is taken as its real path
  // (no links). Use Open to check that first.
  explicit HostDrive(const std::string &folder);
  // Null, with the reason in error, when folder is not a directory.
  static std::unique_ptr<HostDrive> Open(const std::string &folder,
                                         std::string &error);

  bool Ready() override;
  uint16_t List(const DosPath &dir, std::vector<DosEntry> &out) override;
  uint16_t CanEnter(const DosPath &dir) override;
  std::string HostPath(const DosPath &dir) override;
  void MayHaveChanged() override { ++epoch_; }

  // The drive's folder, as a real path.
  const std::string &Folder() const { return folder_; }

  // The DOS path of the deepest directory on the way from the drive's
  // folder to hostPath (a real path) that the drive shows. True when that
  // is hostPath itself.
  bool DosPathOf(const std::string &hostPath, DosPath &out);

  // Called each time a folder is read from the host, so a front end can
  // show progress or notice signals during a long scan.
  void SetReadHook(std::function<void()> hook) { readHook_ = std::move(hook); }

private:
  struct Listing;
  struct Entry {
    std::string DosName;
    std::string HostName;
    uint8_t Attr;
    dev_t Dev;
    ino_t Ino;
    Listing *Contents = nullptr; // read when first asked for
    int8_t Enterable = -1;       // -1 not asked yet, else 0 or 1
    uint32_t AskedIn = 0;        // the epoch_ Enterable was found in
  };
  struct Listing {
    uint16_t Error = 0; // a DOS error code when the folder cannot be read
    std::vector<Entry> Entries; // sorted by DosName
    std::string Host;
    const Listing *Parent = nullptr;
    dev_t Dev = 0;
    ino_t Ino = 0;
  };
  // Where a DOS path leads: the directory's entry in its parent (null for
  // the root), or nothing at all when it does not resolve.
  struct Found {
    bool Ok = false;
    Listing *Parent = nullptr;
    Entry *Item = nullptr;
  };

  Found Resolve(const DosPath &dir);
  Listing &ContentsOf(const Found &found);
  Listing &Read(const std::string &host, const Listing *parent, dev_t dev,
                ino_t ino);
  bool LoopsBack(const Listing &folder, dev_t dev, ino_t ino) const;

  std::string folder_;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  // The folder's own ancestors on the host: a link to one of them loops.
  std::vector<std::pair<dev_t, ino_t>> above_;
  std::deque<Listing> listings_; // stable addresses; [0] the root once read
  Listing *root_ = nullptr;
  std::function<void()> readHook_;
  uint32_t epoch_ = 0; // counts the waits for a key
};

} // namespace emu
