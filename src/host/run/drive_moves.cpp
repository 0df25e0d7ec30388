#include "host/run/drive_moves.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

#include "host/drives/answer_wait.hpp"
#include "host/drives/drive_setup.hpp"
#include "host/run/selection.hpp"
#include "host/terminal/key_words.hpp"
#include "machine/emulated/pc/keys.hpp"
#include "view/program_view.hpp"

namespace host {
namespace {

std::string SelectedPath() {
  return FullPathText(SelectedNode());
}

// Whether folder holds a folder the drive would show: opening one that
// holds none would only give the notice that ends dirpick.
bool HasSubfolders(const std::string &folder, bool hidden) {
  std::unique_ptr<DIR, int (*)(DIR *)> dir(opendir(folder.c_str()), closedir);
  if (!dir) return false;
  while (const dirent *e = readdir(dir.get())) {
    std::string name = e->d_name;
    if (name == "." || name == ".." || (name[0] == '.' && !hidden)) continue;
    struct stat st {};
    // Links and entries of unknown type need a stat, which follows a link to its target; the
    // others are settled by d_type alone.
    if (e->d_type == DT_DIR ||
        ((e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) &&
         stat((folder + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)))
      return true;
  }
  return false;
}

} // namespace

DriveMoves::DriveMoves(emu::Pc &pc, const HostDriveSettings &settings,
                       std::function<void(HostDrive &)> prepare)
    : pc_(pc), settings_(settings), prepare_(std::move(prepare)) {}

std::vector<uint16_t> DriveMoves::For(const Gesture &gesture) {
  // SelectedPath needs a selected node, so this check comes before every action.
  if (gesture.What != Gesture::Key || SelectedNode() == NoNode) return {};
  if (gesture.Word == emu::key::Right) return Open();
  if (gesture.Word == emu::key::Left) return Back();
  // Only the character byte counts, whatever the scan code.
  if ((gesture.Word & 0xFF) == '.') return ToggleHidden();
  // F10 then Esc (or the same drive) opens the tree on the folder left.
  if (gesture.Word == emu::key::F10) next_ = {SelectedPath(), false};
  return {};
}

OpeningPlace DriveMoves::TakeOpening() {
  OpeningPlace place = next_;
  next_ = {};
  return place;
}

std::vector<uint16_t> DriveMoves::ReadDrive(char letter, OpeningPlace place) {
  next_ = std::move(place);
  // The letter must be one CharacterWord knows, as A to Z are, because its result is used
  // unchecked.
  return {emu::key::F10, *CharacterWord(static_cast<char32_t>(letter))};
}

bool DriveMoves::Install(char letter, const std::string &folder) {
  auto drive = HostDrive::Open(folder, settings_);
  if (!drive) return false;
  prepare_(**drive);
  RetireDrive(pc_.AddDrive(letter, std::move(*drive)));
  return true;
}

std::vector<uint16_t> DriveMoves::ToggleHidden() {
  settings_.Hidden = !settings_.Hidden;
  RereadDrives(pc_, settings_);
  ForEachHostDrive(pc_, [&](char, HostDrive &drive) { prepare_(drive); });
  return ReadDrive(pc_.CurrentDrive(), {SelectedPath(), false});
}

std::vector<uint16_t> DriveMoves::Open() {
  if (SelectedNode() == ListHead()) return {}; // the drive itself
  std::string here = SelectedPath();
  std::string folder = HostFolderOf(pc_, here);
  // Asked on a thread of its own: a folder that does not answer is not
  // opened.
  if (folder.empty() ||
      !AnswerWithin<bool>([folder, hidden = settings_.Hidden] {
         return HasSubfolders(folder, hidden);
       }).value_or(false))
    return {};
  char letter = OpeningLetter();
  if (!letter || !Install(letter, folder)) return {};
  StartWay(folder);
  return ReadDrive(letter, {std::string(1, letter) + ":\\", true});
}

// Every folder opened here takes the same letter, the first one free; 0
// when none is.
char DriveMoves::OpeningLetter() {
  if (!letter_) {
    char free = 'C';
    while (free <= 'Z' && pc_.DriveAt(free))
      ++free;
    if (free > 'Z') return 0;
    letter_ = free;
  }
  return letter_;
}

// The way back (<-) from the drive folder now opens on, to where it was
// opened from.
void DriveMoves::StartWay(const std::string &folder) {
  char current = pc_.CurrentDrive();
  if (opened_.empty() || opened_.back().Letter != current)
    opened_.assign(1, Opened{current, {}, {}}); // a new way from here
  opened_.back().Highlight = SelectedNode() != NoNode ? SelectedPath() : "";
  opened_.push_back(Opened{letter_, folder, {}});
}

std::vector<uint16_t> DriveMoves::OpenOn(const std::string &hostFolder,
                                         bool pick) {
  std::size_t slash = hostFolder.rfind('/');
  if (slash == std::string::npos) return {};
  std::string parent = slash == 0 ? "/" : hostFolder.substr(0, slash);
  char letter = OpeningLetter();
  auto drive = HostDrive::Open(parent, settings_);
  emu::DosPath way;
  // Asked before the drive replaces the one at the letter, which may be
  // the one shown.
  if (!letter || !drive || !(*drive)->DosPathOf(hostFolder, way) ||
      way.size() != 1)
    return {};
  prepare_(**drive);
  RetireDrive(pc_.AddDrive(letter, std::move(*drive)));
  StartWay(parent);
  return ReadDrive(letter,
                   {std::string(1, letter) + ":\\" + way[0], false, pick});
}

std::vector<uint16_t> DriveMoves::Back() {
  // One entry is just the starting drive, with nowhere to go back to; another current drive means
  // the user has left this chain.
  if (opened_.size() < 2 || opened_.back().Letter != pc_.CurrentDrive())
    return {};
  opened_.pop_back();
  const Opened &back = opened_.back();
  // Opened folders share one letter, which still holds the folder being left, so the earlier one
  // is installed again. The starting drive has no Folder and is only reread.
  if (!back.Folder.empty() && !Install(letter_, back.Folder)) return {};
  return ReadDrive(back.Letter, {back.Highlight, false});
}

} // namespace host
