/*
 * Keeps the text typed in the search line and its matches, and turns each key into a move, an edit
 * or an outcome for the caller. Key handles closing, moving and choosing itself and passes the
 * rest to Edit; when Edit takes the key, Find searches again. Open and Refresh bring the folder
 * index on first, and Refresh searches only if the index's size has changed. chosen_ is a place in
 * hits_, which Find sets back to the first.
 */
#include "host/run/search_line.hpp"

#include "host/terminal/key_words.hpp"
#include "machine/emulated/pc/cp437.hpp"
#include "machine/emulated/pc/keys.hpp"

namespace host {
namespace {

constexpr char32_t CtrlU = 0x15, CtrlW = 0x17;

// The character a gesture types, or 0.
char32_t TypedBy(const Gesture &gesture) {
  if (gesture.What == Gesture::Text) return gesture.Char;
  if (gesture.What != Gesture::Key) return 0;
  char32_t c = gesture.Char ? gesture.Char : (gesture.Word & 0xFF);
  // A zero low byte types nothing, even when Char is set.
  if ((gesture.Word & 0xFF) == 0) return 0; // an extended key
  return c;
}

} // namespace

std::string SearchLine::TypedText() const {
  std::string utf8;
  for (char32_t c : typed_)
    utf8 += emu::EncodeUtf8(c);
  return utf8;
}

void SearchLine::Open(HostDrive *drive, char letter) {
  open_ = true;
  letter_ = letter;
  typed_.clear();
  indexed_ = folders_.Update(drive, OpenSlice);
  Find();
}

bool SearchLine::Refresh(HostDrive *drive, std::chrono::microseconds budget) {
  if (!open_) return false;
  indexed_ = folders_.Update(drive, budget);
  // indexed_ is already set here, so false says only that the matches stand, not that the indexing
  // is over.
  if (folders_.Index().Size() == seen_) return false;
  // The match chosen stays chosen, where it is still among the best.
  FolderIndex::Id was =
      chosen_ < hits_.size() ? hits_[chosen_].Folder : FolderIndex::None;
  // Find puts chosen_ at 0, where it stays if the old match is not in the new list.
  Find();
  for (std::size_t i = 0; i < hits_.size(); ++i)
    if (hits_[i].Folder == was) chosen_ = i;
  return true;
}

void SearchLine::Find() {
  seen_ = folders_.Index().Size();
  hits_ = folders_.Index().Find(FoldName(TypedText()), MostShown);
  chosen_ = 0;
}

// Typing and editing keys; false for any other key.
bool SearchLine::Edit(const Gesture &gesture) {
  char32_t c = TypedBy(gesture);
  if (gesture.What == Gesture::Key && gesture.Word == emu::key::Backspace) {
    if (!typed_.empty()) typed_.pop_back();
  } else if (c == CtrlU) {
    typed_.clear();
  } else if (c == CtrlW) {
    // Blanks at the end go first, then the word before them: "acme work " becomes "acme ".
    while (!typed_.empty() && typed_.back() == ' ')
      typed_.pop_back();
    while (!typed_.empty() && typed_.back() != ' ')
      typed_.pop_back();
  } else if (c == ' ' || (c > ' ' && c < 0x7F) || c >= 0xA0) {
    // Control codes, DEL and 0x80 to 0x9F do not get here.
    typed_.push_back(c);
  } else {
    return false;
  }
  return true;
}

SearchLine::Outcome SearchLine::Chosen(Outcome::Kind what) const {
  Outcome out;
  if (chosen_ >= hits_.size()) return out; // nothing to choose: stay
  FolderIndex::Id id = hits_[chosen_].Folder;
  out.What = what;
  out.Dos = folders_.DosPath(id, letter_);
  out.Host = folders_.HostPath(id);
  return out;
}

SearchLine::Outcome SearchLine::Key(const Gesture &gesture, HostDrive *drive) {
  Outcome out;
  if (gesture.What == Gesture::Key) {
    // Without matches last is 0, as size() - 1 would wrap to a huge number.
    std::size_t last = hits_.empty() ? 0 : hits_.size() - 1;
    switch (gesture.Word) {
    case emu::key::Esc:
      open_ = false;
      out.What = Outcome::Closed;
      return out;
    case BreakWord:
      open_ = false;
      out.What = Outcome::Break;
      return out;
    case emu::key::Up:
      chosen_ = chosen_ > 0 ? chosen_ - 1 : 0;
      return out;
    case emu::key::Down:
      chosen_ = std::min(chosen_ + 1, last);
      return out;
    case emu::key::PgUp:
      chosen_ = chosen_ > Page ? chosen_ - Page : 0;
      return out;
    case emu::key::PgDn:
      // With 12 matches, from place 5: the smaller of 15 and 11 is 11, the last.
      chosen_ = std::min(chosen_ + Page, last);
      return out;
    case emu::key::Enter:
    case emu::key::Tab:
      // Chosen from all that is read, not from the part indexed so far.
      if (!indexed_) Refresh(drive, std::chrono::microseconds::max());
      out = Chosen(gesture.Word == emu::key::Enter ? Outcome::Pick
                                                   : Outcome::Highlight);
      break;
    default:
      break;
    }
    // Enter or Tab without a match gives Stay: the line stays open, and Edit below refuses the
    // key.
    if (out.What != Outcome::Stay) {
      open_ = false;
      return out;
    }
  }
  if (Edit(gesture)) Find();
  return out;
}

std::string SearchLine::ChosenHost() const {
  if (!open_ || chosen_ >= hits_.size()) return {};
  return folders_.HostPath(hits_[chosen_].Folder);
}

} // namespace host
