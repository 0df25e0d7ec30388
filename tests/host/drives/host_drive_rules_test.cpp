// What a host drive reads and what it only lists: ignore rules, links with
// and without --follow, folders too deep for a DOS path.
#include <git2.h>

#include <chrono>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "host/drives/host_drive.hpp"
#include "host/drives/host_drive_ignore.hpp"
#include "temp_tree.hpp"

namespace fs = std::filesystem;

namespace {

using emu::DosEntry;
using emu::DosPath;
using host::HostDrive;

// Every folder the program's walk would find, as "A\B" paths, each with
// the number of folders listed inside it.
void Walk(HostDrive &drive, DosPath &at, std::map<std::string, int> &out) {
  // Each level of the recursion has its own entries, while at and out are shared by the whole
  // walk. A failed ASSERT_EQ returns only from the Walk it is in, so the caller still pops its
  // name and goes on with the next folder.
  std::vector<DosEntry> entries;
  ASSERT_EQ(drive.List(at, entries), 0);
  std::string name;
  for (const std::string &c : at) {
    if (!name.empty()) name.push_back('\\');
    name.append(c);
  }
  // The drive's root is stored under the empty name. A count of 0 means empty or not read alike,
  // so the tests put a folder inside whatever they want to tell apart.
  out[name] = static_cast<int>(entries.size());
  for (const DosEntry &e : entries) {
    at.push_back(e.Name);
    Walk(drive, at, out);
    at.pop_back();
  }
}

// The tests look names up with operator[], which gives 0 for a name that was never listed; where
// being listed matters they ask count() first.
std::map<std::string, int> WholeTree(HostDrive &drive) {
  std::map<std::string, int> out;
  DosPath at;
  Walk(drive, at, out);
  return out;
}

// An ofstream makes no folders, so the parents come first. The stream is a temporary and is closed
// at the end of its statement, so the text is on disk before a drive reads it.
void Write(const fs::path &file, const std::string &text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// The 0 asks for a repository with a work tree, its .git inside folder. The init and shutdown
// calls are counted by libgit2 and have to stay paired.
void InitRepository(const fs::path &folder) {
  git_libgit2_init();
  git_repository *repo = nullptr;
  ASSERT_EQ(git_repository_init(&repo, folder.c_str(), 0), 0);
  git_repository_free(repo);
  git_libgit2_shutdown();
}

// The global excludes file of git is looked for in this test's own home.
class GlobalConfig {
public:
  // Search paths are state of the whole process, not of one repository. The init here keeps the
  // library up for as long as the object lives. Both levels point at home, so the settings of
  // whoever runs the tests cannot change a result.
  explicit GlobalConfig(const fs::path &home) {
    git_libgit2_init();
    git_libgit2_opts(GIT_OPT_SET_SEARCH_PATH, GIT_CONFIG_LEVEL_GLOBAL,
                     home.c_str());
    git_libgit2_opts(GIT_OPT_SET_SEARCH_PATH, GIT_CONFIG_LEVEL_XDG,
                     home.c_str());
  }
  // A null path puts the default search path back. That has to come before the shutdown, while the
  // library is still up.
  ~GlobalConfig() {
    git_libgit2_opts(GIT_OPT_SET_SEARCH_PATH, GIT_CONFIG_LEVEL_GLOBAL, nullptr);
    git_libgit2_opts(GIT_OPT_SET_SEARCH_PATH, GIT_CONFIG_LEVEL_XDG, nullptr);
    git_libgit2_shutdown();
  }
};

// Paths in Files start at the temporary root, hence "src/.gitignore"; those in Read and NotRead
// start at src, hence "lib/gen".
struct IgnoreCase {
  const char *Name;
  bool Repository; // src is a git work tree
  std::vector<std::pair<std::string, std::string>> Files; // path, text
  std::vector<std::string> Read;    // folders whose inside is shown
  std::vector<std::string> NotRead; // listed, nothing inside shown
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the bytes of the
// struct.
void PrintTo(const IgnoreCase &c, std::ostream *os) {
  *os << c.Name;
}

class IgnoreRulesTest : public ::testing::TestWithParam<IgnoreCase> {};

TEST_P(IgnoreRulesTest, IgnoredFoldersAreListedButNotRead) {
  const IgnoreCase &c = GetParam();
  hosttest::TempTree tree;
  fs::path src = tree.Dir("src");
  // The repository comes before the files, since info_exclude writes its rules into the .git
  // folder made here.
  if (c.Repository) InitRepository(src);
  for (const std::string &dir : c.Read)
    tree.Dir("src/" + dir + "/inside");
  for (const std::string &dir : c.NotRead)
    tree.Dir("src/" + dir + "/inside");
  fs::path home = tree.Dir("home");
  for (const auto &[path, text] : c.Files)
    Write(tree.Root() / path, text);
  // Has to be in place before the first drive is made and outlive both runs below. No case writes
  // anything into home, so only the rules under src count.
  GlobalConfig config(home);
  for (bool ignore : {true, false}) {
    HostDrive::Settings settings;
    settings.Ignore = ignore;
    HostDrive drive(src, settings);
    std::map<std::string, int> shown = WholeTree(drive);
    // Enough only because the folder names in the cases have at most eight plain letters and need
    // no alias: "lib/gen" becomes "LIB\GEN".
    auto dos = [](std::string path) {
      for (char &ch : path)
        ch = ch == '/' ? '\\' : static_cast<char>(std::toupper(ch));
      return path;
    };
    // At least 1, not exactly 1, because a folder may hold other folders of the case too: app in
    // nested_gitignore holds inside, gen and build, which makes 3.
    for (const std::string &dir : c.Read)
      EXPECT_GE(shown[dos(dir)], 1) << c.Name << ": " << dir;
    for (const std::string &dir : c.NotRead) {
      ASSERT_TRUE(shown.count(dos(dir))) << c.Name << ": " << dir;
      // With the rules on nothing may show inside; with them off the same folder must show its
      // content, which proves that the rules and not the tree made it look empty.
      EXPECT_EQ(shown[dos(dir)] > 0, !ignore)
          << c.Name << ": " << dir << (ignore ? "" : " (--no-ignore)");
    }
  }
}

// A pattern without an inner or leading slash matches at any depth below its own file: build/ hits
// app/build, but gen from lib/.gitignore leaves app/gen alone. With such a slash it is bound to
// the file's folder, so /top spares lib/top and lib/deep/ spares other/deep. A later ! line takes
// a folder back. Outside a repository .gitignore has no say, while .ignore still counts.
const IgnoreCase IgnoreCases[] = {
    {"nested_gitignore",
     true,
     {{"src/.gitignore", "build/\n"}, {"src/lib/.gitignore", "gen\n"}},
     {"lib", "app", "app/gen"},
     {"build", "lib/gen", "app/build"}},
    {"negation",
     true,
     {{"src/.gitignore", "out*/\n!outkeep/\n"}},
     {"outkeep", "keep"},
     {"outa", "outb"}},
    {"anchored_pattern",
     true,
     {{"src/.gitignore", "/top\nlib/deep/\n"}},
     {"lib", "lib/top", "other/deep"},
     {"top", "lib/deep"}},
    {"info_exclude",
     true,
     {{"src/.git/info/exclude", "cache\n"}},
     {"code"},
     {"cache", "code/cache"}},
    {"ignore_file_outside_a_repository",
     false,
     {{"src/.ignore", "skip/\n"},
      {"src/sub/.ignore", "deep\n!keepme\n"},
      {"src/.gitignore", "notgit/\n"}},
     {"notgit", "other/deep", "sub/keepme"},
     {"skip", "sub/deep", "sub/x/deep", "other/skip"}},
    {"ignore_file_beside_gitignore",
     true,
     {{"src/.ignore", "fdonly/\n"}, {"src/.gitignore", "gitonly/\n"}},
     {"both"},
     {"fdonly", "gitonly"}},
};

// The case names become part of the test names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, IgnoreRulesTest,
                         ::testing::ValuesIn(IgnoreCases),
                         [](const auto &info) { return info.param.Name; });

TEST(IgnoreRules, GlobalExcludesFileNamedInTheUsersConfig) {
  hosttest::TempTree tree;
  fs::path src = tree.Dir("src");
  InitRepository(src);
  tree.Dir("src/junk/inside");
  tree.Dir("src/code/inside");
  fs::path home = tree.Dir("home");
  Write(home / "excludes", "junk/\n");
  Write(home / ".gitconfig",
        "[core]\n\texcludesfile = " + (home / "excludes").string() + "\n");
  GlobalConfig config(home);
  // No settings are given, so this also shows that ignore rules are obeyed by default.
  HostDrive drive(src);
  std::map<std::string, int> shown = WholeTree(drive);
  EXPECT_EQ(shown["JUNK"], 0);
  EXPECT_EQ(shown["CODE"], 1);
}

TEST(IgnoreRules, TheWayToTheStartFolderIsAlwaysRead) {
  hosttest::TempTree tree;
  fs::path src = tree.Dir("src");
  InitRepository(src);
  Write(src / ".gitignore", "build/\n");
  tree.Dir("src/build/tests/unit/inside");
  tree.Dir("src/build/other/inside");
  HostDrive drive(tree.Root());
  DosPath start;
  // Nothing but this call tells the drive of the start folder, so it must come before the walk.
  // Without it BUILD would be listed with nothing inside, as in the cases above.
  ASSERT_TRUE(drive.DosPathOf((src / "build/tests/unit").string(), start));
  EXPECT_EQ(start, (DosPath{"SRC", "BUILD", "TESTS", "UNIT"}));
  std::map<std::string, int> shown = WholeTree(drive);
  EXPECT_EQ(shown["SRC\\BUILD"], 2);
  EXPECT_EQ(shown["SRC\\BUILD\\TESTS"], 1);
  EXPECT_EQ(shown["SRC\\BUILD\\TESTS\\UNIT"], 1); // the start itself
  EXPECT_EQ(shown["SRC\\BUILD\\OTHER"], 0);       // not on the way
}

TEST(IgnoreRules, RulesOfAnIgnoreFileAreAnchoredAtItsFolder) {
  const struct {
    const char *Dir, *Text, *Rules;
  } cases[] = {
      {"", "build/\n!keep\n", "build/\n!keep\n"},
      {"a/b", "build/\n", "a/b/**/build/\n"},
      {"a", "/top\nx/y\n**/z\n", "a/top\na/x/y\na/**/z\n"},
      {"a", "# note\n\n!gen\r\n\\#hash\n", "!a/**/gen\na/**/\\#hash\n"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(host::RulesOfIgnoreFile(c.Dir, c.Text), c.Rules) << c.Text;
}

TEST(Links, FollowReadsEachRealFolderOnce) {
  hosttest::TempTree tree;
  tree.Dir("a/b/inner");
  tree.Dir("c/d");
  tree.Link("a/b/toc", "../../c");
  tree.Link("a/b/up", "..");
  tree.Link("a/b/root", tree.Root().string());
  tree.Link("a/b/above", tree.Root().parent_path().string());
  tree.Link("a/proc", "/proc");
  HostDrive::Settings follow;
  follow.Follow = true;
  HostDrive drive(tree.Root(), follow);
  // The order of the walk decides which path gets the content: A sorts before C, so c is met
  // through A\B\TOC, and its own path then comes up empty.
  std::map<std::string, int> shown = WholeTree(drive);
  EXPECT_EQ(shown["A\\B\\TOC"], 1); // c, reached first through the link
  // Empty on disk, so 0 here does not mean unread: d is one of the six folders counted below.
  EXPECT_EQ(shown["A\\B\\TOC\\D"], 0);
  EXPECT_EQ(shown["C"], 0);        // already read as A\B\TOC
  EXPECT_EQ(shown["A\\B\\UP"], 0); // a: read already
  EXPECT_EQ(shown["A\\B\\ROOT"], 0);
  EXPECT_EQ(shown["A\\B\\ABOVE"], 0); // above the drive's folder
  EXPECT_EQ(shown["A\\PROC"], 0);     // another file system
  // root, a, b, inner, c (as toc), d
  EXPECT_EQ(drive.FoldersRead(), 6u);
}

TEST(Links, TwoLinksPerFolderToTheNextTwentyFiveDeep) {
  hosttest::TempTree tree;
  // The longest path is F0 and 24 links, "C:\F0\A\A...": 3 + 2 + 24 * 2 = 53 characters. One level
  // more would make 55, past the 54 that TooDeep below allows, and the chain would be cut short.
  constexpr int Depth = 25;
  for (int i = 0; i < Depth; ++i) {
    std::string here = "f", next = "../f";
    here += std::to_string(i);
    next += std::to_string(i + 1);
    tree.Dir(here);
    if (i + 1 < Depth)
      for (const char *link : {"/a", "/b"})
        tree.Link(here + link, next);
  }
  for (bool followLinks : {false, true}) {
    HostDrive::Settings settings;
    settings.Follow = followLinks;
    HostDrive drive(tree.Root(), settings);
    std::map<std::string, int> shown = WholeTree(drive);
    // Every real folder read once: by its own path, or by one path of
    // links; never once per path (2^24 of them).
    EXPECT_LE(drive.FoldersRead(), static_cast<uint64_t>(Depth + 1));
    // Both runs list 74 paths: the root, 25 folders under their own names and two links in each of
    // the first 24. Following links adds none, as a folder's links are listed under one path only.
    EXPECT_LE(shown.size(), static_cast<std::size_t>(3 * Depth + 1));
    if (!followLinks) {
      EXPECT_EQ(drive.FoldersRead(), static_cast<uint64_t>(Depth + 1));
      EXPECT_EQ(shown["F0\\A"], 0);
    } else {
      EXPECT_EQ(shown["F0\\A"], 2); // f1 through the first link
      EXPECT_EQ(shown["F0\\B"], 0); // f1 read already
    }
  }
}

TEST(TooDeep, FoldersPastTheBrowsersPathLengthAreLeftOutAndCounted) {
  hosttest::TempTree tree;
  // C:\AAAAAAAA\...: 3 + 9 per level; the fifth level ends at 47.
  std::string five = "aaaaaaaa/bbbbbbbb/cccccccc/dddddddd/eeeeeeee";
  tree.Dir(five + "/fffffff/deeper"); // 47 + 8 = 55: left out
  tree.Dir(five + "/ffffff");         // 47 + 7 = 54: the longest shown
  tree.Dir(five + "/.hidden");        // HIDDEN~1, 56: hidden
  tree.Dir("short/x");
  HostDrive drive(tree.Root());
  std::map<std::string, int> shown = WholeTree(drive);
  EXPECT_EQ(shown["AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE"], 1);
  EXPECT_EQ(
      shown.count("AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFF"),
      1u);
  // fffffff and deeper inside it (every folder left out counts); not
  // .hidden, a dot-folder not shown.
  EXPECT_EQ(drive.TooDeep(), 2u);
  EXPECT_EQ(drive.LeftOutIn(
                {"AAAAAAAA", "BBBBBBBB", "CCCCCCCC", "DDDDDDDD", "EEEEEEEE"}),
            2u);
  EXPECT_EQ(drive.LeftOutIn({"AAAAAAAA"}), 0u);
  for (const auto &[path, count] : shown)
    EXPECT_LE(path.size() + 3, 54u) << path;
  DosPath out;
  EXPECT_FALSE(drive.DosPathOf(
      (tree.Root() / five / "fffffff" / "deeper").string(), out));
}

TEST(TooDeep, DotFoldersLeftOutCountOnlyWhenShown) {
  // Left out at C:\AAAAAAAA\...\EEEEEEEE: fffffff with deeper and a
  // dot-folder inside it, and .hidden (HIDDEN~1) with x inside it.
  hosttest::TempTree tree;
  std::string five = "aaaaaaaa/bbbbbbbb/cccccccc/dddddddd/eeeeeeee";
  tree.Dir(five + "/fffffff/deeper");
  tree.Dir(five + "/fffffff/.dot/inner");
  tree.Dir(five + "/.hidden/x");
  const struct {
    bool Hidden;
    uint64_t LeftOut;
  } cases[] = {
      {false, 2}, // fffffff, deeper
      {true, 6},  // and .dot, inner, .hidden, x
  };
  for (const auto &c : cases) {
    HostDrive::Settings settings;
    settings.Hidden = c.Hidden;
    HostDrive drive(tree.Root().string(), settings);
    WholeTree(drive);
    EXPECT_EQ(drive.TooDeep(), c.LeftOut) << "hidden " << c.Hidden;
    EXPECT_EQ(drive.LeftOutIn(
                  {"AAAAAAAA", "BBBBBBBB", "CCCCCCCC", "DDDDDDDD", "EEEEEEEE"}),
              c.LeftOut)
        << "hidden " << c.Hidden;
  }
}

} // namespace
