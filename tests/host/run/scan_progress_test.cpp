/*
 * Checks the note shown for a scan, first while folders are read and then once it has ended. The
 * time comes in with each FolderRead, so the tests choose it and need no sleep. ScanEnded turns
 * the running count into a tally of folders left out, or into nothing, and the next FolderRead
 * starts a fresh scan.
 */
#include "host/run/scan_progress.hpp"

#include <gtest/gtest.h>

namespace {

using host::ScanProgress;
using namespace std::chrono_literals;

TEST(ScanProgress, CountsOnlyOnceAScanHasRunHalfASecond) {
  ScanProgress progress;
  auto start = ScanProgress::Clock::time_point{} + 10s;
  // Folders add up over the steps: 1 + 998 + 1 = 1,000 at 500 ms, where the note first shows, then
  // 122,456 more.
  const struct {
    std::chrono::milliseconds At;
    int Folders; // read at that time
    const char *Note;
  } steps[] = {
      {0ms, 1, ""},
      {499ms, 998, ""},
      {500ms, 1, "Reading: 1,000 folders  Ctrl-C cancels"},
      {2000ms, 122456, "Reading: 123,456 folders  Ctrl-C cancels"},
  };
  for (const auto &s : steps) {
    for (int i = 0; i < s.Folders; ++i)
      progress.FolderRead(start + s.At);
    EXPECT_EQ(progress.Note(), s.Note) << s.At.count();
  }
  // The next scan starts counting and waiting again.
  progress.ScanEnded(0);
  EXPECT_EQ(progress.Note(), "");
  progress.FolderRead(start + 60s);
  progress.FolderRead(start + 60s + 100ms);
  EXPECT_EQ(progress.Note(), "");
  // A second after this scan's first folder the count is 3, with none of the 123,456 before.
  progress.FolderRead(start + 61s);
  EXPECT_EQ(progress.Note(), "Reading: 3 folders  Ctrl-C cancels");
}

TEST(ScanProgress, TellsHowManyFoldersWereTooDeepOrNotReadOnceTheTreeShows) {
  // With both numbers set, 5 and 1,234, only the folders not read are told.
  const struct {
    uint64_t TooDeep, NotRead;
    const char *Note;
  } cases[] = {{0, 0, ""},
               {1, 0, "1 folder too deep for DOS left out"},
               {2, 0, "2 folders too deep for DOS left out"},
               {1234567, 0, "1,234,567 folders too deep for DOS left out"},
               {0, 1, "1 folder not read: too many open files"},
               {5, 1234, "1,234 folders not read: too many open files"}};
  for (const auto &c : cases) {
    ScanProgress progress;
    // Two folders a second apart bring up the reading note, so the case of two zeros shows that
    // ScanEnded clears it.
    progress.FolderRead(ScanProgress::Clock::time_point{});
    progress.FolderRead(ScanProgress::Clock::time_point{} + 1s);
    progress.ScanEnded(c.TooDeep, c.NotRead);
    EXPECT_EQ(progress.Note(), c.Note);
  }
}

TEST(Thousands, MarksEveryThirdDigitFromTheRight) {
  const std::pair<uint64_t, const char *> cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {65536, "65,536"},
      {100000, "100,000"},
      {1000000, "1,000,000"},
      {18446744073709551615ull, "18,446,744,073,709,551,615"}};
  for (const auto &[n, text] : cases)
    EXPECT_EQ(host::Thousands(n), text);
}

} // namespace
