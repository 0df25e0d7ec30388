// DIRPICK_OPTS: its words, split without a shell, and its options taken
// before the command line's.
#include "host/command_line/default_options.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "temp_tree.hpp"

namespace {

using Words = std::vector<std::string>;

// Expected counts only while Error is empty, so the failing rows leave it {}. Name ends up in the
// test's name, which gtest wants unique and free of punctuation.
struct Split {
  const char *Name;
  std::string Text;
  Words Expected;
  std::string Error; // part of the failure; empty: no failure
};

class OptionWords : public testing::TestWithParam<Split> {};

TEST_P(OptionWords, AreSplitAsPlainShellWordsAndNeverExpanded) {
  auto words = host::SplitOptionWords(GetParam().Text);
  if (!GetParam().Error.empty()) {
    ASSERT_FALSE(words);
    EXPECT_NE(words.Error().find(GetParam().Error), std::string::npos)
        << words.Error();
    return;
  }
  ASSERT_TRUE(words) << words.Error();
  EXPECT_EQ(*words, GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, OptionWords,
    testing::Values(
        Split{"Empty", "", {}, ""}, Split{"Blanks", " \t\n ", {}, ""},
        Split{"Two", "--hidden  --no-ignore", {"--hidden", "--no-ignore"}, ""},
        Split{"TabsAndNewlines",
              "\t--hidden\n--follow\t",
              {"--hidden", "--follow"},
              ""},
        Split{"SingleQuotes",
              "--drive 'X=/my folder'",
              {"--drive", "X=/my folder"},
              ""},
        Split{"DoubleQuotes",
              R"(--drive "X=/a \"b\" \\ \$c")",
              {"--drive", R"(X=/a "b" \ \$c)"},
              ""},
        Split{
            "BackslashBlank", R"(--drive X=/a\ b)", {"--drive", "X=/a b"}, ""},
        Split{"QuotesJoinAWord", R"(--dr'iv'"e")", {"--drive"}, ""},
        Split{"EmptyQuotesAreAWord", "''", {""}, ""},
        Split{"NothingExpanded",
              "$HOME ~ * `id` $(id) ;id |id",
              {"$HOME", "~", "*", "`id`", "$(id)", ";id", "|id"},
              ""},
        Split{"OpenSingleQuote", "--drive 'X=/a", {}, "a ' is not closed"},
        Split{"OpenDoubleQuote", "\"--hidden", {}, "a \" is not closed"},
        Split{"BackslashAtTheEnd", "--hidden\\", {}, "a backslash ends"}),
    [](const testing::TestParamInfo<Split> &info) { return info.param.Name; });

// Hidden, NoIgnore and DriveC are compared only while Error is empty; an empty DriveC then means
// that no drive C: is expected.
struct Defaults {
  const char *Name;
  const char *Environment; // DIRPICK_OPTS; null: not set
  Words Args;
  std::string Error; // part of the failure; empty: no failure
  bool Hidden = false;
  bool NoIgnore = false;
  std::string DriveC; // the folder of drive C:, if any
};

// A case that fails with error, and one that does not.
Defaults Refused(const char *name, const char *environment, Words args,
                 std::string error) {
  // The values stand in the order of Defaults' fields, here and in Taken. The last three are
  // fillers, as the test returns after checking the message.
  return {name,  environment, std::move(args), std::move(error), false,
          false, {}};
}
Defaults Taken(const char *name, const char *environment, Words args,
               bool hidden, bool noIgnore, std::string driveC = {}) {
  return {name,   environment, std::move(args),  {},
          hidden, noIgnore,    std::move(driveC)};
}

class DefaultOptions : public testing::TestWithParam<Defaults> {};

TEST_P(DefaultOptions, ComeBeforeTheCommandLine) {
  auto options =
      host::ParseCommandLine(GetParam().Environment, GetParam().Args);
  if (!GetParam().Error.empty()) {
    ASSERT_FALSE(options);
    EXPECT_NE(options.Error().find(GetParam().Error), std::string::npos)
        << options.Error();
    return;
  }
  ASSERT_TRUE(options) << options.Error();
  EXPECT_EQ(options->Hidden, GetParam().Hidden);
  EXPECT_EQ(options->NoIgnore, GetParam().NoIgnore);
  std::string driveC;
  for (const auto &drive : options->Drives)
    if (drive.Letter == 'C') driveC = drive.Folder;
  EXPECT_EQ(driveC, GetParam().DriveC);
}

// Flags from both sources add up: --hidden from one and --no-ignore from the other set both.
// Drives do not: with C=/tmp in the variable and C=/ on the command line, C: is /, but /tmp stays
// when the command line names no drive. Refusals caused by the variable carry its name.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultOptions,
    testing::Values(
        Taken("NotSet", nullptr, {}, false, false),
        Taken("Flags", "--hidden --no-ignore", {}, true, true),
        Taken("AddedToTheCommandLine", "--hidden", {"--no-ignore"}, true, true),
        Taken("CommandLineDrivesReplaceThem", "--drive C=/tmp",
              {"--drive", "C=/"}, false, false, "/"),
        Taken("DrivesKeptWithoutCommandLineDrives", "--drive 'C=/tmp'",
              {"--hidden"}, true, false, "/tmp"),
        Taken("ProgramSwitch", "/q+", {}, false, false),
        Refused("UnknownOption", "--hiden", {}, "DIRPICK_OPTS: unknown option"),
        Refused("BadValue", "--rows 30", {}, "DIRPICK_OPTS: --rows: '30'"),
        Refused("OpenQuote", "'--hidden", {}, "DIRPICK_OPTS: a ' is not"),
        Refused("AFolder", "/", {}, "DIRPICK_OPTS: '/' is a folder"),
        Refused("AWord", "hello", {}, "DIRPICK_OPTS: hello: no such folder"),
        Refused("Init", "--init bash", {}, "DIRPICK_OPTS: --help, -h"),
        Refused("Recent", "--recent", {}, "DIRPICK_OPTS: --help, -h"),
        Refused("ShortHelp", "-h", {}, "DIRPICK_OPTS: --help, -h"),
        // The command line's own faults are its own, not the variable's.
        Refused("CommandLineFault", "--hidden", {"--hiden"},
                "unknown option --hiden"),
        // Text that starts no picker takes no defaults, so a bad
        // DIRPICK_OPTS leaves --help and --init working.
        Taken("HelpDespiteABadVariable", "--hiden", {"--help"}, false, false),
        Taken("InitDespiteABadVariable", "'", {"--init", "bash"}, false,
              false)),
    [](const testing::TestParamInfo<Defaults> &info) {
      return info.param.Name;
    });

// The CommandLineFault row looks for a part of the message, so it would also pass on
// "DIRPICK_OPTS: unknown option --hiden". Here the variable's name must be absent.
TEST(DefaultOptions, CommandLineFaultIsNotNamedAsTheVariables) {
  auto options = host::ParseCommandLine("--hidden", {"--hiden"});
  ASSERT_FALSE(options);
  EXPECT_EQ(options.Error().find("DIRPICK_OPTS"), std::string::npos);
}

} // namespace

namespace {

// -h: a screen's summary of options --help names too, and where the
// manual is.
TEST(ShortHelp, FitsAScreenOf80By24AndPointsToTheRest) {
  const std::string text = host::ShortHelpText();
  int lines = 0;
  // Walks the text line by line: at is a line's first byte, end its newline. For "ab\ncd\n" at
  // goes 0, 3, 6 and stops at the size, with lines at 2.
  for (std::size_t at = 0, end; at < text.size(); at = end + 1, ++lines) {
    end = text.find('\n', at);
    // This must end the test, not just fail it: without a newline end + 1 wraps to 0 and the loop
    // would start over for ever.
    ASSERT_NE(end, std::string::npos) << "the last line has no newline";
    EXPECT_LE(end - at, 80u) << text.substr(at, end - at);
  }
  EXPECT_LE(lines, 23); // and the shell's prompt after it
  EXPECT_NE(text.find("Usage: dirpick"), std::string::npos);
  EXPECT_NE(text.find("man dirpick"), std::string::npos);
  EXPECT_NE(text.find("dirpick --help"), std::string::npos);
  const std::string full = host::HelpText();
  int options = 0;
  // Finds lines that begin with two blanks and a long option. The match is on the newline before,
  // so the name starts 3 further on: in "\n  --hidden " end is 11 and the length 11 - 0 - 3 = 8.
  // Going on from end lets a newline right after the name begin the next match.
  for (std::size_t at = 0; (at = text.find("\n  --", at)) != std::string::npos;
       ++options) {
    const std::size_t end = text.find_first_of(" \n", at + 3);
    const std::string option = text.substr(at + 3, end - at - 3);
    EXPECT_NE(full.find(option), std::string::npos) << option;
    at = end;
  }
  // A change to the number of options in the summary must change this too; it also keeps the loop
  // from passing by finding none.
  EXPECT_EQ(options, 10);
}

// Each switch sets its own flag and leaves the other clear, so a caller can tell which text is
// wanted.
TEST(ShortHelp, IsWhatDashHAsksFor) {
  auto shortHelp = host::ParseOptions({"-h"});
  auto fullHelp = host::ParseOptions({"--help"});
  ASSERT_TRUE(shortHelp && fullHelp);
  EXPECT_TRUE(shortHelp->ShortHelp && !shortHelp->Help);
  EXPECT_TRUE(fullHelp->Help && !fullHelp->ShortHelp);
}

} // namespace
