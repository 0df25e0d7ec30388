#include "host/terminal/key_decoder.hpp"

#include <curses.h>

#include "host/terminal/key_words.hpp"
#include "machine/emulated/pc/keys.hpp"

namespace host {
namespace {

namespace key = emu::key;

constexpr char32_t Escape = 0x1B;
// Longer than any key's sequence: held as unknown, not kept whole.
constexpr std::size_t HeldLimit = 16;
constexpr char32_t NoSuchCharacter = 0x110000;
// An X10 mouse report: Esc [ M and three bytes of 32 and more.
constexpr int ReportBytes = 3;

// CSI ("[") and SS3 ("O") forms: xterm in both cursor-key modes, rxvt
// (Home 7~, End 8~, F1-F4 11~-14~), the Linux console (F1-F5 [[A-[[E),
// screen and tmux (Home 1~, End 4~).
const KnownSequence Sequences[] = {
    {"[A", key::Up},    {"[B", key::Down},  {"[C", key::Right},
    {"[D", key::Left},  {"[H", key::Home},  {"[F", key::End},
    {"OA", key::Up},    {"OB", key::Down},  {"OC", key::Right},
    {"OD", key::Left},  {"OH", key::Home},  {"OF", key::End},
    {"[1~", key::Home}, {"[2~", key::Ins},  {"[3~", key::Del},
    {"[4~", key::End},  {"[5~", key::PgUp}, {"[6~", key::PgDn},
    {"[7~", key::Home}, {"[8~", key::End},  {"OP", key::F1},
    {"OQ", key::F2},    {"OR", key::F3},    {"OS", key::F4},
    {"[11~", key::F1},  {"[12~", key::F2},  {"[13~", key::F3},
    {"[14~", key::F4},  {"[15~", key::F5},  {"[17~", key::F6},
    {"[18~", key::F7},  {"[19~", key::F8},  {"[20~", key::F9},
    {"[21~", key::F10}, {"[23~", key::F11}, {"[24~", key::F12},
    {"[[A", key::F1},   {"[[B", key::F2},   {"[[C", key::F3},
    {"[[D", key::F4},   {"[[E", key::F5},
};

bool IsFinal(char32_t ch) {
  return ch >= 0x40 && ch <= 0x7E;
}
// Parameters (0-9 ; < = > ?) and intermediates (space to /).
bool IsInside(char32_t ch) {
  return ch >= 0x20 && ch <= 0x3F;
}

bool Matches(const std::u32string &held, const char *text) {
  std::size_t i = 1; // past the Esc
  for (; *text; ++text, ++i)
    if (i >= held.size() || held[i] != static_cast<unsigned char>(*text))
      return false;
  return i == held.size();
}

} // namespace

std::span<const KnownSequence> KnownSequences() {
  return Sequences;
}

void KeyDecoder::Character(char32_t ch, std::vector<Decoded> &out) {
  if (reportLeft_ > 0) {
    if (ch >= 0x20) {
      if (--reportLeft_ == 0) held_.clear();
      return;
    }
    reportLeft_ = 0; // no report holds that byte: it is read afresh
    held_.clear();
  }
  if (held_.empty()) {
    if (ch == Escape) {
      held_.push_back(ch);
    } else if (auto word = CharacterWord(ch)) {
      out.push_back({Decoded::Key, *word, ch});
    } else if (ch >= 0xA0) {
      out.push_back({Decoded::Text, 0, ch});
    }
    return;
  }
  if (held_.size() == 1) {
    if (ch == '[' || ch == 'O') {
      held_.push_back(ch);
      return;
    }
    End(out); // Esc, then this key
    Character(ch, out);
    return;
  }
  bool linuxFunction = held_.size() == 2 && held_[1] == '[' && ch == '[';
  bool afterLinux = held_.size() >= 3 && held_[1] == '[' && held_[2] == '[';
  if (IsFinal(ch) && !linuxFunction) {
    held_.push_back(ch);
    Finish(out);
  } else if (linuxFunction || (IsInside(ch) && !afterLinux)) {
    if (held_.size() < HeldLimit)
      held_.push_back(ch);
    else
      held_.back() = NoSuchCharacter; // too long to be a key
  } else {
    held_.clear(); // not part of a sequence: it is dropped, ch read afresh
    Character(ch, out);
  }
}

void KeyDecoder::Finish(std::vector<Decoded> &out) {
  if (held_.size() == 3 && held_[1] == '[' && held_[2] == 'M') {
    reportLeft_ = ReportBytes;
    return;
  }
  for (const KnownSequence &s : Sequences)
    if (Matches(held_, s.Text)) {
      out.push_back({Decoded::Key, s.Word});
      break;
    }
  held_.clear();
}

void KeyDecoder::Code(int code, std::vector<Decoded> &out) {
  if (code == KEY_RESIZE) { // not a key: what is held goes on
    out.push_back({Decoded::Resized, 0});
    return;
  }
  End(out);
  if (code == KEY_MOUSE)
    out.push_back({Decoded::Mouse, 0});
  else if (auto word = FunctionKeyWord(code))
    out.push_back({Decoded::Key, *word});
}

void KeyDecoder::End(std::vector<Decoded> &out) {
  if (held_.size() == 1) out.push_back({Decoded::Key, key::Esc});
  held_.clear();
  reportLeft_ = 0;
}

} // namespace host
