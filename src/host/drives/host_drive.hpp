// A host folder seen as a DOS disk.
//
// Each folder is read once and its listing kept for the rest of the run:
// the directories it holds (symbolic links to directories included), with
// DOS names from host_drive_names.hpp, in the order a file manager shows
// their real names (name_order.hpp; in DOS name order with DosOrder); so
// the names stay the same for the run. Reader threads read the folders ahead of
// the program's walk, through directory descriptors; DOS calls are answered
// from what they have read. Files are not listed: the directory search of
// the program asks for directories only, and leaving files out keeps a
// home folder with millions of files fast to read.
//
// Folders whose names start with a dot are hidden (attribute 02h, so the
// tree leaves them out) unless Hidden is set.
//
// Listed but not read (shown without subfolders): links to folders, unless
// Follow is set; folders the tree's ignore rules ignore (host_drive_ignore
// .hpp), and with Hidden the .git folders, unless Ignore is cleared. With
// Follow, each real folder (device and inode) is read at most once, in the
// program's order, so no arrangement of links reads a folder twice; a link to a
// folder above the drive's folder or on another file system is still not read.
//
// Not listed at all: a directory on another file system than the drive's
// folder (mount points: those of the mount table by their paths, never
// looked at, so one that does not answer costs nothing), and a folder whose DOS
// path would be longer than the browser shows (PathLimit of the program's
// view, 54 characters; they are counted, every folder inside them too:
// TooDeep, and LeftOutIn for one folder).
//
// Whether a directory can be entered is asked of the host again after every
// wait for a key, so a folder removed while the tree is shown is not
// entered; a drive whose folder is removed or replaced answers "not
// ready". Nothing is ever written.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/drives/answer_wait.hpp"
#include "host/drives/drive_table.hpp"
#include "host/errors/outcome.hpp"
#include "machine/emulated/pc/drive.hpp"

namespace host {

class FolderReaders;
class IgnoreRules;
struct HostFolderRead;
namespace drive_store {
struct Entry;
struct Listing;
class Store;
struct Scope;
} // namespace drive_store

struct HostDriveSettings {
  bool Ignore = true;  // honour .gitignore, info/exclude, .ignore ...
  bool Follow = false; // read through links to folders
  bool Hidden = false; // show dot-folders (still not reading .git)
  int Readers = -1;    // threads reading ahead; -1: one per core (<= 8)
  // Each folder's entries in the order of their DOS names; else in that of
  // their real names, collated for Locale (name_order.hpp).
  bool DosOrder = false;
  std::optional<std::string> Locale; // none: the user's (CollationLocale)
  // The host's mounts; none given: the mount table as the drive starts.
  std::shared_ptr<const std::vector<host::Mount>> Mounts;
};

class HostDrive : public emu::Drive {
public:
  using Settings = HostDriveSettings;

  // Makes no call on folder: the drive starts when it is first asked
  // (Ready, List...), on a thread of its own, and takes folder's real
  // path (no links) then. A folder that does not answer within the bound
  // (answer_wait.hpp) is a drive that is not ready, asked again at each
  // Ready; one that is not a directory is never ready.
  explicit HostDrive(const std::string &folder);
  HostDrive(const std::string &folder, Settings settings);
  // Joins the readers: only once StopReading said so, or when nothing
  // waits in the kernel.
  ~HostDrive() override;
  // Fails when folder is not a directory; one that does not answer within
  // the bound is taken (not ready until it does).
  static Outcome<std::unique_ptr<HostDrive>> Open(const std::string &folder,
                                                  Settings settings = {});

  // Stops the readers, waiting at most bound; false when a thread of the
  // drive still waits on the file system: then the drive must never be
  // destroyed (it is let go instead: RetireDrive, drive_setup.hpp).
  bool StopReading(std::chrono::milliseconds bound);

  // The DOS kernel asks once after each wait for a key (a scan makes
  // thousands of calls in between); List and CanEnter answer as of that
  // check (and check themselves when never asked).
  bool Ready() override;
  uint16_t List(const emu::DosPath &dir,
                std::vector<emu::DosEntry> &out) override;
  uint16_t CanEnter(const emu::DosPath &dir) override;
  std::string HostPath(const emu::DosPath &dir) override;

  // The drive's folder: as a real path once the drive has started, until
  // then as given (made absolute, without a look at the file system).
  const std::string &Folder() const { return folder_; }
  const Settings &Scan() const { return settings_; }

  // The DOS path of the deepest directory on the way from the drive's
  // folder to hostPath (a real path) that the tree can show (hidden
  // folders end the way). True when that is hostPath itself. The folders on the
  // way are read whatever the ignore rules say, so the tree reaches hostPath.
  bool DosPathOf(const std::string &hostPath, emu::DosPath &out);

  // Called on the program's thread each time it gets a folder's listing
  // for the first time, so a front end can show progress or notice
  // signals during a long scan.
  void SetReadHook(std::function<void()> hook) { readHook_ = std::move(hook); }

  // Folders read from the host so far (by any thread).
  uint64_t FoldersRead() const { return reads_.load(); }
  // Folders left out so far because their DOS path would be too long.
  uint64_t TooDeep() const { return tooDeep_.load(); }
  // Folders inside dir, at any depth, left out as too deep; 0 while dir
  // is not read.
  uint64_t LeftOutIn(const emu::DosPath &dir);
  // Folders that could not be read because the process had no descriptor
  // left for them, however long it waited; shown without subfolders.
  uint64_t NotRead() const { return notRead_.load(); }

  // Every folder the drive has listed, for a search over all of them, the
  // folders too deep for DOS included; a drive still being read gives
  // what it has read so far. Listed calls visit(listing, folder) for each
  // folder of every listing read since the cursor's last call, a listing's
  // folders after the folder it lists (its Parent and Slot). Folders the
  // tree hides (dot-folders, unless shown) are left out. On the program's
  // thread.
  static constexpr uint32_t NoContents = UINT32_MAX;
  struct ListedListing {
    uint32_t Index;  // 0 for the root's
    uint32_t Parent; // the listing its folder stands in; NoContents: root
    uint32_t Slot;   // its folder's Slot there
    uint32_t Count;  // the Slots of its folders are below this
  };
  struct ListedFolder {
    std::string_view Name; // its host name
    const char *Dos;       // its DOS name; nullptr when too deep for DOS
    uint32_t Slot;         // in its listing; NoContents: too deep for DOS
    // Too deep for DOS: how far below the listing's folder (0: in it);
    // those below one follow it, in the order of a walk.
    uint32_t Depth;
  };
  using ListedVisit =
      std::function<void(const ListedListing &, const ListedFolder &)>;
  struct ListedCursor {
    uint32_t Next = 0;             // the first listing not looked at yet
    std::vector<uint32_t> Waiting; // looked at, not read then
    std::vector<uint8_t> Seen;     // by listing: 1 given, 2 never given
  };
  // At most most listings a call; true when it stopped there (more may
  // be read already).
  bool Listed(ListedCursor &cursor, const ListedVisit &visit,
              uint32_t most = UINT32_MAX);
  // A number no other drive of this process has, for telling drives apart.
  uint64_t Serial() const { return serial_; }

private:
  using Entry = drive_store::Entry;
  using Listing = drive_store::Listing;
  using Store = drive_store::Store;
  using Scope = drive_store::Scope;
  struct Shown;
  struct RulesHere;
  struct Start;
  struct Found {
    bool Ok = false;
    uint32_t Parent = 0; // the listing holding Item
    Entry *Item = nullptr;
  };

  // The two steps of construction.
  void StartListings();
  bool AsLastChecked();
  static std::shared_ptr<Start> StartOn(const std::string &folder, bool ignore);
  void TakeStart(Start &start);
  bool Started();
  Listing &At(uint32_t index);
  // The listing read, by a reader; false when the drive did not answer.
  bool Ensure(uint32_t index);
  bool WaitForRead(uint32_t index);
  // Reading one folder into its listing, in steps.
  void ReadListing(uint32_t index, bool byReader);
  int OpenListing(Listing &l);
  bool ListedNow(uint32_t index, ListedCursor &cursor,
                 const ListedVisit &visit);
  void KeepWhatMemoryAllows(Listing &l);
  RulesHere FindRulesHere(uint32_t index, Listing &l, const HostFolderRead &raw,
                          int fd);
  void ChooseShown(const Listing &l, const RulesHere &rules, Shown &shown);
  void CountLeftOut(uint32_t index, Listing &l, int fd, const Shown &shown);
  void SortShown(Shown &shown) const;
  bool Indexed(uint32_t count) const;
  uint32_t *DosIndex(const Listing &l) const;
  void IndexByDos(Listing &l);
  Entry *FindDos(Listing &l, const std::string &name);
  bool IgnoredHere(const RulesHere &rules, const std::string &name);
  uint32_t LayOut(uint32_t index, Listing &l, const Shown &shown,
                  std::vector<uint32_t> &ahead);
  void Schedule(Listing &l, int fd, uint32_t counted,
                const std::vector<uint32_t> &ahead);
  void MarkDone(Listing &l);
  void Release(Listing &parent);
  std::string PathOf(uint32_t index);
  std::vector<std::string> MountNamesIn(const std::string &path) const;
  bool MountsBelow(const std::string &path) const;
  std::string RelativePath(uint32_t index, uint32_t top);
  std::string HostPathOf(uint32_t parent, const Entry &e);
  uint32_t ContentsFor(uint32_t parent, Entry &e);
  bool SkipAsShown(uint32_t index);
  uint16_t DeviceNumber(dev_t dev);
  dev_t DeviceAt(uint16_t number);
  Found Resolve(const emu::DosPath &dir);

  std::string folder_;
  Settings settings_;
  dev_t dev_ = 0;
  bool trustTypes_ = false; // its file system's entries tell their type
  ino_t ino_ = 0;
  int readyFd_ = -1; // O_PATH on the folder: fstat notices it removed
  uint32_t pathCheckedIn_ = UINT32_MAX;
  bool readyChecked_ = false, lastReady_ = false;
  bool pathSame_ = true;
  bool started_ = false;
  int startError_ = 0; // the last start's, when it answered
  std::unique_ptr<Answer<std::shared_ptr<Start>>> starting_;
  std::unique_ptr<Answer<int>> probe_; // the last look at readiness
  // Where other file systems begin inside the folder (sorted paths).
  std::vector<std::string> mountPoints_;
  // The folder's own ancestors on the host: a link to one is not read.
  std::vector<std::pair<dev_t, ino_t>> above_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<IgnoreRules> rules_;
  std::mutex scopesLock_;
  std::vector<std::unique_ptr<Scope>> scopes_;
  std::unique_ptr<FolderReaders> readers_; // at least one: what is asked
  bool readAhead_ = true;
  // The program's thread waits here for a listing a reader reads.
  std::mutex doneLock_;
  std::condition_variable doneSignal_;
  std::atomic<bool> programWaits_{false};
  std::atomic<int64_t> lastDone_{0}; // steady clock: a listing last done
  std::atomic<int> keptOpen_{0};
  int keptLimit_ = 0;
  bool waitedInVain_ = false; // for what the program asks: none came
  std::atomic<uint64_t> reads_{0};
  std::atomic<uint64_t> tooDeep_{0};
  std::atomic<uint64_t> notRead_{0};
  std::set<std::pair<dev_t, ino_t>> shown_; // with Follow: folders read
  // The devices entries lie on, but the drive's own (DeviceNumber).
  static constexpr uint16_t UnknownDevice = UINT16_MAX;
  std::mutex devicesLock_;
  std::vector<dev_t> devices_;
  std::function<void()> readHook_;
  // The names of the folders too deep for DOS, by the listing they would
  // stand in: for each, its depth (two bytes), its name and a NUL.
  std::mutex leftOutLock_;
  std::map<uint32_t, std::string> leftOutNames_;
  uint64_t serial_;
  // The last path resolved and the listing of each of its steps.
  emu::DosPath lastPath_;
  std::vector<Found> lastSteps_;
};

} // namespace host
