// Fixture files: what they build, and the messages bad lines get.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "machine/emulated/formats/fixture.hpp"
#include "machine_support.hpp"

namespace {

// Reads one directory through the emulated drive object itself. An empty path means the root of
// the drive. The letter must name a drive the fixture added, since DriveAt gives nullptr for
// others and the pointer is used unchecked. A List error is only recorded, so the caller goes on
// with whatever was collected.
std::vector<emu::DosEntry> Listing(emu::Pc &pc, char letter,
                                   const emu::DosPath &dir) {
  std::vector<emu::DosEntry> entries;
  EXPECT_EQ(pc.DriveAt(letter)->List(dir, entries), 0);
  return entries;
}

// Entries are expected in the order of their lines, not sorted: TOOLS comes before OLD.BAK. The
// text starts with an empty line and a comment, so both must be skipped by the loader.
TEST(Fixture, BuildsDrivesInTheOrderAndWithTheBytesGiven) {
  emu::Pc pc(emu::Pc::Config{});
  emu::LoadFixture(pc, R"(
# two drives and a floppy drive with no disk
dir      c:\tools          # names are upper-cased
dir      C:\OLD.BAK        11
file     C:\TOOLS\A.TXT
dir      C:\TOOLS\SRC
dir      C:\SECRET         12
drive    D:
notready E:
cd       C:\TOOLS\SRC
current  D:
)",
                   "t.fix");
  auto root = Listing(pc, 'C', {});
  // ASSERT, because the lines below index root. Three entries lie in the root (TOOLS, OLD.BAK,
  // SECRET); A.TXT and SRC belong to TOOLS.
  ASSERT_EQ(root.size(), 3u);
  EXPECT_EQ(root[0].Name, "TOOLS");
  // A dir line without an attribute gets 10h. A given one is read as hex, so "11" becomes 11h,
  // read-only plus directory.
  EXPECT_EQ(root[0].Attr, 0x10);
  EXPECT_EQ(root[1].Name, "OLD.BAK");
  EXPECT_EQ(root[1].Attr, 0x11);
  EXPECT_EQ(root[2].Attr, 0x12);
  auto tools = Listing(pc, 'C', {"TOOLS"});
  ASSERT_EQ(tools.size(), 2u);
  EXPECT_EQ(tools[0].Name, "A.TXT");
  EXPECT_EQ(tools[0].Attr, 0x20);
  EXPECT_EQ(tools[1].Name, "SRC");
  // Three states of a drive are told apart here: D: is ready but empty, E: exists without being
  // ready, and F: was not named, so there is no drive object.
  EXPECT_TRUE(Listing(pc, 'D', {}).empty());
  EXPECT_FALSE(pc.DriveAt('E')->Ready());
  EXPECT_EQ(pc.DriveAt('F'), nullptr);
  EXPECT_EQ(pc.CurrentDir('C'), "C:\\TOOLS\\SRC");
  // Being made current does not move D: from its root; only a cd line sets a directory.
  EXPECT_EQ(pc.CurrentDir('D'), "D:\\");
  EXPECT_EQ(pc.CurrentDrive(), 'D');
}

TEST(Fixture, TheFirstDriveNamedIsCurrentByDefault) {
  emu::Pc pc(emu::Pc::Config{});
  emu::LoadFixture(pc, "drive D:\ndir C:\\X\n", "t.fix");
  // C: is added as well, by its dir line, but D: stands first in the text and there is no current
  // line to override it.
  EXPECT_EQ(pc.CurrentDrive(), 'D');
}

// One faulty text and the full message it must give, file name and line number included. Rewording
// a message in the loader means changing it here too.
struct BadFixture {
  std::string Text;
  std::string Message;
};

class FixtureError : public testing::TestWithParam<BadFixture> {};

TEST_P(FixtureError, NamesTheFileTheLineAndTheFault) {
  emu::Pc pc(emu::Pc::Config{});
  try {
    emu::LoadFixture(pc, GetParam().Text, "t.fix");
    // FAIL returns from the test, so the loop below runs only after an error was thrown.
    FAIL() << "accepted";
  } catch (const emu::FixtureError &error) {
    EXPECT_EQ(std::string(error.what()), GetParam().Message);
  }
  // Loading is all or nothing. In "drive D:\ndrive D:" the first line is good, yet D: must not
  // exist once the second has failed.
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    EXPECT_EQ(pc.DriveAt(letter), nullptr) << "a bad fixture adds nothing";
}

// Line numbers count empty lines too, so the file line after "dir C:\A" and a blank is reported as
// 3. A text that names no drive has no single line to blame and its message carries no number. The
// overlong path is 3 characters for the drive and root, five names of 12 and 4 separators: 3 + 60
// + 4 = 67.
INSTANTIATE_TEST_SUITE_P(
    Lines, FixtureError,
    testing::Values(
        BadFixture{"dir C:\\A\\B",
                   "t.fix:1: cannot add C:\\A\\B: its directory does not "
                   "exist (is its parent named before it?)"},
        BadFixture{"dir C:\\A\n\nfile C:\\A",
                   "t.fix:3: cannot add C:\\A: the name A is already taken "
                   "in its directory"},
        BadFixture{"dir C:\\LONGNAMED",
                   "t.fix:1: 'LONGNAMED' in C:\\LONGNAMED is not a DOS 8.3 "
                   "name"},
        BadFixture{"dir C:\\A.B.C",
                   "t.fix:1: 'A.B.C' in C:\\A.B.C is not a DOS 8.3 name"},
        BadFixture{"dir C:\\X\\", "t.fix:1: 'C:\\X\\' ends in a backslash"},
        BadFixture{"dir TOOLS", "t.fix:1: 'TOOLS' is not a full path like "
                                "C:\\TOOLS"},
        BadFixture{"dir C:\\", "t.fix:1: the root of a drive is not an "
                               "entry; use 'drive C:'"},
        BadFixture{"dir C:\\X 20", "t.fix:1: a dir's attribute must have the "
                                   "directory bit 10h; use 'file'"},
        BadFixture{"file C:\\X 10",
                   "t.fix:1: a file's attribute must not have the directory "
                   "bit 10h; use 'dir'"},
        BadFixture{"dir C:\\X 1G", "t.fix:1: '1G' is not an attribute byte "
                                   "in hex (like 10 or 12)"},
        BadFixture{"dir C:\\X 10 extra",
                   "t.fix:1: dir takes a path and an optional attribute"},
        BadFixture{"folder C:\\X",
                   "t.fix:1: unknown line kind 'folder' (dir, file, drive, "
                   "notready, cd, current)"},
        BadFixture{"drive D:\ndrive D:", "t.fix:2: drive D: is named twice"},
        BadFixture{"drive DD", "t.fix:1: 'DD' is not a drive (a letter and "
                               "a colon, like C:)"},
        BadFixture{"drive C:\ncd C:\\NOPE",
                   "t.fix:2: C:\\NOPE is not a directory named before this "
                   "line"},
        BadFixture{"cd D:\\\ndrive D:",
                   "t.fix:1: drive D: is not named before this line"},
        BadFixture{"notready E:\ncd E:\\",
                   "t.fix:2: drive E: is not ready; it has no current "
                   "directory to set"},
        BadFixture{"drive C:\ncurrent Q:",
                   "t.fix:2: drive Q: is not named before this line"},
        // 67 characters: one more than DOS keeps for a current directory.
        BadFixture{
            "dir C:\\ABCDEFGH.XYZ\n"
            "dir C:\\ABCDEFGH.XYZ\\ABCDEFGH.XYZ\n"
            "dir C:\\ABCDEFGH.XYZ\\ABCDEFGH.XYZ\\ABCDEFGH.XYZ\n"
            "dir C:\\ABCDEFGH.XYZ\\ABCDEFGH.XYZ\\ABCDEFGH.XYZ\\ABCDEFGH.XYZ\n"
            "dir "
            "C:\\ABCDEFGH.XYZ\\ABCDEFGH.XYZ\\ABCDEFGH.XYZ\\ABCDEFGH."
            "XYZ\\ABCDEFGH.XYZ\n"
            "cd "
            "C:\\ABCDEFGH.XYZ\\ABCDEFGH.XYZ\\ABCDEFGH.XYZ\\ABCDEFGH."
            "XYZ\\ABCDEFGH.XYZ",
            "t.fix:6: "
            "C:\\ABCDEFGH.XYZ\\ABCDEFGH.XYZ\\ABCDEFGH.XYZ\\ABCDEFGH."
            "XYZ\\ABCDEFGH.XYZ is longer than DOS lets a current "
            "directory be (66)"},
        BadFixture{"# nothing but a comment\n", "t.fix: names no drive"}));

// One folder of many entries: every entry is checked against the others
// for its name, and the fault on the last line is still found.
TEST(Fixture, ReadsAFolderOfTwoHundredThousandEntries) {
  constexpr int Entries = 200000;
  std::string text;
  char line[32];
  for (int i = 0; i < Entries; ++i) {
    // Six digits keep each name distinct and at 7 characters, within the 8 DOS allows. The longest
    // line, "file C:\E000000" with its newline, takes 16 characters and a terminator of the 32.
    std::snprintf(line, sizeof line, "%s C:\\E%06d\n", i % 2 ? "file" : "dir",
                  i);
    text += line;
  }
  {
    // The inner block destroys this Pc with its 200000 entries before the second one is loaded;
    // only the text is kept for reuse.
    emu::Pc pc(emu::Pc::Config{});
    emu::LoadFixture(pc, text, "big.fix");
    auto root = Listing(pc, 'C', {});
    ASSERT_EQ(root.size(), static_cast<std::size_t>(Entries));
    EXPECT_EQ(root.front().Name, "E000000");
    EXPECT_EQ(root.back().Name, "E199999");
  }
  text += "dir C:\\E123456\n";
  emu::Pc pc(emu::Pc::Config{});
  try {
    emu::LoadFixture(pc, text, "big.fix");
    FAIL() << "the name given twice was taken";
  } catch (const emu::FixtureError &error) {
    EXPECT_STREQ(error.what(),
                 "big.fix:200001: cannot add C:\\E123456: the name E123456 "
                 "is already taken in its directory");
  }
  // The 200000 good lines before the fault must leave no drive behind either.
  EXPECT_EQ(pc.DriveAt('C'), nullptr);
}

// Only a regular file of at most FixtureFileLimit bytes is read: a device,
// a pipe or a folder named by mistake is refused at once.
struct UnreadableFixture {
  std::string Path;    // "" for a file of the limit plus one byte
  std::string Message; // what the error ends with
};

// Path is used as it stands except for two markers: the empty string and "fifo" make the test
// build its own input first.
class FixtureFileRefused : public testing::TestWithParam<UnreadableFixture> {};

TEST_P(FixtureFileRefused, SaysWhy) {
  std::string path = GetParam().Path;
  // A writable array, because mkstemp and mkdtemp replace the six X characters in place with the
  // name they made.
  char made[] = "/tmp/dirpick-fixture-XXXXXX";
  if (path.empty()) { // sparse: no disk space taken
    int fd = mkstemp(made);
    ASSERT_GE(fd, 0);
    // One byte over the limit is the smallest size that must be refused.
    ASSERT_EQ(ftruncate(fd, emu::FixtureFileLimit + 1), 0);
    close(fd);
    path = made;
  } else if (path == "fifo") {
    // mkfifo fails on a name that already exists, so the pipe gets a fresh directory of its own.
    ASSERT_NE(mkdtemp(made), nullptr);
    path = std::string(made) + "/fifo";
    // Nobody writes to this pipe. A plain blocking open for reading would wait forever, so a
    // loader that opens before it checks the file type would hang here.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  }
  emu::Pc pc(emu::Pc::Config{});
  try {
    emu::LoadFixtureFile(pc, path);
    // ADD_FAILURE does not return as FAIL would, so the clean-up below still runs.
    ADD_FAILURE() << path << " was read";
  } catch (const emu::FixtureError &error) {
    EXPECT_EQ(error.what(),
              path + ": cannot be read as a fixture: " + GetParam().Message);
  }
  EXPECT_EQ(pc.DriveAt('C'), nullptr);
  // The parameter is tested rather than path, which was overwritten with the real name. The pipe
  // goes before its directory, as rmdir removes only an empty one.
  if (GetParam().Path == "fifo") {
    unlink(path.c_str());
    rmdir(made);
  } else if (GetParam().Path.empty()) {
    unlink(path.c_str());
  }
}

// /dev/zero has no end, so reading it until end of file would not finish; its type has to be
// checked first.
INSTANTIATE_TEST_SUITE_P(
    Inputs, FixtureFileRefused,
    testing::Values(UnreadableFixture{"/nonexistent/x.fix",
                                      "No such file or directory"},
                    UnreadableFixture{"/dev/zero", "not a regular file"},
                    UnreadableFixture{"/tmp", "not a regular file"},
                    UnreadableFixture{"fifo", "not a regular file"},
                    UnreadableFixture{"", "larger than the 64 MiB it may be"}));

} // namespace
