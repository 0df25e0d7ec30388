/*
 * Sorts gestures between the key box, the search line and the program, and turns a choice in the
 * line into the program's keys. Take serves the tree and returns those keys at once;
 * TakeWhileReading only stores the choice in chosen_, for TakeChosen to hand over later. Both ways
 * end in Reach.
 */
#include "host/run/search_keys.hpp"

#include "host/drives/drive_setup.hpp"
#include "host/terminal/key_words.hpp"
#include "machine/emulated/pc/keys.hpp"
#include "view/program_view.hpp"

namespace host {

HostDrive *SearchKeys::Drive() const {
  return HostDriveAt(pc_, pc_.CurrentDrive());
}

bool SearchKeys::Take(const Gesture &gesture, ProgramKeys &keys) {
  keys.clear();
  if (box_.IsOpen()) { // any key closes it, and does nothing else
    if (gesture.What == Gesture::Key || gesture.What == Gesture::Text)
      box_.Close();
    return true;
  }
  if (line_.IsOpen()) {
    if (gesture.What != Gesture::Key && gesture.What != Gesture::Text)
      return true; // the mouse waits for the line to close
    SearchLine::Outcome out = line_.Key(gesture, Drive());
    if (out.What == SearchLine::Outcome::Break) keys = {{BreakWord}};
    if (out.What == SearchLine::Outcome::Pick ||
        out.What == SearchLine::Outcome::Highlight)
      keys = Reach(out);
    return true;
  }
  // Tested only after the box and the line, so that one already open goes on taking keys when no
  // node is selected.
  if (gesture.What != Gesture::Key || SelectedNode() == NoNode) return false;
  // The low byte is the character, so '?' and '/' match whatever the high byte holds.
  if (gesture.Word == emu::key::F1 || (gesture.Word & 0xFF) == '?') {
    box_.Open();
    return true;
  }
  if ((gesture.Word & 0xFF) == '/') {
    line_.Open(Drive(), pc_.CurrentDrive());
    return true;
  }
  return false;
}

ProgramKeys SearchKeys::Reach(const SearchLine::Outcome &chosen) {
  bool pick = chosen.What == SearchLine::Outcome::Pick;
  if (chosen.Dos.empty())
    return AsProgramKeys(moves_.OpenOn(chosen.Host, pick));
  ProgramKeys keys = sequences_.OpenAt(chosen.Dos);
  if (pick) keys.push_back({emu::key::Enter});
  return keys;
}

bool SearchKeys::TakeWhileReading(const Gesture &gesture) {
  if (!line_.IsOpen()) {
    if (gesture.What != Gesture::Key || (gesture.Word & 0xFF) != '/')
      return false;
    line_.Open(Drive(), pc_.CurrentDrive());
    return true;
  }
  if (gesture.What != Gesture::Key && gesture.What != Gesture::Text)
    return true;
  SearchLine::Outcome out = line_.Key(gesture, Drive());
  if (out.What == SearchLine::Outcome::Pick ||
      out.What == SearchLine::Outcome::Highlight)
    chosen_ = out;
  return true;
}

ProgramKeys SearchKeys::TakeChosen() {
  if (chosen_.What == SearchLine::Outcome::Stay) return {};
  SearchLine::Outcome chosen = chosen_;
  // Cleared before the keys are made, so a second call returns none.
  chosen_ = {};
  return Reach(chosen);
}

void SearchKeys::Draw(Overlay &out) const {
  line_.Draw(pc_, out);
  // Drawn last, so the box lies over the line where they meet.
  box_.Draw(pc_, out);
}

bool SearchKeys::Refresh(std::chrono::microseconds budget) {
  return line_.Refresh(Drive(), budget);
}

} // namespace host
