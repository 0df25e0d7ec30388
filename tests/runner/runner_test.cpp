// dirpick-emu's scenarios, run in-process on the demo fixture, and its
// command line.
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "machine/emulated/formats/fixture.hpp"
#include "runner/key_names.hpp"
#include "runner/options.hpp"
#include "runner/scenario.hpp"

namespace {

// A path of this test process's own under the temporary folder: several
// builds run these tests side by side on one machine.
std::filesystem::path ScratchPath(const std::string &name) {
  return std::filesystem::temp_directory_path() /
         (name + "-" + std::to_string(::getpid()));
}

// Options for a run on the demo fixture with the given keys. ParseKeys throws on an unknown name,
// so a misspelt key stops the test before the run.
runner::ScenarioOptions Demo(const std::string &keys) {
  runner::ScenarioOptions options;
  options.FixturePath = DIRPICK_DEMO_FIXTURE;
  options.Keys = runner::ParseKeys(keys);
  return options;
}

// The drive lines expected after a demo run: C: is in the given directory, D: is still at its root
// and E: is not ready.
const std::vector<std::string> DemoCwds(const std::string &c) {
  return {"C: " + c, "D: D:\\", "E: not ready"};
}

TEST(Scenario, EnterLeavesTheShellInTheChosenDirectory) {
  auto result = runner::RunScenario(Demo("Down Enter"));
  ASSERT_TRUE(result.Ended);
  EXPECT_EQ(result.Screens.size(), 2u) << "one screen before each key";
  EXPECT_EQ(result.Final.Exit, 0);
  EXPECT_EQ(result.Final.Drive, 'C');
  EXPECT_EQ(result.Final.Cwds, DemoCwds("C:\\DOS"));
  EXPECT_TRUE(result.Final.Restored);
  // Both keys were read; a key left over would be listed here.
  EXPECT_TRUE(result.Final.Waiting.empty());
}

TEST(Scenario, TypeaheadIsInTheBufferBeforeTheProgramStarts) {
  auto options = Demo("");
  // Keys stays empty, so the program can end only on what was in the buffer at its start.
  options.Typeahead = runner::ParseKeys("Down Enter");
  auto result = runner::RunScenario(options);
  ASSERT_TRUE(result.Ended);
  EXPECT_EQ(result.Final.Cwds, DemoCwds("C:\\DOS"));
}

TEST(Scenario, RunningOutOfKeysStopsTheProgram) {
  auto result = runner::RunScenario(Demo("Down"));
  EXPECT_FALSE(result.Ended);
  // One screen for the wait that got Down and one for the wait that found no key.
  EXPECT_EQ(result.Screens.size(), 2u);
}

// Every wait's screen, and the whole screen the program left at exit.
TEST(Scenario, WritesEachScreenAsAFile) {
  auto dir = ScratchPath("dirpick-emu-screens");
  // A folder left by an earlier process with the same number could hold a 003.txt and fail the
  // check below.
  std::filesystem::remove_all(dir);
  auto options = Demo("Down Esc");
  options.ScreensDir = dir.string();
  auto result = runner::RunScenario(options);
  ASSERT_EQ(result.Screens.size(), 2u);
  // File numbers start at 001 while Screens counts from 0.
  EXPECT_EQ(emu::ReadScreenFile((dir / "001.txt").string()), result.Screens[0]);
  EXPECT_EQ(emu::ReadScreenFile((dir / "002.txt").string()), result.Screens[1]);
  EXPECT_FALSE(std::filesystem::exists(dir / "003.txt"));
  emu::ScreenFile exit = emu::ReadScreenFile((dir / "exit.txt").string());
  EXPECT_EQ(exit, result.Exit);
  EXPECT_EQ(exit.Mode, 3);
  EXPECT_EQ(exit.Rows, 25);
  EXPECT_EQ(exit.CursorColumn, result.Final.CursorColumn);
  // Removes the first run's exit.txt, which the check after the second run would otherwise find.
  std::filesystem::remove_all(dir);

  options = Demo("Down"); // the keys run out: the program never ends
  options.ScreensDir = dir.string();
  runner::RunScenario(options);
  EXPECT_FALSE(std::filesystem::exists(dir / "exit.txt"));
  std::filesystem::remove_all(dir);
}

TEST(Scenario, TheCallersScreenFileIsPutBackOnAMonochromeAdapter) {
  auto path = ScratchPath("dirpick-caller.txt");
  // A separate machine plays the caller: its screen is written to a file, and the run then starts
  // from that file.
  emu::Pc::Config config;
  config.Kind = emu::Adapter::Mda;
  config.Mode = 7;
  emu::Pc caller(config);
  // Row 3 gets the letters A to Z over and over in attribute 70h, so column 26 shows A again; such
  // a row cannot be mistaken for a blank screen.
  for (int column = 0; column < 80; ++column)
    caller.SetCell(column, 3,
                   static_cast<uint16_t>(0x7000 | ('A' + column % 26)));
  caller.SetCursor(4, 3);
  emu::WriteScreenFile(path.string(), emu::CaptureScreen(caller, 1, 1, 80, 25));

  auto options = Demo("Esc");
  options.Kind = emu::Adapter::Mda;
  options.ScreenPath = path.string();
  auto result = runner::RunScenario(options);
  // Removed before the ASSERT, which leaves the test at once when it fails and would leave the
  // file behind.
  std::filesystem::remove(path);
  ASSERT_TRUE(result.Ended);
  EXPECT_EQ(result.Final.Mode, 7);
  EXPECT_TRUE(result.Final.Restored);
  // The final state counts from 1, so the cursor set at 4,3 comes out as 5,4.
  EXPECT_EQ(result.Final.CursorColumn, 5);
  EXPECT_EQ(result.Final.CursorRow, 4);
  // Esc keeps the directory the program started in.
  EXPECT_EQ(result.Final.Cwds, DemoCwds("C:\\TOOLS"));
}

TEST(Scenario, ABadFixtureIsReportedNotRun) {
  runner::ScenarioOptions options;
  // The fixture comes as text instead of a path, and names C:\A\B with no line for C:\A. The error
  // reaches the caller as an exception, not as a result with Ended false.
  options.FixtureText = "dir C:\\A\\B\n";
  EXPECT_THROW(runner::RunScenario(options), emu::FixtureError);
}

TEST(FinalState, PrintsOneNameValueLineEach) {
  runner::FinalState state;
  state.Exit = 255;
  state.Drive = 'D';
  state.Cwds = {"C: C:\\TOOLS", "D: D:\\", "E: not ready"};
  state.Mode = 0x103;
  state.CursorColumn = 10;
  state.CursorRow = 7;
  state.ShapeStart = 6;
  state.ShapeEnd = 7;
  state.Attr = 0x1E;
  state.Restored = false;
  state.Waiting = {0x011B, 0x0000};
  // Exit code and cursor print in decimal; mode, attribute and key words print in hex without a
  // prefix, so 0x103 becomes 103. Key words are padded to four digits, which makes the zero word
  // 0000.
  EXPECT_EQ(state.Text(), "exit 255\n"
                          "drive D\n"
                          "cwd C: C:\\TOOLS\n"
                          "cwd D: D:\\\n"
                          "cwd E: not ready\n"
                          "mode 103\n"
                          "cursor 10,7\n"
                          "shape 06-07\n"
                          "attr 1E\n"
                          "restored no\n"
                          "waiting 011B 0000\n");
}

runner::ScenarioOptions Parse(std::vector<const char *> args) {
  // Puts the program's name in front, as in a real argument list, so the tests list only what
  // follows it.
  args.insert(args.begin(), "dirpick-emu");
  return runner::ParseArguments(static_cast<int>(args.size()), args.data());
}

TEST(Options, TakeEveryOptionAndTheWordsAfterTheDashes) {
  auto options =
      Parse({"--fixture", "f.fix", "--adapter", "ega", "--mode", "0x1",
             "--font8x8", "--screen", "s.txt", "--keys", "Down Enter",
             "--typeahead", "Esc", "--screens", "out", "--", "/q+", "--keys"});
  EXPECT_EQ(options.FixturePath, "f.fix");
  EXPECT_EQ(options.Kind, emu::Adapter::Ega);
  // The mode was given as 0x1: hex is accepted as well as decimal.
  EXPECT_EQ(options.Mode, 1);
  EXPECT_TRUE(options.Font8x8);
  EXPECT_EQ(options.ScreenPath, "s.txt");
  EXPECT_EQ(options.Keys, (std::vector<uint16_t>{0x5000, 0x1C0D}));
  EXPECT_EQ(options.Typeahead, std::vector<uint16_t>{0x011B});
  EXPECT_EQ(options.ScreensDir, "out");
  // After the two dashes nothing is read as an option, so the second --keys is a plain word and
  // needs no value.
  EXPECT_EQ(options.Words, (std::vector<std::string>{"/q+", "--keys"}));
}

// One faulty command line, without the program's name, and the exact message it must give. From
// the third case on, the lines carry a valid --fixture, so that the fault under test is the one
// reported.
struct BadLine {
  std::vector<const char *> Args;
  std::string Message;
};

class OptionsError : public testing::TestWithParam<BadLine> {};

TEST_P(OptionsError, SaysWhatIsWrong) {
  try {
    Parse(GetParam().Args);
    // Reached only when the line was accepted. An exception of another type is not caught here and
    // fails the test as well.
    FAIL() << "accepted";
  } catch (const runner::UsageError &error) {
    // The whole text is compared, so a reworded message must be changed in the table too. For a
    // bad key, the message is that of ParseKeys with the option's name in front.
    EXPECT_EQ(std::string(error.what()), GetParam().Message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, OptionsError,
    testing::Values(
        BadLine{{}, "--fixture FILE is required"},
        BadLine{{"--fixture"}, "--fixture needs a value"},
        BadLine{{"--fixture", "f", "--colour"}, "unknown option '--colour'"},
        BadLine{{"--fixture", "f", "--adapter", "herc"},
                "--adapter takes mda, cga, ega or vga, not 'herc'"},
        BadLine{{"--fixture", "f", "--mode", "3x"},
                "--mode takes a BIOS video mode (like 3, 7 or 0x13), not "
                "'3x'"},
        BadLine{{"--fixture", "f", "--keys", "Up Sideways"},
                "--keys: unknown key 'Sideways'"}));

} // namespace
