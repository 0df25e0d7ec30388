// The emulated DOS kernel's drives and current directories: 19h, 0Eh, 36h,
// 47h and 3Bh with their error codes.
#include <gtest/gtest.h>

#include "machine/machine.hpp"
#include "machine_support.hpp"

namespace {

// A chain of eight 8-character levels: seven fit in the 66 characters of
// a current directory ("C:\" + 7 * 8 + 6 = 65), eight do not; after six,
// ABCDEF.XY makes exactly 66 and ABCDEFG.XY 67.
const char *const Disks = R"(
dir      C:\TOOLS
dir      C:\TOOLS\SRC
dir      C:\TOOLS\SRC\OLD
dir      C:\OLD.BAK
dir      C:\LEVEL001
dir      C:\LEVEL001\LEVEL002
dir      C:\LEVEL001\LEVEL002\LEVEL003
dir      C:\LEVEL001\LEVEL002\LEVEL003\LEVEL004
dir      C:\LEVEL001\LEVEL002\LEVEL003\LEVEL004\LEVEL005
dir      C:\LEVEL001\LEVEL002\LEVEL003\LEVEL004\LEVEL005\LEVEL006
dir      C:\LEVEL001\LEVEL002\LEVEL003\LEVEL004\LEVEL005\LEVEL006\ABCDEF.XY
dir      C:\LEVEL001\LEVEL002\LEVEL003\LEVEL004\LEVEL005\LEVEL006\ABCDEFG.XY
dir      C:\LEVEL001\LEVEL002\LEVEL003\LEVEL004\LEVEL005\LEVEL006\LEVEL007
dir      C:\LEVEL001\LEVEL002\LEVEL003\LEVEL004\LEVEL005\LEVEL006\LEVEL007\LEVEL008
file     C:\TOOLS\README.TXT
dir      D:\X
notready E:
cd       C:\TOOLS
)";

const std::string Six =
    "\\LEVEL001\\LEVEL002\\LEVEL003\\LEVEL004\\LEVEL005\\LEVEL006";
// Built from Six, so it must stay below it: globals of one file are initialised in the order they
// are written.
const std::string Seven = Six + "\\LEVEL007";

// A path to change to, the DOS error expected (0 for success) and where both drives must then
// stand. D: is checked too because each drive keeps a directory of its own.
struct ChangeCase {
  std::string Path;
  uint16_t Error;
  std::string CDir; // C's current directory afterwards
  std::string DDir;
};

class ChangeDir : public testing::TestWithParam<ChangeCase> {};

TEST_P(ChangeDir, ResolvesAsDosDoesAndNeverChangesTheDrive) {
  const ChangeCase &c = GetParam();
  // The Dos calls take no Pc and reach the one installed here, so pc has to live until the end of
  // the test.
  auto pc = emutest::InstalledPc(emu::Adapter::Vga, 3, Disks);
  EXPECT_EQ(DosChangeDir(c.Path.c_str()), c.Error);
  EXPECT_EQ(pc->CurrentDir('C'), c.CDir);
  EXPECT_EQ(pc->CurrentDir('D'), c.DDir);
  // Holds for "D:\X" as well: the directory of D: moves while C: stays the current drive.
  EXPECT_EQ(pc->CurrentDrive(), 'C');
}

// Relative paths start from C:\TOOLS, set by the fixture's cd line. "C:." names that directory and
// succeeds, but a bare "C:" and an empty path give error 3. So do a file, a wildcard, a doubled
// backslash and a step above the root. After an error both directories are as before.
INSTANTIATE_TEST_SUITE_P(
    Paths, ChangeDir,
    testing::Values(
        ChangeCase{"\\TOOLS\\SRC", 0, "C:\\TOOLS\\SRC", "D:\\"},
        ChangeCase{"C:\\TOOLS\\SRC\\OLD", 0, "C:\\TOOLS\\SRC\\OLD", "D:\\"},
        ChangeCase{"src\\old", 0, "C:\\TOOLS\\SRC\\OLD", "D:\\"},
        ChangeCase{"..", 0, "C:\\", "D:\\"},
        ChangeCase{".", 0, "C:\\TOOLS", "D:\\"},
        ChangeCase{"C:.", 0, "C:\\TOOLS", "D:\\"},
        ChangeCase{"..\\old.bak", 0, "C:\\OLD.BAK", "D:\\"},
        ChangeCase{"\\TOOLS\\SRC\\OLD\\..", 0, "C:\\TOOLS\\SRC", "D:\\"},
        ChangeCase{"\\TOOLS\\", 0, "C:\\TOOLS", "D:\\"},
        ChangeCase{"/TOOLS/SRC", 0, "C:\\TOOLS\\SRC", "D:\\"},
        ChangeCase{"\\", 0, "C:\\", "D:\\"},
        ChangeCase{"D:\\X", 0, "C:\\TOOLS", "D:\\X"},
        ChangeCase{"d:x", 0, "C:\\TOOLS", "D:\\X"},
        ChangeCase{Seven, 0, "C:" + Seven, "D:\\"},
        ChangeCase{Seven + "\\LEVEL008", 3, "C:\\TOOLS", "D:\\"},
        ChangeCase{Six + "\\ABCDEF.XY", 0, "C:" + Six + "\\ABCDEF.XY", "D:\\"},
        ChangeCase{Six + "\\ABCDEFG.XY", 3, "C:\\TOOLS", "D:\\"},
        ChangeCase{"\\NOPE", 3, "C:\\TOOLS", "D:\\"},
        ChangeCase{"README.TXT", 3, "C:\\TOOLS", "D:\\"},
        ChangeCase{"\\TOOLS\\*", 3, "C:\\TOOLS", "D:\\"},
        ChangeCase{"\\TOOLSTOOLS", 3, "C:\\TOOLS", "D:\\"},
        ChangeCase{"\\TOOLS\\\\SRC", 3, "C:\\TOOLS", "D:\\"},
        ChangeCase{"\\..", 3, "C:\\TOOLS", "D:\\"},
        ChangeCase{"", 3, "C:\\TOOLS", "D:\\"},
        ChangeCase{"C:", 3, "C:\\TOOLS", "D:\\"},
        ChangeCase{"E:\\", 152, "C:\\TOOLS", "D:\\"},
        ChangeCase{"Q:\\", 15, "C:\\TOOLS", "D:\\"}));

TEST(GetCurrentDir, GivesThePathAsDosDoes) {
  auto pc = emutest::InstalledPc(emu::Adapter::Vga, 3, Disks);
  // 64 bytes hold the longest answer: 66 characters less the "C:\" that is not returned, plus the
  // terminator.
  char path[64];
  ASSERT_EQ(DosChangeDir("SRC\\OLD"), 0);
  // Drives count from 1 here and 0 means the current one, so 0 and 3 both ask for C:.
  EXPECT_EQ(DosGetCurrentDir(0, path), 0);
  EXPECT_STREQ(path, "TOOLS\\SRC\\OLD");
  EXPECT_EQ(DosGetCurrentDir(3, path), 0);
  EXPECT_STREQ(path, "TOOLS\\SRC\\OLD");
  EXPECT_EQ(DosGetCurrentDir(4, path), 0);
  EXPECT_STREQ(path, "") << "the root is the empty text";
  // 5 is E:, which exists but is not ready; 1 and 26 are A: and Z:, which do not exist.
  EXPECT_EQ(DosGetCurrentDir(5, path), DosErrNotReady);
  EXPECT_EQ(DosGetCurrentDir(1, path), DosErrInvalidDrive);
  EXPECT_EQ(DosGetCurrentDir(26, path), DosErrInvalidDrive);
}

TEST(SelectDrive, TakesAnyDriveThatExistsReadyOrNot) {
  auto pc = emutest::InstalledPc(emu::Adapter::Vga, 3, Disks);
  // This pair of calls counts from 0, unlike DosGetCurrentDir: 2 is C: and 3 is D:.
  EXPECT_EQ(DosCurrentDrive(), 2);
  DosSelectDrive(3);
  EXPECT_EQ(DosCurrentDrive(), 3);
  DosSelectDrive(4); // E: exists, though nothing answers there
  EXPECT_EQ(DosCurrentDrive(), 4);
  DosSelectDrive(0); // A: does not exist
  DosSelectDrive(30);
  // A refused selection shows only in that the drive stays the same.
  EXPECT_EQ(DosCurrentDrive(), 4);
  char path[64];
  // 0 now stands for E:, so the default drive gives its error.
  EXPECT_EQ(DosGetCurrentDir(0, path), DosErrNotReady);
}

TEST(FreeSpace, AnswersFFFFForMissingAndNotReadyDrives) {
  auto pc = emutest::InstalledPc(emu::Adapter::Vga, 3, Disks);
  // FFFFh marks a failure, so a working drive must answer something else. Drives count from 1
  // again: 4 is D:, 5 is E:, and 27 lies past Z:.
  EXPECT_NE(DosFreeSpace(0), 0xFFFF);
  EXPECT_NE(DosFreeSpace(4), 0xFFFF);
  EXPECT_EQ(DosFreeSpace(5), 0xFFFF);
  EXPECT_EQ(DosFreeSpace(1), 0xFFFF);
  EXPECT_EQ(DosFreeSpace(27), 0xFFFF);
}

} // namespace
