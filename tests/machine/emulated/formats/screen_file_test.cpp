// Screen files and the code page 437 table behind them.
#include <algorithm>

#include <gtest/gtest.h>

#include "machine/emulated/formats/screen_file.hpp"
#include "machine/emulated/pc/cp437.hpp"
#include "machine_support.hpp"

namespace {

// A byte of screen memory and the Unicode code point it must be shown as.
struct Glyph {
  uint8_t Byte;
  char32_t Code;
};

class Cp437 : public testing::TestWithParam<Glyph> {};

TEST_P(Cp437, ShowsTheByteAsItsPcGlyph) {
  EXPECT_EQ(emu::Cp437ToUnicode(GetParam().Byte), GetParam().Code);
}

// Bytes below 20h are pictures here, not control codes. 00h and 20h both give a plain space, while
// FFh gives the no-break space and so stays distinct from them.
INSTANTIATE_TEST_SUITE_P(Bytes, Cp437,
                         testing::Values(Glyph{0x00, U' '}, Glyph{0x01, U'☺'},
                                         Glyph{0x0F, U'☼'}, Glyph{0x18, U'↑'},
                                         Glyph{0x1F, U'▼'}, Glyph{0x20, U' '},
                                         Glyph{0x41, U'A'}, Glyph{0x7F, U'⌂'},
                                         Glyph{0x80, U'Ç'}, Glyph{0xB3, U'│'},
                                         Glyph{0xC9, U'╔'}, Glyph{0xDB, U'█'},
                                         Glyph{0xE1, U'ß'}, Glyph{0xFE, U'■'},
                                         Glyph{0xFF, U'\u00A0'}));

// Goes from byte to UTF-8 to code point and back. Zero is left out because it shows as a space,
// which reads back as 20h. The counter is an int, since a uint8_t would wrap before reaching 256.
TEST(Cp437Table, EveryByteButZeroReadsBackAsItself) {
  for (int byte = 1; byte < 256; ++byte) {
    std::string utf8 = emu::Cp437ToUtf8(static_cast<uint8_t>(byte));
    auto decoded = emu::DecodeUtf8(utf8);
    // ASSERT, because the next line dereferences the optional and takes its first element.
    ASSERT_TRUE(decoded && decoded->size() == 1) << byte;
    EXPECT_EQ(emu::UnicodeToCp437((*decoded)[0]), byte);
  }
  EXPECT_EQ(emu::UnicodeToCp437(U'€'), std::nullopt);
  // These are the first two bytes of a three-byte sequence (E2 95 94 is ╔). A cut-off character
  // must fail the whole decoding.
  EXPECT_EQ(emu::DecodeUtf8("\xE2\x95"), std::nullopt);
}

TEST(ScreenFile, WritesTheHeaderAsToolsReadIt) {
  auto pc = emutest::InstalledPc();
  emu::ScreenFile screen = emu::CaptureScreen(*pc, 27, 6, 51, 18);
  // The cursor column and shape are set by hand, so the expected header does not hang on their
  // power-on values. The shape is written in hex: 20h appears as 20, not 32.
  screen.CursorColumn = 10;
  screen.ShapeStart = screen.ShapeEnd = 0x20;
  std::string text = emu::FormatScreen(screen);
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "mode 03 rows 25 cursor 10,1 shape 20-20 window 27,6-51,18");
  // One header, 25 character rows, one empty line and 25 attribute rows make 52 line ends, the
  // last row's included.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 25 + 1 + 25);
  std::string greyRow;
  for (int column = 0; column < 80; ++column)
    greyRow += "07";
  // The two newlines in front tie the match to the row right after the empty line, which is the
  // first attribute row. Each of its 80 cells takes two hex digits.
  EXPECT_NE(text.find("\n\n" + greyRow + "\n"), std::string::npos)
      << "the power-on mode set leaves 07h everywhere";
}

TEST(ScreenFile, RoundTripsEveryCellOnAFiftyRowScreen) {
  emu::Pc::Config config;
  config.Font8x8 = true;
  emu::Pc pc(config);
  for (int row = 0; row < pc.Rows(); ++row)
    for (int column = 0; column < 80; ++column) {
      int n = row * 80 + column;
      // Characters run through 1 to 255 and attributes through 0 to 255. The two cycles differ in
      // length, so no two of the 4000 cells are equal and a misplaced one shows. Cell 255, for
      // example, has character 01h and attribute 1785 % 256 = F9h.
      uint8_t ch = static_cast<uint8_t>(n % 255 + 1); // 00h reads as 20h
      pc.SetCell(column, row, static_cast<uint16_t>((n * 7 % 256) << 8 | ch));
    }
  pc.SetCursor(2, 3);
  emu::ScreenFile screen = emu::CaptureScreen(pc, 1, 1, 80, 50);
  // The mode is wider than a byte: with the 8x8 font on, 100h is added to mode 3.
  EXPECT_EQ(screen.Mode, 0x103);

  emu::ScreenFile back = emu::ParseScreen(emu::FormatScreen(screen));
  EXPECT_EQ(back, screen);
  // Fixed values as well, since the comparison above would also pass if capturing had got a field
  // wrong.
  EXPECT_EQ(back.CursorColumn, 3);
  EXPECT_EQ(back.Rows, 50);
}

struct BadScreen {
  std::string Text;
  std::string Message;
};

class ScreenFileError : public testing::TestWithParam<BadScreen> {};

// A well-formed header, so the fault of a case lies in the lines after it. The row count also
// fixes the length expected: 2 rows need 1 + 2 + 1 + 2 = 6 lines.
std::string Header(int rows) {
  return "mode 01 rows " + std::to_string(rows) +
         " cursor 1,1 shape 06-07 window 1,1-2,2\n";
}

TEST_P(ScreenFileError, SaysWhichLineIsWrong) {
  try {
    emu::ParseScreen(GetParam().Text);
    FAIL() << "accepted";
  } catch (const emu::ScreenFileError &error) {
    EXPECT_EQ(std::string(error.what()), GetParam().Message);
  }
}

// The width comes from the first character row, not from the mode: "ab" makes every later
// character row 2 long and every attribute row 4 digits. Lower-case hex is refused, as 070e shows.
INSTANTIATE_TEST_SUITE_P(
    Texts, ScreenFileError,
    testing::Values(
        BadScreen{"", "line 1: the file is empty"},
        BadScreen{"mode 03 rows 25\n",
                  "line 1: the header is not 'mode MM rows R cursor X,Y "
                  "shape SS-EE window L,T-R,B'"},
        BadScreen{Header(2) + "ab\ncd\n\n0707\n",
                  "line 5: expected 6 lines (header, rows, blank line, "
                  "rows), found 5"},
        BadScreen{Header(2) + "ab\ncd\nx\n0707\n0707\n",
                  "line 4: expected the empty line between characters and "
                  "attributes"},
        BadScreen{Header(2) + "ab\nc\n\n0707\n0707\n",
                  "line 3: has 1 characters, the first row 2"},
        BadScreen{Header(2) + "ab\ncd\n\n0707\n07\n",
                  "line 6: expected 4 hex digits"},
        BadScreen{Header(2) + "ab\ncd\n\n0707\n070e\n",
                  "line 6: holds something other than upper-case hex "
                  "digits"},
        BadScreen{Header(1) + "a€\n\n0707\n",
                  "line 2: holds a character code page 437 does not "
                  "have"}));

TEST(ScreenFile, OnlyARegularFileIsRead) {
  for (const char *path : {"/dev/zero", "/tmp"}) {
    try {
      emu::ReadScreenFile(path);
      // ADD_FAILURE lets the loop go on to the second path.
      ADD_FAILURE() << path << " was read";
    } catch (const emu::ScreenFileError &error) {
      EXPECT_EQ(std::string(error.what()),
                std::string(path) +
                    ": cannot be read as a screen file: not a regular file");
    }
  }
}

} // namespace
