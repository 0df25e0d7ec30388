/*
 * Checks how ParseOptions turns command-line words into a start folder, words for the program and
 * a screen size, or refuses them with a message. Each test gets a new tree with folders, a file, a
 * link, a FIFO and a socket, and makes it the process's current directory until TearDown, so
 * relative words resolve there. Refusals are matched by a part of the message.
 */
#include "host/command_line/options.hpp"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <gtest/gtest.h>

#include "temp_tree.hpp"

namespace fs = std::filesystem;

namespace {

// Runs in a tree of its own, so words can name folders relative to it.
class HostOptionsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Kept for TearDown, which runs before the tree member is destroyed, so the process has left
    // the tree by then.
    before_ = fs::current_path();
    fs::current_path(tree.Root());
    tree.Dir("src/app");
    tree.Dir("-dash");
    tree.Dir("Résumé");
    tree.File("notes.txt");
    tree.Link("to-app", "src/app");
    mkfifo((tree.Root() / "fifo").c_str(), 0600);
    int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string path = (tree.Root() / "socket").string();
    // Copies at most one byte less than the field holds; the last stays 0 from address{}, so the
    // path is terminated. The tree's root must be short enough for the whole path to fit.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    // Binding makes the socket's entry in the tree, and closing the descriptor leaves it there for
    // the tests.
    bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof address);
    close(sock);
  }
  void TearDown() override { fs::current_path(before_); }

  hosttest::TempTree tree;
  fs::path before_;
};

// The start folder comes out as a full path without a trailing slash, with .. and links resolved:
// ./src/../Résumé becomes the root plus /Résumé. It is taken out of the words, and the rest keep
// their order.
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
      // A switch that names no folder goes to the program, which ignores
      // it; a folder shaped as one is the start folder.
      {{"/x", "/s-"}, "", {"/x", "/s-"}},
      {{"/tmp"}, "/tmp", {}},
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

// A dash word is refused after a folder too. Both spellings of --screen are held to the limits:
// 300 columns are above 255, and 80x24 is a row short.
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
      // DIR must be a folder: refused before anything else happens.
      {{"missing"}, "missing: no such folder"},
      {{"src/missing/deeper"}, "src/missing/deeper: no such folder"},
      {{"notes.txt"}, "notes.txt: a file, not a folder"},
      {{"notes.txt/x"}, "notes.txt/x: Not a directory"},
      {{"fifo"}, "fifo: a FIFO, not a folder"},
      {{"socket"}, "socket: a socket, not a folder"},
      {{"/dev/null"}, "/dev/null: a device, not a folder"},
      {{"--screen", "300x100"}, "'300x100' is not COLUMNSxROWS with 80 to 255"},
      {{"--screen=80x24"}, "'80x24' is not COLUMNSxROWS"},
      {{"--screen"}, "--screen needs a value"},
  };
  for (const auto &c : cases) {
    host::Outcome<host::Options> options = host::ParseOptions(c.args);
    EXPECT_FALSE(options) << c.error;
    EXPECT_NE(options.Error().find(c.error), std::string::npos)
        << options.Error();
  }
}

TEST_F(HostOptionsTest, ScreenTakesColumnsByRows) {
  for (const auto &args : {std::vector<std::string>{"--screen", "132x60"},
                           std::vector<std::string>{"--screen=132X60"}}) {
    host::Outcome<host::Options> options = host::ParseOptions(args);
    ASSERT_TRUE(options) << options.Error();
    ASSERT_TRUE(options->Screen);
    EXPECT_EQ(options->Screen->Columns, 132);
    EXPECT_EQ(options->Screen->Rows, 60);
    // The size after a blank is used up by --screen and not passed on to the program.
    EXPECT_TRUE(options->Words.empty());
  }
  host::Outcome<host::Options> none = host::ParseOptions({});
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->Screen) << "the terminal's size, chosen at start";
}

} // namespace
