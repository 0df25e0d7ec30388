// What dirpick prints for its shell and the status it ends with, for every
// way a run can end.
#include "host/shell/result.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

struct Ending {
  const char *Name;
  host::RunEnd End;
  std::string Folder; // printed
  int Status;
  bool Message; // a line on stderr
};

class ResultOfARun : public testing::TestWithParam<Ending> {};

TEST_P(ResultOfARun, NamesExactlyTheFolderOrNothing) {
  host::Result r = host::ResultOf(GetParam().End);
  EXPECT_EQ(r.Folder, GetParam().Folder);
  EXPECT_EQ(r.Status, GetParam().Status);
  EXPECT_EQ(!r.Message.empty(), GetParam().Message) << r.Message;
}

const std::string Picked = "/home/u/picked";
const std::string Here = "/home/u/now named so";

INSTANTIATE_TEST_SUITE_P(
    Endings, ResultOfARun,
    testing::Values(
        // Enter: the folder picked, even when it is the shell's own.
        Ending{"Enter", {true, 0, Picked, Here}, Picked, 0, false},
        Ending{"EnterOnTheShellsFolder", {true, 0, Here, Here}, Here, 0, false},
        // The picked folder could not be entered, or was gone when printed:
        // the shell stays, and the status says it did not get its folder.
        Ending{"PickedGone", {true, 1, "", Here}, Here, 1, true},
        Ending{"PickedGoneAtTheEnd", {true, 0, "", Here}, Here, 1, true},
        Ending{"PickedAndStartGone", {true, 1, "", ""}, "", 1, true},
        // Esc or a notice: the folder the shell is in, also when the
        // program could not go back to its start directory (its drive
        // folder was renamed).
        Ending{"Esc", {false, 0, "", Here}, Here, 0, false},
        Ending{
            "EscAfterTheDriveWentAway", {false, 1, "", Here}, Here, 0, false},
        Ending{"EscWhereTheFolderIsGone", {false, 0, "", ""}, "", 1, true},
        // The break key keeps its status.
        Ending{"Break", {false, 255, "", Here}, Here, 255, false},
        Ending{
            "BreakWhereTheFolderIsGone", {false, 255, "", ""}, "", 255, true}),
    [](const testing::TestParamInfo<Ending> &info) { return info.param.Name; });

TEST(WorkingFolder, NamesAFolderDeeperThanPathMax) {
  char top[] = "/tmp/dirpick-deep-XXXXXX";
  ASSERT_NE(mkdtemp(top), nullptr);
  char *start = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(top), 0);
  std::string expected = top;
  const std::string step(200, 'd');
  int depth = 0;
  while (expected.size() <= 4200) {
    ASSERT_EQ(mkdir(step.c_str(), 0700), 0);
    ASSERT_EQ(chdir(step.c_str()), 0);
    expected += "/" + step;
    ++depth;
  }
  EXPECT_EQ(host::WorkingFolder(), expected);
  for (; depth > 0; --depth) {
    ASSERT_EQ(chdir(".."), 0);
    ASSERT_EQ(rmdir(step.c_str()), 0);
  }
  ASSERT_EQ(chdir(start), 0);
  std::free(start);
  rmdir(top);
}

TEST(WorkingFolder, IsEmptyOnceTheFolderIsRemoved) {
  char top[] = "/tmp/dirpick-gone-XXXXXX";
  ASSERT_NE(mkdtemp(top), nullptr);
  char *start = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(top), 0);
  ASSERT_EQ(rmdir(top), 0);
  EXPECT_EQ(host::WorkingFolder(), "");
  ASSERT_EQ(chdir(start), 0);
  std::free(start);
}

TEST(StillAFolder, IsTheFolderOnlyWhileItIsOne) {
  EXPECT_EQ(host::StillAFolder("/tmp"), "/tmp");
  EXPECT_EQ(host::StillAFolder("/dev/null"), "");
  EXPECT_EQ(host::StillAFolder("/nonexistent/x"), "");
  EXPECT_EQ(host::StillAFolder(""), "");
}

} // namespace
