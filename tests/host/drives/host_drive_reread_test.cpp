// A host drive read again and again (F10 and the same letter): each read
// starts from empty node memory, so it takes what the first read took, and
// a tree that fills node memory to its last record still opens after
// twenty reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/drives/host_drive.hpp"
#include "machine/emulated/pc/keys.hpp"
#include "machine/emulated/pc/pc.hpp"
#include "machine/machine.hpp"
#include "temp_tree.hpp"

namespace {

constexpr int Reads = 20;
constexpr uint16_t KeyC = 0x2E63; // c, as the BIOS gives it

struct Reads20 {
  std::vector<std::size_t> Taken; // node records at each wait in the tree
  bool Ended = false;
  uint8_t ExitCode = 0;
  std::string Cwd;
};

// F10 C twenty times, then Down Enter; node memory holds limit records.
Reads20 ReadAgainAndAgain(const std::string &folder, std::size_t limit) {
  emu::Pc::Config config;
  config.NodeLimit = limit;
  emu::Pc pc(config);
  pc.AddDrive('C', std::make_unique<host::HostDrive>(
                       folder, host::HostDriveSettings{}));
  pc.SetCurrentDrive('C');
  pc.Install();
  std::vector<uint16_t> keys;
  for (int read = 0; read < Reads; ++read) {
    keys.push_back(emu::key::F10);
    keys.push_back(KeyC);
  }
  keys.push_back(emu::key::Down);
  keys.push_back(emu::key::Enter);
  Reads20 run;
  std::size_t next = 0;
  pc.SetIdleHook([&](emu::Pc &p) {
    if (next % 2 == 0) run.Taken.push_back(p.NodesTaken());
    if (next == keys.size()) throw emu::ProgramStopped{};
    p.PushKey(keys[next++]);
  });
  try {
    RunProgram();
  } catch (const emu::ProgramEnded &end) {
    run.Ended = true;
    run.ExitCode = end.Code;
  } catch (const emu::ProgramStopped &) {
  }
  run.Cwd = pc.CurrentDir('C');
  return run;
}

TEST(HostDriveRereads, EachReadTakesWhatTheFirstTookAndAFullTreeStillOpens) {
  hosttest::TempTree tree;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j) {
      std::string path = "d"; // appends: g++ 12 at -O3 misreads the joins
      path += std::to_string(100 + i);
      path += "/s";
      path += std::to_string(j);
      tree.Dir(path);
    }
  Reads20 roomy = ReadAgainAndAgain(tree.Root().string(), 1u << 20);
  ASSERT_TRUE(roomy.Ended);
  ASSERT_EQ(roomy.Taken.size(), Reads + 1u);
  const std::size_t first = roomy.Taken.front();
  EXPECT_EQ(first, 1u + 5u * 5u); // the root, 5 folders, 4 in each
  for (std::size_t read = 0; read < roomy.Taken.size(); ++read)
    EXPECT_EQ(roomy.Taken[read], first) << "read " << read + 1;

  Reads20 full = ReadAgainAndAgain(tree.Root().string(), first);
  EXPECT_TRUE(full.Ended); // no notice waited for a key
  EXPECT_EQ(full.ExitCode, 0);
  EXPECT_EQ(full.Cwd, roomy.Cwd);
  EXPECT_NE(full.Cwd, "C:\\");
}

} // namespace
