// The BIOS keyboard buffer and the idle hook that stands for the user.
#include <cstring>

#include <gtest/gtest.h>

#include "machine/machine.hpp"
#include "machine_support.hpp"

namespace {

// PushKey reports a full buffer by returning false; the fifteen keys before it stay, and
// BiosFlushKeys then empties the same buffer from the program's side.
TEST(KeyBuffer, HoldsFifteenKeysAndDropsTheSixteenth) {
  auto pc = emutest::InstalledPc();
  for (uint16_t i = 1; i <= 15; ++i)
    EXPECT_TRUE(pc->PushKey(0x1E61));
  EXPECT_FALSE(pc->PushKey(0x3062));
  EXPECT_EQ(pc->WaitingKeys().size(), 15u);
  BiosFlushKeys();
  EXPECT_TRUE(pc->WaitingKeys().empty());
}

// Pushing 0x0000 into a buffer with two keys leaves one entry, the zero itself, so the next read
// returns it ahead of anything typed earlier.
TEST(KeyBuffer, CtrlBreakEmptiesTheBufferAndArrivesAsZero) {
  auto pc = emutest::InstalledPc();
  pc->PushKey(0x5000);
  pc->PushKey(0x1C0D);
  EXPECT_TRUE(pc->PushKey(0x0000));
  EXPECT_EQ(pc->WaitingKeys(), std::vector<uint16_t>{0x0000});
  EXPECT_EQ(BiosReadKey(), 0x0000);
}

// The first two reads are served from the buffer and never call the hook. The third finds it empty
// and calls the hook until a key turns up: calls 1 and 2 return without one, call 3 pushes 0x011B,
// hence three waits.
TEST(KeyBuffer, ReadKeyTakesInOrderAndWaitsThroughTheHook) {
  auto pc = emutest::InstalledPc();
  int waits = 0;
  pc->SetIdleHook([&](emu::Pc &machine) {
    ++waits;
    if (waits < 3) // the user is slow: two waits bring nothing
      return;
    machine.PushKey(0x011B);
  });
  pc->PushKey(0x4800);
  pc->PushKey(0x5000);
  EXPECT_EQ(BiosReadKey(), 0x4800);
  EXPECT_EQ(BiosReadKey(), 0x5000);
  EXPECT_EQ(waits, 0);
  EXPECT_EQ(BiosReadKey(), 0x011B);
  EXPECT_EQ(waits, 3);
}

// Unlike BiosReadKey, an empty-handed query returns false after a single hook call.
TEST(KeyBuffer, KeyWaitingAsksTheHookOnceAndLeavesTheKey) {
  auto pc = emutest::InstalledPc();
  int waits = 0;
  pc->SetIdleHook([&](emu::Pc &) { ++waits; });
  EXPECT_FALSE(BiosKeyWaiting());
  EXPECT_FALSE(BiosKeyWaiting());
  EXPECT_EQ(waits, 2);
  pc->SetIdleHook([&](emu::Pc &machine) {
    ++waits;
    machine.PushKey(0x2064);
  });
  EXPECT_TRUE(BiosKeyWaiting());
  EXPECT_TRUE(BiosKeyWaiting()) << "a waiting key asks nobody";
  EXPECT_EQ(waits, 3);
  EXPECT_EQ(pc->WaitingKeys(), std::vector<uint16_t>{0x2064});
}

// With no hook set, a read on an empty buffer throws instead of looping for ever. An exception
// thrown by a hook passes out through the BIOS call to the caller.
TEST(KeyBuffer, NobodyAtTheKeyboardStopsTheProgram) {
  auto pc = emutest::InstalledPc();
  EXPECT_THROW(BiosReadKey(), emu::ProgramStopped);
  pc->SetIdleHook([](emu::Pc &) { throw emu::ProgramStopped{}; });
  EXPECT_THROW(BiosKeyWaiting(), emu::ProgramStopped);
}

TEST(Process, ExitRecordsTheCodeAndEndsTheProgram) {
  auto pc = emutest::InstalledPc();
  pc->SetCommandTail(" /q+ /50");
  char tail[128];
  ASSERT_EQ(DosCommandTail(tail), 8);
  EXPECT_EQ(std::string(tail, 8), " /q+ /50");
  try {
    DosExit(255);
    FAIL() << "DosExit returned";
  } catch (const emu::ProgramEnded &ended) {
    EXPECT_EQ(ended.Code, 255);
  }
  EXPECT_TRUE(pc->Ended());
  EXPECT_EQ(pc->ExitCode(), 255);
}

TEST(NodeMemory, HandsOutZeroedRecordsUpToTheLimit) {
  emu::Pc::Config config;
  config.NodeLimit = 5000; // more than one chunk of records
  emu::Pc pc(config);
  pc.Install();
  std::vector<NodeRef> nodes;
  for (NodeRef node; (node = NodeAlloc(300)) != NoNode;)
    nodes.push_back(node);
  ASSERT_EQ(nodes.size(), 5000u);
  EXPECT_EQ(nodes.front(), 1u);
  EXPECT_EQ(nodes.back(), 5000u);

  uint8_t zero[300] = {}, bytes[300];
  NodeRead(nodes[4500], 0, bytes, 300);
  EXPECT_EQ(std::memcmp(bytes, zero, 300), 0);
  // Bytes 298 and 299 are the last of this 300-byte record. Writing the start of its neighbour
  // must not disturb them.
  NodeWrite(nodes[4500], 298, "xy", 2);
  NodeWrite(nodes[4499], 0, "ab", 2);
  char back[3] = {};
  NodeRead(nodes[4500], 298, back, 2);
  EXPECT_STREQ(back, "xy");
  NodeRead(nodes[4499], 0, back, 2);
  EXPECT_STREQ(back, "ab");
}

} // namespace
