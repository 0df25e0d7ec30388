// Host drives at the limits of the process: few descriptors, no thread to
// spare, a tree changed while the readers read it, a drive dropped while
// they still do. Every folder is read whatever the limit.
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "host/drives/descriptor_budget.hpp"
#include "host/drives/host_drive.hpp"
#include "machine/emulated/pc/pc.hpp"
#include "machine/machine.hpp"
#include "temp_tree.hpp"

namespace fs = std::filesystem;

namespace {

using emu::DosEntry;
using emu::DosPath;
using host::HostDrive;

// Every folder below dir, as the drive lists them.
uint64_t CountBelow(HostDrive &drive, DosPath dir) {
  std::vector<DosEntry> entries;
  if (drive.List(dir, entries) != 0) return 0;
  uint64_t count = entries.size();
  for (const DosEntry &e : entries) {
    dir.push_back(e.Name);
    count += CountBelow(drive, dir);
    dir.pop_back();
  }
  return count;
}

// a folders, each with b, each with c: a + a*b + a*b*c in all.
uint64_t MakeWide(const hosttest::TempTree &tree, const std::string &top, int a,
                  int b, int c) {
  for (int i = 0; i < a; ++i)
    for (int j = 0; j < b; ++j)
      for (int k = 0; k < c; ++k)
        tree.Dir(top + "/a" + std::to_string(i) + "/b" + std::to_string(j) +
                 "/c" + std::to_string(k));
  return static_cast<uint64_t>(a) * (1 + b * (1 + c));
}

HostDrive::Settings WithReaders(int readers) {
  HostDrive::Settings settings;
  settings.Readers = readers;
  return settings;
}

// In a child process: exits 0 when the drive on folder, with readers,
// lists all folders whatever the limits set.
[[noreturn]] void ExitWhole(const std::string &folder, int readers,
                            uint64_t all) {
  HostDrive drive(folder, WithReaders(readers));
  bool whole = CountBelow(drive, {}) == all && drive.NotRead() == 0;
  _exit(whole ? 0 : 1);
}

void Limit(int resource, rlim_t to) {
  struct rlimit r = {to, to};
  setrlimit(resource, &r);
}

TEST(HostDriveLimits, EveryFolderIsReadUnderALowDescriptorLimit) {
  hosttest::TempTree tree;
  const uint64_t all = MakeWide(tree, "wide", 20, 20, 10);
  const std::string folder = (tree.Root() / "wide").string();
  for (rlim_t limit : {12, 16, 32}) {
    EXPECT_EXIT((Limit(RLIMIT_NOFILE, limit), ExitWhole(folder, 8, all)),
                testing::ExitedWithCode(0), "")
        << "ulimit -n " << limit;
  }
}

// In a child process: the root read, then no descriptor left at all.
[[noreturn]] void ExitWhenEveryOpenFails(const std::string &folder,
                                         uint64_t children) {
  HostDrive drive(folder, WithReaders(0));
  std::vector<DosEntry> top;
  if (drive.List({}, top) != 0 || top.size() != children) _exit(2);
  Limit(RLIMIT_NOFILE, 64);
  while (dup(STDERR_FILENO) >= 0) {
  } // every descriptor taken
  auto start = std::chrono::steady_clock::now();
  bool none = CountBelow(drive, {}) == children;
  auto took = std::chrono::steady_clock::now() - start;
  // Each folder not read is counted; only the first waits for a
  // descriptor.
  _exit(none && drive.NotRead() == children && took < std::chrono::seconds(5)
            ? 0
            : 1);
}

TEST(HostDriveLimits,
     FoldersThatCannotBeOpenedAreCountedWithoutWaitingForEach) {
  hosttest::TempTree tree;
  for (int i = 0; i < 20; ++i)
    tree.Dir("wide/a" + std::to_string(i) + "/b");
  const std::string folder = (tree.Root() / "wide").string();
  EXPECT_EXIT(ExitWhenEveryOpenFails(folder, 20), testing::ExitedWithCode(0),
              "");
}

// No new thread for this user; root is never held to the limit, so the
// child becomes nobody first.
void NoNewThreads() {
  if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
  Limit(RLIMIT_NPROC, 0);
}

TEST(HostDriveLimits, AReaderThatCannotStartMeansFewerReaders) {
  hosttest::TempTree tree;
  const uint64_t all = MakeWide(tree, "wide", 10, 10, 3);
  const std::string folder = (tree.Root() / "wide").string();
  EXPECT_EXIT((NoNewThreads(), ExitWhole(folder, 4, all)),
              testing::ExitedWithCode(0), "");
}

// The program's own scan of the drive (through the emulated DOS), up to
// its first wait for a key.
void ScanAsTheProgramDoes(std::unique_ptr<HostDrive> drive) {
  emu::Pc pc(emu::Pc::Config{});
  pc.AddDrive('C', std::move(drive));
  pc.SetCurrentDrive('C');
  pc.Install();
  pc.SetIdleHook([](emu::Pc &) { throw emu::ProgramStopped{}; });
  try {
    RunProgram();
  } catch (const emu::ProgramStopped &) {
  }
}

TEST(HostDriveLimits, ATreeChangedWhileReadKeepsWhatStays) {
  // Folders come and go beside a part that stays, while the program scans
  // the drive and while it is walked; drives are dropped while their
  // readers still read.
  hosttest::TempTree tree;
  const uint64_t kept = MakeWide(tree, "keep", 8, 8, 4);
  std::atomic<bool> done{false};
  std::thread churn([&] {
    for (int round = 0; !done; ++round) {
      std::string top = "churn/r" + std::to_string(round % 3);
      for (int i = 0; i < 20; ++i)
        tree.Dir(top + "/x" + std::to_string(i) + "/y");
      std::error_code ec;
      fs::remove_all(tree.Root() / top, ec);
    }
  });
  for (int run = 0; run < 6; ++run) {
    auto drive =
        std::make_unique<HostDrive>(tree.Root().string(), WithReaders(4));
    if (run % 3 == 0) {
      ScanAsTheProgramDoes(std::move(drive));
      continue;
    }
    std::vector<DosEntry> top;
    ASSERT_EQ(drive->List({}, top), 0);
    if (run % 3 == 1) continue; // dropped with its readers at work
    EXPECT_EQ(CountBelow(*drive, {"KEEP"}), kept);
  }
  done = true;
  churn.join();
}

// In a child process: exits 0 when the drive on folder counts as many
// folders too deep for DOS as expected, and says none was left unread.
[[noreturn]] void ExitWithTooDeep(const std::string &folder,
                                  uint64_t expected) {
  HostDrive drive(folder, WithReaders(8));
  CountBelow(drive, {});
  _exit(drive.TooDeep() == expected && drive.NotRead() == 0 ? 0 : 1);
}

TEST(HostDriveLimits, TooDeepCountsAreWholeUnderALowDescriptorLimit) {
  // A chain 45 folders deep: C:\D01\...\D13 is 54 characters, the 32
  // below are left out, however few descriptors there are to count them.
  hosttest::TempTree tree;
  std::string chain = "chain";
  for (int i = 1; i <= 45; ++i)
    chain += (i < 10 ? "/d0" : "/d") + std::to_string(i);
  tree.Dir(chain);
  const std::string folder = (tree.Root() / "chain").string();
  for (rlim_t limit : {12, 16, 32, 1024}) {
    EXPECT_EXIT((Limit(RLIMIT_NOFILE, limit), ExitWithTooDeep(folder, 32)),
                testing::ExitedWithCode(0), "")
        << "ulimit -n " << limit;
  }
}

// In a child process: exits 0 when the descriptors the readers may hold
// and those kept open fit in what the limit leaves spare (one reader
// whatever the limit: the program's thread reads nothing), and at least
// the eight readers asked for start when it leaves plenty.
[[noreturn]] void ExitWhenReadersFit(const std::string &folder, bool roomy) {
  const int spare = host::SpareDescriptors();
  const host::DescriptorShare share = host::ShareDescriptors(8);
  HostDrive drive(folder, WithReaders(8));
  CountBelow(drive, {});
  int readers = 0;
  for (const auto &task : fs::directory_iterator("/proc/self/task")) {
    std::string name;
    std::ifstream(task.path() / "comm") >> name;
    readers += name == "dirpick-reader";
  }
  const int held = readers * host::DescriptorsPerReader;
  bool fits =
      share.Readers * host::DescriptorsPerReader + share.KeptOpen <= spare &&
      (readers == 1 || held <= spare);
  _exit(fits && (!roomy || readers >= 8) ? 0 : 1);
}

TEST(HostDriveLimits, ReadersAreCutToTheSpareDescriptors) {
  hosttest::TempTree tree;
  MakeWide(tree, "wide", 10, 10, 3);
  const std::string folder = (tree.Root() / "wide").string();
  for (rlim_t limit : {12, 16, 24, 40, 4096}) {
    EXPECT_EXIT((Limit(RLIMIT_NOFILE, limit),
                 ExitWhenReadersFit(folder, limit == 4096)),
                testing::ExitedWithCode(0), "")
        << "ulimit -n " << limit;
  }
}

} // namespace
