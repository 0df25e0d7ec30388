// Keys in the tree that change what the drives show, given to the program
// as F10 and a drive letter (it reads that drive's tree again), with the
// folder the next tree opens on:
//   .   dot-folders shown or hidden: every drive is read again, the same
//       folder highlighted (or the nearest one still shown)
//   ->  the highlighted folder opened as a drive of its own (as SUBST
//       makes one), its first subfolder highlighted; every folder opened
//       so takes the same letter (the first one free), so a chain of any
//       depth needs one
//   <-  back to the folder (and drive) it was opened from, highlighted
// and, after F10, a tree of the same drive opens on the folder left. The
// search line reaches a folder too deep for DOS the same way (OpenOn).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/drives/host_drive.hpp"
#include "host/terminal/gesture.hpp"
#include "machine/emulated/pc/pc.hpp"

namespace host {

// Where the next tree starts: a DOS path, and whether on the first folder
// inside it rather than on it.
struct OpeningPlace {
  std::string Path;
  bool Inside = false;
  bool Pick = false; // then Enter on it
};

class DriveMoves {
public:
  // prepare is called for every drive made here, before the program
  // reads it.
  DriveMoves(emu::Pc &pc, const HostDriveSettings &settings,
             std::function<void(HostDrive &)> prepare);

  // The keys for the gesture while the tree is shown; empty when it is
  // none of these keys or does nothing here.
  std::vector<uint16_t> For(const Gesture &gesture);
  // Where the next tree opens, once; an empty path when nothing was asked.
  // A path on another drive than the one read is not for its tree.
  OpeningPlace TakeOpening();
  bool HiddenShown() const { return settings_.Hidden; }
  // The host folder (one too deep for DOS) shown as the search line asks:
  // its parent folder opened as a drive, as -> opens one, with it
  // highlighted, and with pick then Enter on it. Empty when it cannot be.
  std::vector<uint16_t> OpenOn(const std::string &hostFolder, bool pick);

private:
  struct Opened {
    char Letter;
    std::string Folder;    // empty for the drive it all started from
    std::string Highlight; // the DOS path highlighted when it was left
  };
  std::vector<uint16_t> ToggleHidden();
  std::vector<uint16_t> Open();
  std::vector<uint16_t> Back();
  bool Install(char letter, const std::string &folder);
  char OpeningLetter();
  void StartWay(const std::string &folder);
  std::vector<uint16_t> ReadDrive(char letter, OpeningPlace place);

  emu::Pc &pc_;
  HostDriveSettings settings_;
  std::function<void(HostDrive &)> prepare_;
  std::vector<Opened> opened_; // the way back, the drive started from first
  char letter_ = 0;            // where folders are opened; 0: none yet
  OpeningPlace next_;
};

} // namespace host
