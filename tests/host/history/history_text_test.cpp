// The history's entries and its file's text, read as untrusted input.
#include "host/history/history_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::HistoryEntry;

// Folder is compared only when Entry is set; a refused line must show up in LeftOut instead.
struct Line {
  const char *Name;
  std::string Text; // one line, without its newline
  bool Entry;       // read as an entry
  std::string Folder;
};

class HistoryLine : public testing::TestWithParam<Line> {};

TEST_P(HistoryLine, IsReadOnlyWhenItIsExactlyAnEntry) {
  // The newline is added here because a last line without one is taken as cut short and left out.
  host::ParsedHistory parsed = host::ParseHistory(GetParam().Text + "\n");
  ASSERT_EQ(parsed.Entries.size(), GetParam().Entry ? 1u : 0u);
  EXPECT_EQ(parsed.LeftOut, GetParam().Entry ? 0u : 1u);
  if (GetParam().Entry) {
    EXPECT_EQ(parsed.Entries[0].Folder, GetParam().Folder);
  }
}

// The fields are the count, the time of the last pick and the folder. The folder is checked after
// its escapes are undone, so \x2f.. is refused like /.. itself. Nul passes its length, 8, because
// the literal alone would end at the zero byte and leave a good entry.
INSTANTIATE_TEST_SUITE_P(
    Lines, HistoryLine,
    testing::Values(
        Line{"Plain", "3\t1767062400\t/home/u/src", true, "/home/u/src"},
        Line{"Root", "1\t0\t/", true, "/"},
        Line{"Blanks", "1\t5\t/a b/c", true, "/a b/c"},
        Line{"Escapes", "1\t5\t/a\\tb\\nc\\\\d\\x01\\x7f", true,
             "/a\tb\nc\\d\x01\x7f"},
        Line{"NotUtf8", "1\t5\t/caf\xe9", true, "/caf\xe9"},
        Line{"TrailingTab", "1\t5\t/a\t", false, ""},
        Line{"NoFolder", "1\t5\t", false, ""},
        Line{"Relative", "1\t5\thome/u", false, ""},
        Line{"DotPart", "1\t5\t/home/./u", false, ""},
        Line{"DotDotPart", "1\t5\t/home/../etc", false, ""},
        Line{"EmptyPart", "1\t5\t/home//u", false, ""},
        Line{"EndsInSlash", "1\t5\t/home/", false, ""},
        Line{"EscapedSlashDotDot", "1\t5\t/a\\x2f..", false, ""},
        Line{"Nul", std::string("1\t5\t/a\0b", 8), false, ""},
        Line{"EscapedNul", "1\t5\t/a\\x00", false, ""},
        Line{"BadEscape", "1\t5\t/a\\q", false, ""},
        Line{"ShortHex", "1\t5\t/a\\x4", false, ""},
        Line{"BackslashAtEnd", "1\t5\t/a\\", false, ""},
        Line{"ZeroCount", "0\t5\t/a", false, ""},
        Line{"CountPastLimit", "1000001\t5\t/a", false, ""},
        Line{"HugeCount", "99999999999999999999999\t5\t/a", false, ""},
        Line{"NegativeTime", "1\t-5\t/a", false, ""},
        Line{"SignedCount", "+1\t5\t/a", false, ""},
        Line{"TimeOf13Digits", "1\t1234567890123\t/a", false, ""},
        Line{"BlankInCount", " 1\t5\t/a", false, ""},
        Line{"TwoFields", "1\t/a", false, ""},
        Line{"RawControlByte", "1\t5\t/a\r", false, ""}),
    [](const testing::TestParamInfo<Line> &info) { return info.param.Name; });

TEST(HistoryText, FolderWithEveryByteComesBackAsItWas) {
  // Zero is left out because a folder holding it is refused; the leading slash and the other 254
  // values make 255 bytes.
  std::string folder = "/";
  for (int byte = 1; byte < 256; ++byte)
    if (byte != '/') folder += static_cast<char>(byte);
  std::vector<HistoryEntry> entries = {{folder, 7, 1767062400},
                                       {"/x\ny", 1, 2}};
  // Two entries give three newlines: the text has one line besides them, which ParseHistory passes
  // over without adding to LeftOut.
  const std::string text = host::FormatHistory(entries);
  // Every entry on a line of its own.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
  host::ParsedHistory back = host::ParseHistory(text);
  ASSERT_EQ(back.Entries.size(), 2u);
  EXPECT_EQ(back.LeftOut, 0u);
  EXPECT_EQ(back.Entries[0].Folder, folder);
  EXPECT_EQ(back.Entries[0].Count, 7u);
  EXPECT_EQ(back.Entries[0].Last, 1767062400);
  EXPECT_EQ(back.Entries[1].Folder, "/x\ny");
}

TEST(HistoryText, LineCutShortAndLinesOfOtherFilesAreLeftOut) {
  // Only two of the four lines that give no entry count in LeftOut: the comment and the empty line
  // pass uncounted. The last has good fields but no newline.
  host::ParsedHistory parsed = host::ParseHistory(
      "# a comment\n\nnot a history\n2\t9\t/kept\n1\t9\t/cut sh");
  ASSERT_EQ(parsed.Entries.size(), 1u);
  EXPECT_EQ(parsed.Entries[0].Folder, "/kept");
  EXPECT_EQ(parsed.LeftOut, 2u);
}

TEST(HistoryText, FolderLongerThanTheLimitIsLeftOut) {
  // Exactly FolderPathLimit bytes, the slash included: the limit itself is allowed, one byte more
  // is not.
  const std::string longest = "/" + std::string(host::FolderPathLimit - 1, 'a');
  EXPECT_TRUE(host::PlainAbsoluteFolder(longest));
  EXPECT_FALSE(host::PlainAbsoluteFolder(longest + "a"));
}

constexpr int64_t Now = 1767062400, Hour = 3600, Day = 24 * Hour;

// Four picks keep the expected values whole: one pick weighs 4, 2, 0.5 or 0.25 by its age, which
// gives 16, 8, 2 or 1.
struct Weight {
  const char *Name;
  int64_t Age;
  double Frecency; // of 4 picks
};

class HistoryFrecency : public testing::TestWithParam<Weight> {};

TEST_P(HistoryFrecency, WeighsPicksByTheirAge) {
  EXPECT_EQ(host::Frecency({"/a", 4, Now - GetParam().Age}, Now),
            GetParam().Frecency);
}

// An age right on a bound takes the lower weight: 3599 seconds give 16, 3600 give 8. The future
// weighs as now, and a year weighs no less than a week.
INSTANTIATE_TEST_SUITE_P(
    Ages, HistoryFrecency,
    testing::Values(Weight{"Now", 0, 16}, Weight{"InTheFuture", -Day, 16},
                    Weight{"WithinTheHour", Hour - 1, 16},
                    Weight{"AnHour", Hour, 8}, Weight{"ADay", Day, 2},
                    Weight{"AWeek", 7 * Day, 1}, Weight{"AYear", 365 * Day, 1}),
    [](const testing::TestParamInfo<Weight> &info) { return info.param.Name; });

TEST(HistoryEntries, APickCountsOnceMoreAndIsTheLatest) {
  std::vector<HistoryEntry> entries = {{"/a", 2, Now - Day}};
  host::AddPick(entries, "/a", Now);
  host::AddPick(entries, "/b", Now);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Count, 3u);
  EXPECT_EQ(entries[0].Last, Now);
  EXPECT_EQ(entries[1].Count, 1u);
  std::vector<HistoryEntry> full = {{"/c", host::CountLimit, Now}};
  host::AddPick(full, "/c", Now);
  EXPECT_EQ(full[0].Count, host::CountLimit);
}

TEST(HistoryEntries, TidyMakesOneEntryOfAFolderAndOrdersByTheLastPick) {
  // The two /a entries become one with 2 + 3 = 5 picks and the later of their times. Its frecency,
  // 5 * 2 = 10, beats the 4 of /b, yet /b comes first because its pick is later.
  std::vector<HistoryEntry> entries = {
      {"/a", 2, Now - Day}, {"/b", 1, Now}, {"/a", 3, Now - Hour}};
  host::Tidy(entries, Now);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Folder, "/b");
  EXPECT_EQ(entries[1].Folder, "/a");
  EXPECT_EQ(entries[1].Count, 5u);
  EXPECT_EQ(entries[1].Last, Now - Hour);
}

TEST(HistoryEntries, TidyDropsTheOldestAndRarestPastTheLimit) {
  // Frecency decides who stays, time the order. 10 and 4 are in; the two at 0.5 tie for the third
  // place, which goes to the later pick, a day old against eight.
  std::vector<HistoryEntry> entries = {
      {"/often-long-ago", 40, Now - 30 * Day}, // 10
      {"/once-now", 1, Now},                   // 4
      {"/once-last-week", 1, Now - 8 * Day},   // 0.25
      {"/twice-last-week", 2, Now - 8 * Day},  // 0.5
      {"/once-a-day-ago", 1, Now - Day - 1},   // 0.5, older
  };
  host::Tidy(entries, Now, 3);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].Folder, "/once-now");
  EXPECT_EQ(entries[1].Folder, "/once-a-day-ago");
  EXPECT_EQ(entries[2].Folder, "/often-long-ago");
}

TEST(HistoryEntries, TidyKeepsTheLimitOfManyEntries) {
  std::vector<HistoryEntry> entries;
  // The ages run from 0 to 1499 seconds, all under an hour, so the entries weigh the same and the
  // later picks stay: f0 to f999.
  for (int i = 0; i < 1500; ++i)
    entries.push_back({"/f" + std::to_string(i), 1, Now - i});
  host::Tidy(entries, Now);
  ASSERT_EQ(entries.size(), host::HistoryLimit);
  EXPECT_EQ(entries.front().Folder, "/f0");
  EXPECT_EQ(entries.back().Folder, "/f999");
}

} // namespace
