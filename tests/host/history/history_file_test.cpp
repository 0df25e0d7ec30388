// The history file: where it is, changes under the lock by rename, and a
// file that is not what it should be.
#include "host/history/folder_probe.hpp"
#include "host/history/history_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/history/history_text.hpp"
#include "host/history/history_use.hpp"
#include "temp_tree.hpp"

namespace {

namespace fs = std::filesystem;
using host::Done;
using host::HistoryEntry;

// Changes are handed their time as an argument, so a fixed value keeps the stored times
// independent of the clock.
constexpr int64_t Now = 1767062400;

// A null pointer stands for a variable that is not set, which is distinct from an empty one. An
// empty Folder means that no place for the history could be found.
struct Place {
  const char *Name;
  const char *StateHome;
  const char *Home;
  std::string Folder;
};

class HistoryPlace : public testing::TestWithParam<Place> {};

TEST_P(HistoryPlace, IsTheXdgStateFolder) {
  EXPECT_EQ(host::HistoryFolder(GetParam().StateHome, GetParam().Home),
            GetParam().Folder);
}

// An empty or relative state folder is treated as not set: "s" with home "/h" gives
// /h/.local/state/dirpick. When the home is missing or relative too, nothing is left to build on
// and the result is empty.
INSTANTIATE_TEST_SUITE_P(
    Environments, HistoryPlace,
    testing::Values(
        Place{"StateHome", "/s", "/h", "/s/dirpick"},
        Place{"NoStateHome", nullptr, "/h", "/h/.local/state/dirpick"},
        Place{"EmptyStateHome", "", "/h", "/h/.local/state/dirpick"},
        Place{"RelativeStateHome", "s", "/h", "/h/.local/state/dirpick"},
        Place{"NoHome", nullptr, nullptr, ""},
        Place{"RelativeHome", nullptr, "h", ""}),
    [](const testing::TestParamInfo<Place> &info) { return info.param.Name; });

// A file that cannot be opened reads as an empty string, not as an error.
std::string Read(const fs::path &file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces what the file held. The temporary stream is closed at the end of the statement, so the
// text is in the file when this returns.
void Write(const fs::path &file, const std::string &text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Builds the edit that ChangeHistory applies to the entries. The closure holds its own copies of
// the folder and the time, so it stays valid after the arguments are gone.
host::HistoryChange Pick(const std::string &folder, int64_t when = Now) {
  return [=](std::vector<HistoryEntry> &entries) {
    host::AddPick(entries, folder, when);
  };
}

TEST(HistoryFile, FirstPickMakesThePrivateFolderAndTheFile) {
  hosttest::TempTree tree;
  // Neither state nor deep exists yet, so the first change has to make the whole chain of folders.
  const std::string folder = tree.Root() / "state/deep/dirpick";
  ASSERT_TRUE(host::ChangeHistory(folder, Pick("/a"), Now));
  // The same folder a second time raises the count of its one entry to 2 and moves its time on to
  // Now + 1, rather than adding another entry.
  ASSERT_TRUE(host::ChangeHistory(folder, Pick("/a", Now + 1), Now + 1));
  struct stat st {};
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(stat((folder + "/history").c_str(), &st), 0);
  // Checks only that group and others have no rights; the owner's bits are left open.
  EXPECT_EQ(st.st_mode & 0077, 0u);
  auto entries = host::ReadHistory(folder);
  ASSERT_TRUE(entries) << entries.Error();
  ASSERT_EQ(entries->size(), 1u);
  EXPECT_EQ((*entries)[0].Count, 2u);
  EXPECT_EQ((*entries)[0].Last, Now + 1);
  // Only the file and its lock: no temporary file left behind.
  std::vector<std::string> names;
  for (const auto &e : fs::directory_iterator(folder))
    names.push_back(e.path().filename());
  // Directory iteration has no set order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"history", "lock"}));
}

TEST(HistoryFile, NoFileIsAnEmptyHistory) {
  hosttest::TempTree tree;
  auto entries = host::ReadHistory(tree.Root() / "none");
  // A missing file is a success with no entries, unlike the odd files further down, which are
  // errors.
  ASSERT_TRUE(entries) << entries.Error();
  EXPECT_TRUE(entries->empty());
}

// Dirpicks picking at once, each in a process of its own: every pick is
// counted, as the lock keeps one change from overwriting another. Ten
// picks a process keep every one well inside the lock's 10-second wait on a
// loaded machine (each change is written out and renamed).
TEST(HistoryFile, PicksAtOnceAreAllCounted) {
  hosttest::TempTree tree;
  const std::string folder = tree.Root() / "dirpick";
  constexpr int Processes = 8, Picks = 10;
  std::vector<pid_t> children;
  for (int p = 0; p < Processes; ++p) {
    // An expectation that failed in the child would be recorded only in the child's copy of the
    // memory. It therefore reports through stderr and its exit status, which the parent checks.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0; i < Picks; ++i)
        for (const std::string &picked :
             {std::string("/shared"), "/own" + std::to_string(p)})
          if (Done changed = host::ChangeHistory(folder, Pick(picked), Now);
              !changed) {
            std::fprintf(stderr, "%s\n", changed.Error().c_str());
            _exit(1);
          }
      // Returning instead would run the rest of the test, and the tree's destructor, in the child
      // as well. _exit also skips the exit handlers and the buffered output inherited from the
      // parent.
      _exit(0);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  auto entries = host::ReadHistory(folder);
  ASSERT_TRUE(entries) << entries.Error();
  // One entry per process plus the shared one makes 9. Each /own folder must reach 10 and /shared
  // 8 * 10 = 80; a lower count would mean that one process had overwritten another's change.
  ASSERT_EQ(entries->size(), Processes + 1u);
  for (const HistoryEntry &entry : *entries)
    EXPECT_EQ(entry.Count,
              entry.Folder == "/shared" ? Processes * Picks : Picks)
        << entry.Folder;
}

// A change that cannot be written leaves the old file as it was.
TEST(HistoryFile, FailedWriteLeavesTheOldFile) {
  hosttest::TempTree tree;
  hosttest::NoPermissionOverride asUser;
  const std::string folder = tree.Root() / "dirpick";
  ASSERT_TRUE(host::ChangeHistory(folder, Pick("/a"), Now));
  const std::string before = Read(folder + "/history");
  // Without write permission nothing can be created or renamed in the folder, so the new file
  // cannot take the old one's place. Read and execute stay, so the old file can still be reached.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  Done changed = host::ChangeHistory(folder, Pick("/b"), Now);
  // Restored before the checks, so that the tree can be removed afterwards whatever they find.
  fs::permissions(folder, fs::perms::owner_all);
  EXPECT_FALSE(changed);
  EXPECT_NE(changed.Error().find(folder), std::string::npos) << changed.Error();
  EXPECT_EQ(Read(folder + "/history"), before);
}

// Make puts something other than a regular file at the path it is given. The lambdas below capture
// nothing, so they convert to this plain function pointer.
struct OddFile {
  const char *Name;
  void (*Make)(const fs::path &file);
};

class HistoryOddFile : public testing::TestWithParam<OddFile> {};

// Opening a FIFO for reading normally blocks until a writer appears, and none ever does here, so a
// read that waited would hang the test.
TEST_P(HistoryOddFile, IsRefusedWithoutWaiting) {
  hosttest::TempTree tree;
  const fs::path folder = tree.Root() / "dirpick";
  fs::create_directories(folder);
  GetParam().Make(folder / "history");
  auto entries = host::ReadHistory(folder);
  EXPECT_FALSE(entries);
  EXPECT_NE(entries.Error().find("history"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HistoryOddFile,
    testing::Values(
        OddFile{"Fifo", [](const fs::path &f) { mkfifo(f.c_str(), 0600); }},
        OddFile{"Folder", [](const fs::path &f) { fs::create_directory(f); }}),
    [](const testing::TestParamInfo<OddFile> &info) {
      return info.param.Name;
    });

TEST(HistoryFile, HugeFileIsReadOnlyInItsFirstPart) {
  hosttest::TempTree tree;
  const fs::path folder = tree.Root() / "dirpick";
  fs::create_directories(folder);
  std::string text;
  // Grows to more than twice the read limit. Each line has a different folder, so no two can merge
  // into one entry, and each is longer than 200 bytes.
  for (int i = 0; text.size() <= 2 * host::HistoryReadLimit; ++i)
    text += "1\t" + std::to_string(i) + "\t/" + std::string(200, 'x') +
            std::to_string(i) + "\n";
  Write(folder / "history", text);
  auto entries = host::ReadHistory(folder);
  ASSERT_TRUE(entries) << entries.Error();
  EXPECT_GT(entries->size(), 1000u);
  // With more than 200 bytes a line, fewer than HistoryReadLimit / 200 of them fit within the
  // limit, so this fails if the rest of the file was read too.
  EXPECT_LT(entries->size(), host::HistoryReadLimit / 200);
  ASSERT_TRUE(host::ChangeHistory(folder, Pick("/new"), Now));
  // A change writes the file anew with a limited number of entries. A line here is 200 letters
  // plus a few digits and separators, so 300 bytes for each allowed entry is a roomy bound.
  EXPECT_LE(fs::file_size(folder / "history"), 300u * host::HistoryLimit);
}

// A folder that is gone is dropped when --recent sees it, from the file
// too; one that is there stays.
TEST(HistoryUse, RecentFoldersDropsTheFoldersThatAreGone) {
  hosttest::TempTree tree;
  const std::string kept = tree.Dir("kept"), gone = tree.Dir("gone");
  const host::HistorySettings settings{true, tree.Root() / "state"};
  host::RecordPick(settings, kept);
  host::RecordPick(settings, gone);
  // A path with ".." in it must not turn up later, neither in the returned list nor in the file.
  host::RecordPick(settings, "/not/absolute/../either");
  fs::remove(gone);
  std::vector<HistoryEntry> recent = host::RecentFolders(settings);
  ASSERT_EQ(recent.size(), 1u);
  EXPECT_EQ(recent[0].Folder, kept);
  // Read back from disk to show that RecentFolders also stored the removal and did not merely
  // filter its result.
  auto stored = host::ReadHistory(settings.Folder);
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->size(), 1u);
  EXPECT_EQ((*stored)[0].Folder, kept);
}

TEST(HistoryUse, ListingEscapesAFolderOrEndsItInNul) {
  std::vector<HistoryEntry> entries = {{"/a\nb", 3, Now}};
  const std::string lines = host::RecentListing(entries, false);
  EXPECT_EQ(lines.substr(0, 2), "3\t");
  // The seven characters are tab, slash, a, backslash, n, b and the closing newline. Escaping
  // keeps an entry on one line even when its folder's name contains a line break.
  EXPECT_EQ(lines.substr(lines.size() - 7), "\t/a\\nb\n");
  const std::string nul = host::RecentListing(entries, true);
  // With NUL as the end mark the line break stays as it is. The NUL is added as a separate string
  // because a literal converted to a string stops at its first NUL.
  EXPECT_EQ(nul.substr(nul.size() - 6), "\t/a\nb" + std::string(1, '\0'));
}

// A history that cannot be written costs one line on stderr, no more.
TEST(HistoryUse, UnwritableHistoryIsOneLineOnStderr) {
  hosttest::TempTree tree;
  hosttest::NoPermissionOverride asUser;
  const std::string locked = tree.Dir("locked");
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  // The state folder does not exist and would have to be made inside the locked one, so recording
  // the pick is bound to fail.
  const host::HistorySettings settings{true, locked + "/state"};
  testing::internal::CaptureStderr();
  host::RecordPick(settings, locked);
  const std::string said = testing::internal::GetCapturedStderr();
  fs::permissions(locked, fs::perms::owner_all);
  // Searching backwards from position 0 can match only at the very start, so this is a test for a
  // prefix.
  EXPECT_EQ(said.rfind("dirpick: history ignored: ", 0), 0u) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

struct Setting {
  const char *Name;
  const char *Value; // of DIRPICK_HISTORY; null: not set
  bool NoHistoryOption;
  bool On;
};

class HistorySetting : public testing::TestWithParam<Setting> {};

TEST_P(HistorySetting, IsOnUnlessTurnedOff) {
  const char *saved = std::getenv("DIRPICK_HISTORY");
  // Copied at once, because the pointer from getenv may no longer be valid after the setenv or
  // unsetenv below.
  const std::string savedValue = saved ? saved : "";
  if (GetParam().Value)
    setenv("DIRPICK_HISTORY", GetParam().Value, 1);
  else
    unsetenv("DIRPICK_HISTORY");
  setenv("XDG_STATE_HOME", "/state", 1);
  host::HistorySettings settings =
      host::HistoryFromEnvironment(GetParam().NoHistoryOption);
  EXPECT_EQ(settings.On, GetParam().On);
  if (settings.On) {
    EXPECT_EQ(settings.Folder, "/state/dirpick");
  }
  // Puts back what was there before, keeping apart a variable that was empty and one that was not
  // set.
  if (saved)
    setenv("DIRPICK_HISTORY", savedValue.c_str(), 1);
  else
    unsetenv("DIRPICK_HISTORY");
}

// Only the off words turn the history off, in capitals as well; an empty value leaves it on. The
// option turns it off without the variable.
INSTANTIATE_TEST_SUITE_P(
    Settings, HistorySetting,
    testing::Values(Setting{"Unset", nullptr, false, true},
                    Setting{"Off", "off", false, false},
                    Setting{"OffInCapitals", "OFF", false, false},
                    Setting{"Zero", "0", false, false},
                    Setting{"No", "no", false, false},
                    Setting{"False", "false", false, false},
                    Setting{"On", "on", false, true},
                    Setting{"Empty", "", false, true},
                    Setting{"NoHistoryOption", nullptr, true, false}),
    [](const testing::TestParamInfo<Setting> &info) {
      return info.param.Name;
    });

} // namespace

namespace {

// The search line's preference: folders picked before count, the more
// picks and the later the more; others are 0.
TEST(HistoryUse, PreferenceCountsPickedFoldersOnly) {
  hosttest::TempTree tree;
  const host::HistorySettings settings{true, tree.Root() / "state"};
  const std::string once = tree.Dir("once"), often = tree.Dir("often");
  host::RecordPick(settings, once);
  for (int i = 0; i < 3; ++i)
    host::RecordPick(settings, often);
  // Asked for after the picks, so that they are in the history it is built from.
  host::FolderPreference preference = host::PickedFolderPreference(settings);
  EXPECT_GE(preference(once), 1u);
  EXPECT_GT(preference(often), preference(once));
  EXPECT_EQ(preference(tree.Dir("never")), 0u);
  // Folders are matched by their exact text, so the same folder with a trailing slash counts as
  // never picked.
  EXPECT_EQ(preference(once + "/"), 0u);
  // With the history off there is still a function to call, and it gives 0 even for a folder
  // picked before.
  host::FolderPreference off = host::PickedFolderPreference({false, {}});
  EXPECT_EQ(off(often), 0u);
}

} // namespace

namespace {

TEST(FolderProbe, NamesTheFoldersThatAreGone) {
  hosttest::TempTree tree;
  tree.File("a file");
  const std::vector<std::string> folders = {
      tree.Dir("here"), tree.Root() / "a file", tree.Root() / "missing",
      tree.Root() / "missing/below", "/"};
  // Answers stand in the order of the folders asked about. A plain file counts as gone, as does a
  // path whose parent is missing.
  EXPECT_EQ(host::GoneFolders(folders, std::chrono::seconds(30)),
            (std::vector<bool>{false, true, true, true, false}));
  EXPECT_TRUE(host::GoneFolders({}, std::chrono::seconds(30)).empty());
}

} // namespace

namespace {

// A dirpick killed in the middle of a change leaves the old file, and its
// lock goes with it: the next change gets it.
TEST(HistoryFile, DirpickKilledInAChangeLeavesTheOldFileAndTheLock) {
  hosttest::TempTree tree;
  const std::string folder = tree.Root() / "dirpick";
  ASSERT_TRUE(host::ChangeHistory(folder, Pick("/a"), Now));
  const std::string before = Read(folder + "/history");
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    (void)host::ChangeHistory(
        folder,
        [](std::vector<HistoryEntry> &entries) {
          // Emptied first, so that a change that reached the file in spite of the kill would show
          // up as a difference from the old text.
          entries.clear();
          // SIGKILL cannot be caught, so no cleanup code runs and the lock is released only by the
          // process ending.
          raise(SIGKILL);
        },
        Now);
    // Reached only if the signal did not end the child; the parent would then see a normal exit
    // and fail on WIFSIGNALED.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(Read(folder + "/history"), before);
  // (A lock still held would make this fail after its 10 seconds.)
  ASSERT_TRUE(host::ChangeHistory(folder, Pick("/b"), Now));
  auto entries = host::ReadHistory(folder);
  ASSERT_TRUE(entries);
  // Two entries mean that /a outlived the killed change and /b was added to it.
  EXPECT_EQ(entries->size(), 2u);
}

} // namespace
