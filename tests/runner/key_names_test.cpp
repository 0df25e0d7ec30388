// Key names of dirpick-emu as BIOS key words.
#include <gtest/gtest.h>

#include "runner/key_names.hpp"

namespace {

// Checks how key names become BIOS key words, which hold the scan code in the high byte and the
// character in the low one: d is 2064h and D is 2044h. Each table entry runs as a test of its own,
// and the list tests then cover ParseKeys, which splits a line into such names.
struct Key {
  std::string Name;
  uint16_t Word;
};

class KeyName : public testing::TestWithParam<Key> {};

TEST_P(KeyName, GivesTheBiosKeyWord) {
  EXPECT_EQ(runner::KeyWord(GetParam().Name), GetParam().Word);
}

INSTANTIATE_TEST_SUITE_P(
    Names, KeyName,
    testing::Values(
        Key{"Up", 0x4800}, Key{"Down", 0x5000}, Key{"Home", 0x4700},
        Key{"End", 0x4F00}, Key{"PgUp", 0x4900}, Key{"PgDn", 0x5100},
        Key{"Left", 0x4B00}, Key{"Right", 0x4D00}, Key{"F1", 0x3B00},
        Key{"F10", 0x4400}, Key{"Enter", 0x1C0D}, Key{"enter", 0x1C0D},
        Key{"Esc", 0x011B}, Key{"Tab", 0x0F09}, Key{"Space", 0x3920},
        Key{"Backspace", 0x0E08}, Key{"Del", 0x5300}, Key{"CtrlBreak", 0x0000},
        Key{"d", 0x2064}, Key{"D", 0x2044}, Key{"q", 0x1071}, Key{"m", 0x326D},
        Key{"7", 0x0837}, Key{"0", 0x0B30}, Key{"/", 0x352F}, Key{"?", 0x353F},
        Key{"\\", 0x2B5C}, Key{"0x4800", 0x4800}));

TEST(KeyNames, UnknownNamesAreNoKeys) {
  // 0x480 has three hex digits, where the accepted 0x4800 has four.
  for (const char *name : {"", "Foo", "F13", "0x480", "é"})
    EXPECT_EQ(runner::KeyWord(name), std::nullopt) << name;
}

TEST(KeyNames, AListIsBlankSeparatedAndStopsAtTheFirstUnknown) {
  // The tab separates names just as a blank does.
  EXPECT_EQ(runner::ParseKeys("  Down Enter\tx "),
            (std::vector<uint16_t>{0x5000, 0x1C0D, 0x2D78}));
  try {
    runner::ParseKeys("Down Bogus Enter");
    // Reached only if nothing was thrown.
    FAIL() << "accepted";
  } catch (const std::invalid_argument &error) {
    EXPECT_STREQ(error.what(), "unknown key 'Bogus'");
  }
}

} // namespace
