// The emulated DOS kernel: drive letters, the current drive, a current
// directory per drive, path resolution, and find first / find next with the
// search state kept in the caller's disk transfer area.
//
// Error codes are DOS's own: 3 path not found, 15 invalid drive, 18 no more
// files, 152 drive not ready (critical errors fail at once, never prompt).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "machine/emulated/pc/drive.hpp"
#include "machine/machine.hpp"

namespace emu {

class DosKernel {
public:
  DosKernel();

  // The drive that had the letter before, if any.
  std::unique_ptr<Drive> AddDrive(char letter, std::unique_ptr<Drive> drive);
  Drive *DriveAt(char letter) const;
  char CurrentLetter() const { return current_; }
  void SetCurrentLetter(char letter);
  const DosPath &CurrentPath(char letter) const;

  // int 21h functions, with the register conventions of machine.hpp.
  uint8_t CurrentDrive() const;                                     // 19h
  void SelectDrive(uint8_t drive);                                  // 0Eh
  uint16_t FreeSpace(uint8_t drive);                                // 36h
  uint16_t GetCurrentDir(uint8_t drive, char *path);                // 47h
  uint16_t ChangeDir(const std::string &path);                      // 3Bh
  void SetDta(DosFindRecord *dta);                                  // 1Ah
  uint16_t FindFirst(const std::string &mask, uint16_t attributes); // 4Eh
  uint16_t FindNext();                                              // 4Fh

private:
  // A search still going on; one that ended is dropped, and its number
  // answers "no more files".
  struct Search {
    uint32_t Id = 0;
    const DosFindRecord *Dta = nullptr; // where find first put it
    std::vector<DosEntry> Matches;
  };

  // What is known of a drive since it last may have changed: whether it
  // is ready (asked once, so a scan does not ask at every call), and the
  // directories found enterable, every leading part of Path. A walk along
  // them asks the drive no more.
  struct Known {
    uint32_t Changes = 0;
    int8_t Ready = -1; // not asked yet
    DosPath Path;
  };

  // The drive's Known, emptied when it may have changed since.
  Known &KnownOf(char letter);
  // Whether the drive (which exists) is ready, as of its last change.
  bool Ready(char letter);
  // Splits a leading "X:" off text (letter 0 when absent) and checks the
  // drive: 0, 15 when absent, 152 when not ready.
  uint16_t TakeDrive(std::string_view &text, char &letter);
  // Walks the components of text from the root or from the drive's current
  // directory into walked_, each named one entered with CanEnter.
  uint16_t Walk(char letter, std::string_view text);
  Search *SearchOf(const DosFindRecord &dta);
  void EndSearch(DosFindRecord &dta);
  uint16_t Deliver(DosFindRecord &dta);

  std::array<std::unique_ptr<Drive>, 26> drives_;
  std::array<DosPath, 26> paths_;
  char current_ = 0;
  DosFindRecord defaultDta_{};
  DosFindRecord *dta_ = &defaultDta_;
  std::vector<Search> searches_;
  uint32_t nextSearch_ = 1;
  std::array<Known, 26> known_;
  DosPath walked_;               // the last walk's result
  std::vector<DosEntry> listed_; // the last directory listed
  std::vector<DosEntry> spare_;  // room from a search that ended
};

} // namespace emu
