// Find first / find next: DOS wildcards, attribute filtering for the
// directory search, "." and "..", and the search state kept in the DTA.
#include <cstring>

#include <gtest/gtest.h>

#include "machine/machine.hpp"
#include "machine_support.hpp"

namespace {

// The entries of F differ in their attributes so that each filter bit has something to hide or
// show. The expected lists follow the order of these lines, so a new entry must be added to them
// at the same place.
const char *const Disk = R"(
dir      C:\F
file     C:\LABEL          08
dir      C:\F\OLD.BAK
file     C:\F\A.TXT
dir      C:\F\NOEXT
dir      C:\F\HIDDEN       12
dir      C:\F\SYSTEM       14
dir      C:\F\RO           11
dir      C:\F\ARCH         30
file     C:\F\README
file     C:\F\HIDFILE      22
dir      C:\F\SUB
notready E:
cd       C:\F
)";

struct FindCase {
  std::string Mask;
  uint16_t Attributes;
  std::vector<std::string> Names; // in order; empty: Error at find first
  // Looked at only when Names is empty; otherwise find first must return 0.
  uint16_t Error = DosErrNoMoreFiles;
};

// Runs one whole search and hands back the error of find first separately, as the loop's own error
// is nonzero whenever it ends. The DTA is set before searching because each match is read from it.
std::vector<std::string> Collect(uint16_t &firstError, const FindCase &c) {
  DosFindRecord dta{};
  DosSetDta(&dta);
  std::vector<std::string> names;
  firstError = DosFindFirst(c.Mask.c_str(), c.Attributes);
  for (uint16_t error = firstError; error == 0; error = DosFindNext())
    names.push_back(dta.Name);
  return names;
}

class Find : public testing::TestWithParam<FindCase> {};

TEST_P(Find, ReturnsTheMatchesInDirectoryOrder) {
  const FindCase &c = GetParam();
  auto pc = emutest::InstalledPc(emu::Adapter::Vga, 3, Disk);
  uint16_t firstError = 0;
  EXPECT_EQ(Collect(firstError, c), c.Names);
  // Must come after the line above, where Collect fills in firstError.
  EXPECT_EQ(firstError, c.Names.empty() ? c.Error : 0);
}

using Names = std::vector<std::string>;

INSTANTIATE_TEST_SUITE_P(
    Masks, Find,
    testing::Values(
        FindCase{"*.*", 0x10,
                 Names{".", "..", "OLD.BAK", "A.TXT", "NOEXT", "RO", "ARCH",
                       "README", "SUB"}},
        FindCase{"*.", 0x10,
                 Names{".", "..", "NOEXT", "RO", "ARCH", "README", "SUB"}},
        FindCase{"OLD.BAK", 0x10, Names{"OLD.BAK"}},
        FindCase{"*.BAK", 0x10, Names{"OLD.BAK"}},
        FindCase{"?????", 0x10, Names{".", "..", "NOEXT", "RO", "ARCH", "SUB"}},
        FindCase{"A*.*", 0x10, Names{"A.TXT", "ARCH"}},
        FindCase{"C:\\F\\r*", 0x10, Names{"RO", "README"}},
        FindCase{"*.*", 0x00, Names{"A.TXT", "README"}},
        FindCase{"*.*", 0x16,
                 Names{".", "..", "OLD.BAK", "A.TXT", "NOEXT", "HIDDEN",
                       "SYSTEM", "RO", "ARCH", "README", "HIDFILE", "SUB"}},
        FindCase{"\\*.*", 0x10, Names{"F"}},
        FindCase{"\\*.*", 0x08, Names{"LABEL"}},
        FindCase{"NOPE.*", 0x10, Names{}, DosErrNoMoreFiles},
        FindCase{"\\NODIR\\*.*", 0x10, Names{}, DosErrPathNotFound},
        FindCase{"E:*.*", 0x10, Names{}, DosErrNotReady},
        FindCase{"Q:\\*.*", 0x10, Names{}, DosErrInvalidDrive}));

TEST(FindRecord, CarriesTheAttributeBytesAndAnAsciizName) {
  auto pc = emutest::InstalledPc(emu::Adapter::Vga, 3, Disk);
  DosFindRecord dta;
  // Filled with 55h so that bytes the search leaves unwritten can be told from cleared ones.
  std::memset(&dta, 0x55, sizeof dta);
  DosSetDta(&dta);
  ASSERT_EQ(DosFindFirst("R*", 0x10), 0);
  EXPECT_EQ(dta.Attr, 0x11);
  EXPECT_STREQ(dta.Name, "RO");
  // "RO" and its terminator take three bytes; the byte at index 12 would still be 55h if only
  // those were written.
  EXPECT_EQ(dta.Name[12], 0) << "the rest of the name is cleared";
  ASSERT_EQ(DosFindFirst("AR*", 0x10), 0);
  EXPECT_EQ(dta.Attr, 0x30);
  ASSERT_EQ(DosFindFirst("A.*", 0x10), 0);
  EXPECT_EQ(dta.Attr, 0x20);
}

TEST(FindRecord, EachDtaKeepsItsOwnSearch) {
  auto pc = emutest::InstalledPc(emu::Adapter::Vga, 3, Disk);
  DosFindRecord inner{}, outer{};
  DosSetDta(&outer);
  ASSERT_EQ(DosFindFirst("*.*", 0x10), 0);
  EXPECT_STREQ(outer.Name, ".");
  // Find next has no argument for the search: it continues the one whose record is the current
  // DTA. Switching the DTA therefore switches searches.
  DosSetDta(&inner);
  ASSERT_EQ(DosFindFirst("\\*.*", 0x10), 0);
  EXPECT_STREQ(inner.Name, "F");
  DosSetDta(&outer);
  ASSERT_EQ(DosFindNext(), 0);
  EXPECT_STREQ(outer.Name, "..");
  DosSetDta(&inner);
  // F was the only match in the root, as LABEL is a volume label and 10h does not ask for those.
  EXPECT_EQ(DosFindNext(), DosErrNoMoreFiles);
  DosSetDta(&outer);
  ASSERT_EQ(DosFindNext(), 0);
  EXPECT_STREQ(outer.Name, "OLD.BAK");
  EXPECT_STREQ(inner.Name, "F") << "untouched by the other search";

  DosFindRecord stale = outer; // its reserved bytes name outer's search
  DosSetDta(&stale);
  // The copied bytes still point to outer's search. Find first must start a new one rather than
  // reuse or end that, or outer could not go on to A.TXT.
  ASSERT_EQ(DosFindFirst("\\*.*", 0x10), 0);
  DosSetDta(&outer);
  ASSERT_EQ(DosFindNext(), 0) << "a new search elsewhere ends no other";
  EXPECT_STREQ(outer.Name, "A.TXT");

  DosFindRecord fresh{};
  DosSetDta(&fresh);
  // A zeroed record must not pick up one of the searches still open.
  EXPECT_EQ(DosFindNext(), DosErrNoMoreFiles) << "no search lives there";
}

} // namespace
