// The terminal row below the PC screen, when the terminal has one: on the
// left the host path of the highlighted folder (the real name, which the
// DOS screen can show only as an 8.3 alias), on the right a short note
// (how far a scan has got, what it left out). The terminal draws it; the
// parts of the front end that know the facts set them.
#pragma once

#include <string>

namespace host {

class StatusRow {
public:
  // A host path, any bytes; empty for none.
  void SetPath(const std::string &path);
  // A short text for the right-hand end; empty for none.
  void SetNote(const std::string &note);
  // Key help for the right-hand end, shown only when there is no note and
  // the whole path fits beside it.
  void SetHint(const std::string &hint);

  const std::string &Path() const { return path_; }
  const std::string &Note() const { return note_; }
  // Raised by every change, so the terminal redraws the row only then.
  unsigned Generation() const { return generation_; }

  // The row as it shows in width columns: the note at the right end, the
  // path from the left, shortened in the middle when both do not fit. Each
  // text is shown as display cells, so no name reaches the terminal raw.
  std::wstring Text(int width) const;

private:
  std::string path_, note_, hint_;
  unsigned generation_ = 0;
};

} // namespace host
