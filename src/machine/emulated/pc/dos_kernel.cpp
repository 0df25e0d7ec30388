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
// search number (1-based, 0 = none) and the index of the next match.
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

void DosKernel::AddDrive(char letter, std::unique_ptr<Drive> drive) {
  drives_[Index(letter)] = std::move(drive);
  paths_[Index(letter)].clear();
  if (current_ == 0) current_ = letter;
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

uint8_t DosKernel::CurrentDrive() const {
  return current_ ? static_cast<uint8_t>(current_ - 'A') : 0;
}

void DosKernel::SelectDrive(uint8_t drive) {
  if (drive < 26) SetCurrentLetter(static_cast<char>('A' + drive));
}

uint16_t DosKernel::FreeSpace(uint8_t drive) {
  char letter = drive == 0 ? current_ : static_cast<char>('A' + drive - 1);
  Drive *disk = drive <= 26 ? DriveAt(letter) : nullptr;
  if (!disk || !disk->Ready()) return 0xFFFF;
  return 4; // sectors per cluster, as a hard disk of the time has
}

uint16_t DosKernel::GetCurrentDir(uint8_t drive, char *path) {
  char letter = drive == 0 ? current_ : static_cast<char>('A' + drive - 1);
  Drive *disk = drive <= 26 ? DriveAt(letter) : nullptr;
  if (!disk) return DosErrInvalidDrive;
  if (!disk->Ready()) return DosErrNotReady;
  std::string text = DosPathText(letter, paths_[Index(letter)]).substr(3);
  std::memcpy(path, text.c_str(), text.size() + 1);
  return 0;
}

uint16_t DosKernel::TakeDrive(std::string &text, char &letter) const {
  letter = current_;
  if (text.size() >= 2 && text[1] == ':') {
    letter = UpperAscii(text.substr(0, 1))[0];
    text.erase(0, 2);
  }
  Drive *disk = DriveAt(letter);
  if (!disk) return DosErrInvalidDrive;
  if (!disk->Ready()) return DosErrNotReady;
  return 0;
}

uint16_t DosKernel::Walk(char letter, const std::string &text,
                         DosPath &path) const {
  Drive *disk = DriveAt(letter);
  std::size_t at = 0;
  if (!text.empty() && IsSeparator(text[0])) {
    path.clear(); // from the root: the current directory is not needed
    at = 1;
  } else {
    path = paths_[Index(letter)];
  }
  while (at < text.size()) {
    std::size_t end = at;
    while (end < text.size() && !IsSeparator(text[end]))
      ++end;
    std::string part = UpperAscii(text.substr(at, end - at));
    at = end + 1;
    if (part == ".") continue;
    if (part == "..") {
      if (path.empty()) return DosErrPathNotFound;
      path.pop_back();
      continue;
    }
    // An empty part is "\\" inside the text; a trailing "\" is let pass.
    if (part.empty() && end == text.size()) break;
    if (!IsDosName(part)) return DosErrPathNotFound;
    path.push_back(part);
    if (uint16_t error = disk->CanEnter(path)) return error;
  }
  return 0;
}

uint16_t DosKernel::ChangeDir(const std::string &given) {
  std::string text = given;
  char letter = 0;
  if (uint16_t error = TakeDrive(text, letter)) return error;
  if (text.empty()) return DosErrPathNotFound;
  DosPath path;
  if (uint16_t error = Walk(letter, text, path)) return error;
  if (DosPathText(letter, path).size() > MaxDirText) return DosErrPathNotFound;
  paths_[Index(letter)] = path;
  return 0;
}

void DosKernel::SetDta(DosFindRecord *dta) {
  dta_ = dta ? dta : &defaultDta_;
}

void DosKernel::EndSearch(DosFindRecord &dta) {
  // Only the DTA a search was started in ends it: the reserved bytes of a
  // DTA never used may hold anything.
  uint32_t id = GetLong(dta.Reserved + DtaSearch);
  if (id >= 1 && id <= searches_.size() && searches_[id - 1].Dta == &dta) {
    searches_[id - 1].Live = false;
    searches_[id - 1].Matches.clear();
    searches_[id - 1].Matches.shrink_to_fit();
  }
  PutLong(dta.Reserved + DtaSearch, 0);
}

uint16_t DosKernel::FindFirst(const std::string &given, uint16_t attributes) {
  DosFindRecord &dta = *dta_;
  EndSearch(dta);
  std::string text = given;
  char letter = 0;
  if (uint16_t error = TakeDrive(text, letter)) return error;
  std::size_t split = text.find_last_of("\\/");
  std::string dirPart =
      split == std::string::npos ? "" : text.substr(0, split == 0 ? 1 : split);
  std::string namePart =
      split == std::string::npos ? text : text.substr(split + 1);
  if (namePart.empty()) return DosErrPathNotFound;
  DosPath dir;
  if (uint16_t error = Walk(letter, dirPart, dir)) return error;
  std::vector<DosEntry> entries;
  if (uint16_t error = DriveAt(letter)->List(dir, entries)) return error;
  if (!dir.empty()) {
    entries.insert(entries.begin(),
                   {DosEntry{".", 0x10, 0}, DosEntry{"..", 0x10, 0}});
  }
  FcbName mask = ToFcb(namePart);
  Search search;
  search.Live = true;
  search.Dta = &dta;
  for (auto &entry : entries)
    if (Admits(entry.Attr, attributes) && FcbMatches(mask, ToFcb(entry.Name)))
      search.Matches.push_back(entry);
  if (search.Matches.empty()) return DosErrNoMoreFiles;
  searches_.push_back(std::move(search));
  dta.Reserved[DtaDrive] = static_cast<uint8_t>(letter - 'A' + 1);
  std::memcpy(dta.Reserved + DtaMask, mask.data(), mask.size());
  dta.Reserved[DtaAttr] = static_cast<uint8_t>(attributes);
  PutLong(dta.Reserved + DtaSearch, static_cast<uint32_t>(searches_.size()));
  PutLong(dta.Reserved + DtaNext, 0);
  return Deliver(dta);
}

uint16_t DosKernel::FindNext() {
  return Deliver(*dta_);
}

uint16_t DosKernel::Deliver(DosFindRecord &dta) {
  uint32_t id = GetLong(dta.Reserved + DtaSearch);
  if (id < 1 || id > searches_.size() || !searches_[id - 1].Live)
    return DosErrNoMoreFiles;
  const Search &search = searches_[id - 1];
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
