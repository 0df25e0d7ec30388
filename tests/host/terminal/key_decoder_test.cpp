// The keys read from what ncurses hands over when its terminfo entry does
// not name a sequence: every terminal's forms of the PC's keys, in both
// cursor-key modes, and nothing at all for a sequence no key has.
#include "host/terminal/key_decoder.hpp"

#include <curses.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/emulated/pc/keys.hpp"

namespace host {
namespace {

namespace key = emu::key;

// The key words decoded from text, as typed characters, then a pause.
std::vector<uint16_t> Words(const std::u32string &text) {
  KeyDecoder decoder;
  std::vector<Decoded> out;
  for (char32_t ch : text)
    decoder.Character(ch, out);
  decoder.End(out);
  std::vector<uint16_t> words;
  for (const Decoded &d : out) {
    EXPECT_EQ(d.What, Decoded::Key);
    words.push_back(d.Word);
  }
  return words;
}

struct Form {
  const char *Terminal;
  const char32_t *Text; // after Esc
  uint16_t Word;
};

TEST(KeyDecoderTest, EveryTerminalsFormsInBothModes) {
  const Form forms[] = {
      // xterm, normal and application cursor keys
      {"xterm", U"[A", key::Up},
      {"xterm", U"OA", key::Up},
      {"xterm", U"[B", key::Down},
      {"xterm", U"OB", key::Down},
      {"xterm", U"[C", key::Right},
      {"xterm", U"OC", key::Right},
      {"xterm", U"[D", key::Left},
      {"xterm", U"OD", key::Left},
      {"xterm", U"[H", key::Home},
      {"xterm", U"OH", key::Home},
      {"xterm", U"[F", key::End},
      {"xterm", U"OF", key::End},
      {"xterm", U"[2~", key::Ins},
      {"xterm", U"[3~", key::Del},
      {"xterm", U"[5~", key::PgUp},
      {"xterm", U"[6~", key::PgDn},
      {"xterm", U"OP", key::F1},
      {"xterm", U"OQ", key::F2},
      {"xterm", U"OR", key::F3},
      {"xterm", U"OS", key::F4},
      {"xterm", U"[15~", key::F5},
      {"xterm", U"[17~", key::F6},
      {"xterm", U"[18~", key::F7},
      {"xterm", U"[19~", key::F8},
      {"xterm", U"[20~", key::F9},
      {"xterm", U"[21~", key::F10},
      {"xterm", U"[23~", key::F11},
      {"xterm", U"[24~", key::F12},
      // rxvt
      {"rxvt", U"[7~", key::Home},
      {"rxvt", U"[8~", key::End},
      {"rxvt", U"[11~", key::F1},
      {"rxvt", U"[12~", key::F2},
      {"rxvt", U"[13~", key::F3},
      {"rxvt", U"[14~", key::F4},
      // the Linux console
      {"linux", U"[1~", key::Home},
      {"linux", U"[4~", key::End},
      {"linux", U"[[A", key::F1},
      {"linux", U"[[B", key::F2},
      {"linux", U"[[C", key::F3},
      {"linux", U"[[D", key::F4},
      {"linux", U"[[E", key::F5},
      // screen and tmux
      {"screen", U"[1~", key::Home},
      {"screen", U"[4~", key::End},
  };
  for (const Form &f : forms) {
    std::u32string text = std::u32string(U"\x1b") + f.Text;
    EXPECT_EQ(Words(text), std::vector<uint16_t>{f.Word}) << f.Terminal;
    // Typed at once, several stay in their order.
    EXPECT_EQ(Words(text + U"x" + text),
              (std::vector<uint16_t>{f.Word, 0x2D78, f.Word}))
        << f.Terminal;
  }
}

TEST(KeyDecoderTest, DownsTypedBeforeKeypadModeKeepTheirOrder) {
  EXPECT_EQ(
      Words(U"\x1b[B\x1b[B\x1b[B\r"),
      (std::vector<uint16_t>{key::Down, key::Down, key::Down, key::Enter}));
}

TEST(KeyDecoderTest, SequencesOfNoKeyDoNothingAndLeaveNoCharacters) {
  const char32_t *unknown[] = {
      U"\x1b[1;5D",                  // Ctrl-Left
      U"\x1b[15;2~",                 // Shift-F5
      U"\x1b[<0;12;5M",              // an SGR mouse report
      U"\x1b[M !!",                  // an X10 mouse report
      U"\x1bO5A",                    // an old xterm's Ctrl-Up
      U"\x1b[99~",                   // no such key
      U"\x1b[[Z",                    // no console key
      U"\x1b[11111111111111111111~", // past any key's length
      U"\x1b[2@",                    // the lowest final byte, not an @
  };
  for (const char32_t *text : unknown) {
    EXPECT_EQ(Words(text), std::vector<uint16_t>{}) << "unknown";
    EXPECT_EQ(Words(std::u32string(text) + U"\x1b[B"),
              std::vector<uint16_t>{key::Down});
  }
}

TEST(KeyDecoderTest, EscAloneOrBeforeAnotherKeyIsEsc) {
  using W = std::vector<uint16_t>;
  EXPECT_EQ(Words(U"\x1b"), W{key::Esc});
  EXPECT_EQ(Words(U"\x1bq"), (W{key::Esc, 0x1071}));
  EXPECT_EQ(Words(U"\x1b\x1b[A"), (W{key::Esc, key::Up}));
  // Part of a sequence cut off by the pause, or by another Esc, is dropped.
  EXPECT_EQ(Words(U"\x1b[1"), W{});
  EXPECT_EQ(Words(U"\x1b[1\x1b[A"), W{key::Up});
  // A control character inside a mouse report ends it and counts.
  EXPECT_EQ(Words(U"\x1b[M \r"), W{key::Enter});
}

TEST(KeyDecoderTest, NcursesCodesComeInTheirPlace) {
  KeyDecoder decoder;
  std::vector<Decoded> out;
  decoder.Character(0x1B, out); // a lone Esc, then a key ncurses knows
  decoder.Code(KEY_DOWN, out);
  decoder.Character(0x1B, out);
  decoder.Character('[', out);
  decoder.Code(KEY_RESIZE, out); // not a key: the sequence goes on
  decoder.Character('A', out);
  decoder.Code(KEY_MOUSE, out);
  decoder.Code(KEY_F(13), out); // no PC key
  EXPECT_FALSE(decoder.Holding());
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(out[0].Word, key::Esc);
  EXPECT_EQ(out[1].Word, key::Down);
  EXPECT_EQ(out[2].What, Decoded::Resized);
  EXPECT_EQ(out[3].Word, key::Up);
  EXPECT_EQ(out[4].What, Decoded::Mouse);
}

} // namespace
} // namespace host
