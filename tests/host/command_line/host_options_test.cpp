#include "host/command_line/options.hpp"

#include <unistd.h>

#include <gtest/gtest.h>

#include "temp_tree.hpp"

namespace fs = std::filesystem;

namespace {

// Runs in a tree of its own, so words can name folders relative to it.
class HostOptionsTest : public ::testing::Test {
protected:
  void SetUp() override {
    before_ = fs::current_path();
    fs::current_path(tree.Root());
    tree.Dir("src/app");
    tree.Dir("-dash");
    tree.Dir("Résumé");
    tree.File("notes.txt");
    tree.Link("to-app", "src/app");
  }
  void TearDown() override { fs::current_path(before_); }

  hosttest::TempTree tree;
  fs::path before_;
};

TEST_F(HostOptionsTest, AFolderWordIsTheStartFolder) {
  const std::string root = tree.Root().string();
  const struct {
    std::vector<std::string> args;
    std::string start;
    std::vector<std::string> words;
  } cases[] = {
      {{}, "", {}},
      {{"src"}, root + "/src", {}},
      {{"src/app/"}, root + "/src/app", {}},
      {{"./src/../Résumé"}, root + "/Résumé", {}},
      {{root + "/src"}, root + "/src", {}},
      {{"to-app"}, root + "/src/app", {}}, // a link: the real folder
      {{"/q+", "src", "/50"}, root + "/src", {"/q+", "/50"}},
      // Words that are no folder go to the program, which ignores them.
      {{"missing", "notes.txt", "/x"}, "", {"missing", "notes.txt", "/x"}},
      // A folder named with a dash, after the end of the options.
      {{"--", "-dash"}, root + "/-dash", {}},
      {{"--", "/Q+", "-dash"}, root + "/-dash", {"/Q+"}},
  };
  for (const auto &c : cases) {
    host::Outcome<host::Options> options = host::ParseOptions(c.args);
    ASSERT_TRUE(options) << options.Error();
    EXPECT_EQ(options->StartFolder, c.start) << c.args.size();
    EXPECT_EQ(options->Words, c.words) << c.start;
  }
}

TEST_F(HostOptionsTest, UnknownOptionsAndTwoFoldersAreRefused) {
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"-v"}, "unknown option -v"},
      {{"-x", "src"}, "unknown option -x"},
      {{"src", "-q+"}, "unknown option -q+"},
      {{"--bogus"}, "unknown option --bogus"},
      {{"src", "Résumé"}, "more than one start folder"},
  };
  for (const auto &c : cases) {
    host::Outcome<host::Options> options = host::ParseOptions(c.args);
    EXPECT_FALSE(options) << c.error;
    EXPECT_NE(options.Error().find(c.error), std::string::npos)
        << options.Error();
  }
}

} // namespace
