// Runs every scenario of scenarios.txt on the emulated PC and compares its
// screens, the screen it leaves at exit and its final state with
// golden/NAME/. With DIRPICK_UPDATE_GOLDEN=1 in the environment the golden
// files are written instead (then read them before committing them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runner/options.hpp"
#include "runner/scenario.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path Here = DIRPICK_SCENARIO_DIR;

// Name becomes both the golden folder and the suffix of the test's name, so it must be unique and
// hold just letters, digits and underscores, as GoogleTest demands.
struct Scenario {
  std::string Name;
  std::vector<std::string> Args;
};

// Splits like a shell does for our simple lines: blanks, and "..." groups.
std::vector<std::string> SplitArgs(const std::string &line) {
  std::vector<std::string> args;
  std::string current;
  // any marks that an argument has begun even if it is still empty: a "" b gives three arguments,
  // while two blanks in a row add none.
  bool quoted = false, any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (c == ' ' && !quoted) {
      if (any) args.push_back(current);
      current.clear();
      any = false;
    } else {
      current += c;
      any = true;
    }
  }
  if (any) args.push_back(current);
  return args;
}

std::vector<Scenario> LoadScenarios() {
  std::vector<Scenario> scenarios;
  std::ifstream in(Here / "scenarios.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    // Just the first colon separates, so the arguments may hold colons of their own.
    auto colon = line.find(':');
    Scenario s{line.substr(0, colon), SplitArgs(line.substr(colon + 1))};
    // The bound i + 1 < size keeps an option in last place, which has no value, from reaching past
    // the end. An absolute value stays as it is, since joining paths with / then drops Here.
    for (std::size_t i = 0; i + 1 < s.Args.size(); ++i)
      if (s.Args[i] == "--fixture" || s.Args[i] == "--screen")
        s.Args[i + 1] = (Here / s.Args[i + 1]).string();
    scenarios.push_back(s);
  }
  return scenarios;
}

std::string ReadFile(const fs::path &path) {
  // A file that cannot be opened reads as an empty text instead of failing here; the comparison
  // with the screen then reports it.
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const fs::path &path, const std::string &text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string ScreenName(std::size_t i) {
  char name[16];
  std::snprintf(name, sizeof name, "%03zu.txt", i + 1);
  return name;
}

class GoldenScenario : public ::testing::TestWithParam<Scenario> {};

TEST_P(GoldenScenario, ShowsItsScreensAndLeavesItsState) {
  const Scenario &s = GetParam();
  std::vector<const char *> argv = {"dirpick-emu"};
  for (const auto &a : s.Args)
    argv.push_back(a.c_str());
  runner::ScenarioOptions options =
      runner::ParseArguments(static_cast<int>(argv.size()), argv.data());
  runner::ScenarioResult result = runner::RunScenario(options);
  // Checked before the golden branch, so a run that stopped for lack of keys does not overwrite
  // golden files.
  ASSERT_TRUE(result.Ended) << "the keys ran out";

  fs::path golden = Here / "golden" / s.Name;
  if (std::getenv("DIRPICK_UPDATE_GOLDEN")) {
    // Clears the folder first: screens left from a longer run would otherwise be counted as
    // expected ones.
    fs::remove_all(golden);
    fs::create_directories(golden);
    for (std::size_t i = 0; i < result.Screens.size(); ++i)
      WriteFile(golden / ScreenName(i), emu::FormatScreen(result.Screens[i]));
    WriteFile(golden / "exit.txt", emu::FormatScreen(result.Exit));
    WriteFile(golden / "final.txt", result.Final.Text());
    return;
  }
  // Counts up to the first gap: with 001, 002 and 004 present it expects two screens.
  std::size_t expectedScreens = 0;
  while (fs::exists(golden / ScreenName(expectedScreens)))
    ++expectedScreens;
  // The bool adds 0 or 1, so a scenario without screens still counts as recorded once final.txt
  // exists.
  ASSERT_GT(expectedScreens + fs::exists(golden / "final.txt"), 0u)
      << "no golden files in " << golden;
  EXPECT_EQ(result.Screens.size(), expectedScreens);
  // Compares the screens both sides have even when the counts differ, so the failure also shows
  // where they part.
  for (std::size_t i = 0; i < result.Screens.size() && i < expectedScreens; ++i)
    EXPECT_EQ(emu::FormatScreen(result.Screens[i]),
              ReadFile(golden / ScreenName(i)))
        << s.Name << "/" << ScreenName(i);
  EXPECT_EQ(emu::FormatScreen(result.Exit), ReadFile(golden / "exit.txt"))
      << s.Name << "/exit.txt";
  EXPECT_EQ(result.Final.Text(), ReadFile(golden / "final.txt"));
}

INSTANTIATE_TEST_SUITE_P(Scenarios, GoldenScenario,
                         ::testing::ValuesIn(LoadScenarios()),
                         [](const auto &info) { return info.param.Name; });

} // namespace
