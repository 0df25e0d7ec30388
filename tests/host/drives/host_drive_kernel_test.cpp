// The DOS kernel over a host drive: a directory once entered is entered
// again without asking the host until the user has had time to change
// things (a wait for a key); after that every directory on the way is
// asked again.
#include <gtest/gtest.h>

#include "host/drives/host_drive.hpp"
#include "machine/emulated/pc/pc.hpp"
#include "machine/machine.hpp"
#include "temp_tree.hpp"

namespace fs = std::filesystem;

namespace {

struct GoneCase {
  const char *Name;
  const char *Removed; // host folder removed after the first entry
  bool KeyWait;        // a wait for a key after the removal
  const char *Again;   // the path changed to then
  uint16_t Error;
  const char *Current; // C's current directory afterwards
};

class EnteredThenRemoved : public testing::TestWithParam<GoneCase> {};

TEST_P(EnteredThenRemoved, IsEnteredOnlyUntilTheNextKeyWait) {
  const GoneCase &c = GetParam();
  hosttest::TempTree tree;
  tree.Dir("a/b/c");
  tree.Dir("d");
  emu::Pc pc(emu::Pc::Config{});
  pc.AddDrive('C', std::make_unique<host::HostDrive>(tree.Root().string()));
  pc.Install();
  ASSERT_EQ(DosChangeDir("C:\\D"), 0);
  ASSERT_EQ(DosChangeDir("C:\\A\\B\\C"), 0);
  ASSERT_EQ(DosChangeDir("C:\\A\\B"), 0);
  fs::remove_all(tree.Root() / c.Removed);
  if (c.KeyWait) pc.DriveAt('C')->MayHaveChanged();
  EXPECT_EQ(DosChangeDir(c.Again), c.Error);
  EXPECT_EQ(pc.CurrentDir('C'), c.Current);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnteredThenRemoved,
    testing::Values(
        GoneCase{"SameScan", "a/b/c", false, "C:\\A\\B\\C", 0, "C:\\A\\B\\C"},
        GoneCase{"SameScanRelative", "a/b/c", false, "C", 0, "C:\\A\\B\\C"},
        GoneCase{"AfterAWait", "a/b/c", true, "C:\\A\\B\\C", 3, "C:\\A\\B"},
        GoneCase{"AfterAWaitRelative", "a/b/c", true, "C", 3, "C:\\A\\B"},
        GoneCase{"AboveAfterAWait", "a", true, "C:\\A\\B", 3, "C:\\A\\B"},
        GoneCase{"AboveFromCurrent", "a", true, "..", 0, "C:\\A"},
        GoneCase{"AnotherBranchStays", "a", true, "C:\\D", 0, "C:\\D"},
        GoneCase{"UpAndDownAgain", "a/b/c", true, "..\\B\\C", 3, "C:\\A\\B"}),
    [](const testing::TestParamInfo<GoneCase> &info) {
      return std::string(info.param.Name);
    });

} // namespace
