#include "machine/emulated/pc/dos_kernel.hpp"

#include <algorithm>
#include <cstring>

#include "machine/emulated/pc/dos_names.hpp"

namespace emu {

namespace {

// The current-directory table holds "X:\..." in 67 bytes with its zero.
constexpr std::size_t MaxDirText = 66;

// Offsets of our search state in the DTA's 21 reserved bytes: the drive,
// the mask in FCB form and the attributes as DOS keeps them, then our own
// search number (never used twice, 0 = none) and the index of the next
// match.
constexpr std::size_t DtaDrive = 0;
constexpr std::size_t DtaMask = 1;
constexpr std::size_t DtaAttr = 12;
constexpr std::size_t DtaSearch = 13;
constexpr std::size_t DtaNext = 17;

// Every entry the emulated disks hold was written on 31 May 1994 at noon.
constexpr uint16_t EntryTime = 12 << 11;
constexpr uint16_t EntryDate = (1994 - 1980) << 9 | 5 << 5 | 31;

uint32_t GetLong(const uint8_t *bytes) {
  uint32_t value;
  std::memcpy(&value, bytes, 4);
  return value;
}

void PutLong(uint8_t *bytes, uint32_t value) {
  std::memcpy(bytes, &value, 4);
}

bool IsSeparator(char ch) {
  return ch == '\\' || ch == '/';
}

// What a search with these attributes returns: with the volume bit only
// volume labels; otherwise never a label, and a hidden, system or directory
// entry only when the search names each of those bits.
bool Admits(uint8_t entry, uint16_t search) {
  if (search & 0x08) return (entry & 0x08) != 0;
  if (entry & 0x08) return false;
  return (entry & 0x16 & ~search) == 0;
}

int Index(char letter) {
  return letter - 'A';
}

} // namespace

DosKernel::DosKernel() = default;

std::unique_ptr<Drive> DosKernel::AddDrive(char letter,
                                           std::unique_ptr<Drive> drive) {
  std::unique_ptr<Drive> before = std::move(drives_[Index(letter)]);
  drives_[Index(letter)] = std::move(drive);
  paths_[Index(letter)].clear();
  known_[Index(letter)] = Known{};
  if (current_ == 0) current_ = letter;
  return before;
}

Drive *DosKernel::DriveAt(char letter) const {
  if (letter < 'A' || letter > 'Z') return nullptr;
  return drives_[Index(letter)].get();
}

void DosKernel::SetCurrentLetter(char letter) {
  if (DriveAt(letter)) current_ = letter;
}

const DosPath &DosKernel::CurrentPath(char letter) const {
  return paths_[Index(letter)];
}

DosKernel::Known &DosKernel::KnownOf(char letter) {
  Known &known = known_[Index(letter)];
  uint32_t changes = DriveAt(letter)->Changes();
  if (known.Changes != changes) {
    known.Changes = changes;
    known.Ready = -1;
    known.Path.clear();
  }
  return known;
}

bool DosKernel::Ready(char letter) {
  Known &known = KnownOf(letter);
  if (known.Ready < 0) known.Ready = DriveAt(letter)->Ready();
  return known.Ready != 0;
}

uint8_t DosKernel::CurrentDrive() const {
  return current_ ? static_cast<uint8_t>(current_ - 'A') : 0;
}

void DosKernel::SelectDrive(uint8_t drive) {
  if (drive < 26) SetCurrentLetter(static_cast<char>('A' + drive));
}

uint16_t DosKernel::FreeSpace(uint8_t drive) {
  char letter = drive == 0 ? current_ : static_cast<char>('A' + drive - 1);
  Drive *disk = drive <= 26 ? DriveAt(letter) : nullptr;
  if (!disk || !Ready(letter)) return 0xFFFF;
  return 4; // sectors per cluster, as a hard disk of the time has
}

uint16_t DosKernel::GetCurrentDir(uint8_t drive, char *path) {
  char letter = drive == 0 ? current_ : static_cast<char>('A' + drive - 1);
  Drive *disk = drive <= 26 ? DriveAt(letter) : nullptr;
  if (!disk) return DosErrInvalidDrive;
  if (!Ready(letter)) return DosErrNotReady;
  // "A\B" for C:\A\B, as the current-directory table holds it after "C:\".
  char *out = path;
  for (const std::string &part : paths_[Index(letter)]) {
    if (out != path) *out++ = '\\';
    std::memcpy(out, part.data(), part.size());
    out += part.size();
  }
  *out = '\0';
  return 0;
}

uint16_t DosKernel::TakeDrive(std::string_view &text, char &letter) {
  letter = current_;
  if (text.size() >= 2 && text[1] == ':') {
    letter = text[0];
    if (letter >= 'a' && letter <= 'z')
      letter = static_cast<char>(letter - 'a' + 'A');
    text.remove_prefix(2);
  }
  if (!DriveAt(letter)) return DosErrInvalidDrive;
  if (!Ready(letter)) return DosErrNotReady;
  return 0;
}

uint16_t DosKernel::Walk(char letter, std::string_view text) {
  Drive *disk = DriveAt(letter);
  Known &known = KnownOf(letter);
  DosPath &path = walked_;
  // same: the leading components that are known ones; checked: those
  // whose every leading part is known or was entered on this walk.
  std::size_t at = 0, same = 0, checked = 0;
  if (!text.empty() && IsSeparator(text[0])) {
    path.clear(); // from the root: the current directory is not needed
    at = 1;
  } else {
    path = paths_[Index(letter)];
    while (same < path.size() && same < known.Path.size() &&
           SameDosName(path[same], known.Path[same]))
      ++same;
    checked = same;
  }
  while (at < text.size()) {
    std::size_t end = at;
    while (end < text.size() && !IsSeparator(text[end]))
      ++end;
    std::string_view given = text.substr(at, end - at);
    at = end + 1;
    if (given == ".") continue;
    if (given == "..") {
      if (path.empty()) return DosErrPathNotFound;
      path.pop_back();
      same = std::min(same, path.size());
      checked = std::min(checked, path.size());
      continue;
    }
    // An empty part is "\\" inside the text; a trailing "\" is let pass.
    if (given.empty() && end == text.size()) break;
    std::string &part = path.emplace_back(given);
    for (char &ch : part)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    if (!IsDosName(part)) return DosErrPathNotFound;
    if (same + 1 == path.size() && same < known.Path.size() &&
        SameDosName(known.Path[same], part)) {
      ++same;
    } else if (uint16_t error = disk->CanEnter(path)) {
      return error;
    }
    if (checked + 1 == path.size()) ++checked;
  }
  if (checked == path.size() && same < path.size()) {
    known.Path.resize(same);
    known.Path.insert(known.Path.end(), path.begin() + same, path.end());
  }
  return 0;
}

uint16_t DosKernel::ChangeDir(const std::string &given) {
  std::string_view text = given;
  char letter = 0;
  if (uint16_t error = TakeDrive(text, letter)) return error;
  if (text.empty()) return DosErrPathNotFound;
  if (uint16_t error = Walk(letter, text)) return error;
  // The length of its "X:\A\B" text.
  std::size_t length = walked_.empty() ? 3 : 2;
  for (const std::string &part : walked_)
    length += 1 + part.size();
  if (length > MaxDirText) return DosErrPathNotFound;
  std::swap(paths_[Index(letter)], walked_);
  return 0;
}

void DosKernel::SetDta(DosFindRecord *dta) {
  dta_ = dta ? dta : &defaultDta_;
}

DosKernel::Search *DosKernel::SearchOf(const DosFindRecord &dta) {
  uint32_t id = GetLong(dta.Reserved + DtaSearch);
  for (Search &search : searches_)
    if (search.Id == id && id != 0) return &search;
  return nullptr;
}

void DosKernel::EndSearch(DosFindRecord &dta) {
  // Only the DTA a search was started in ends it: the reserved bytes of a
  // DTA never used may hold anything.
  Search *search = SearchOf(dta);
  if (search && search->Dta == &dta) {
    // Its room serves the next search.
    spare_ = std::move(search->Matches);
    spare_.clear();
    if (search != &searches_.back()) *search = std::move(searches_.back());
    searches_.pop_back();
  }
  PutLong(dta.Reserved + DtaSearch, 0);
}

uint16_t DosKernel::FindFirst(const std::string &given, uint16_t attributes) {
  DosFindRecord &dta = *dta_;
  EndSearch(dta);
  std::string_view text = given;
  char letter = 0;
  if (uint16_t error = TakeDrive(text, letter)) return error;
  std::size_t split = text.find_last_of("\\/");
  std::string_view dirPart = split == std::string_view::npos
                                 ? std::string_view()
                                 : text.substr(0, split == 0 ? 1 : split);
  std::string_view namePart =
      split == std::string_view::npos ? text : text.substr(split + 1);
  if (namePart.empty()) return DosErrPathNotFound;
  // A mask without a directory searches the current one as it is.
  if (!dirPart.empty())
    if (uint16_t error = Walk(letter, dirPart)) return error;
  const DosPath &dir = dirPart.empty() ? paths_[Index(letter)] : walked_;
  if (uint16_t error = DriveAt(letter)->List(dir, listed_)) return error;
  FcbName mask = ToFcb(namePart);
  Search search;
  search.Id = nextSearch_++;
  search.Dta = &dta;
  search.Matches = std::move(spare_);
  auto offer = [&](const DosEntry &entry) {
    if (Admits(entry.Attr, attributes) && FcbMatches(mask, ToFcb(entry.Name)))
      search.Matches.push_back(entry);
  };
  if (!dir.empty()) {
    offer(DosEntry{".", 0x10, 0});
    offer(DosEntry{"..", 0x10, 0});
  }
  for (const DosEntry &entry : listed_)
    offer(entry);
  if (search.Matches.empty()) return DosErrNoMoreFiles;
  uint32_t id = search.Id;
  searches_.push_back(std::move(search));
  dta.Reserved[DtaDrive] = static_cast<uint8_t>(letter - 'A' + 1);
  std::memcpy(dta.Reserved + DtaMask, mask.data(), mask.size());
  dta.Reserved[DtaAttr] = static_cast<uint8_t>(attributes);
  PutLong(dta.Reserved + DtaSearch, id);
  PutLong(dta.Reserved + DtaNext, 0);
  return Deliver(dta);
}

uint16_t DosKernel::FindNext() {
  return Deliver(*dta_);
}

uint16_t DosKernel::Deliver(DosFindRecord &dta) {
  const Search *live = SearchOf(dta);
  if (!live) return DosErrNoMoreFiles;
  const Search &search = *live;
  uint32_t next = GetLong(dta.Reserved + DtaNext);
  if (next >= search.Matches.size()) {
    EndSearch(dta);
    return DosErrNoMoreFiles;
  }
  const DosEntry &entry = search.Matches[next];
  PutLong(dta.Reserved + DtaNext, next + 1);
  dta.Attr = entry.Attr;
  dta.Time = EntryTime;
  dta.Date = EntryDate;
  dta.Size = entry.Size;
  std::memset(dta.Name, 0, sizeof dta.Name);
  std::memcpy(dta.Name, entry.Name.data(),
              std::min(entry.Name.size(), sizeof dta.Name - 1));
  return 0;
}

} // namespace emu
