/*
 * Builds emulated machines from fixtures, runs the whole program on them with scripted keys, and
 * copies the program's linked node list into plain values that tests can compare. The list is read
 * through the global TreeHead and TreeTail, so it shows whichever tree was built last.
 */
#include "support.hpp"

#include <gtest/gtest.h>

#include "machine/emulated/formats/fixture.hpp"
#include "machine/machine.hpp"
#include "tree/dir_list.hpp"

namespace test {

std::unique_ptr<emu::Pc> MakePc(const std::string &fixture, emu::Adapter kind,
                                uint8_t mode, bool font8x8) {
  emu::Pc::Config config;
  config.Kind = kind;
  config.Mode = mode;
  config.Font8x8 = font8x8;
  auto pc = std::make_unique<emu::Pc>(config);
  emu::LoadFixture(*pc, fixture, "test");
  pc->Install();
  return pc;
}

std::unique_ptr<emu::Pc> MakePc(const std::string &fixture,
                                emu::TextSize text) {
  emu::Pc::Config config;
  config.Text = text;
  auto pc = std::make_unique<emu::Pc>(config);
  emu::LoadFixture(*pc, fixture, "test");
  pc->Install();
  return pc;
}

namespace {
template <uint8_t N> std::string Str(const BoundedString<N> &t) {
  return std::string(t.Text, t.Length());
}
} // namespace

std::vector<NodeInfo> ListNodes() {
  std::vector<NodeInfo> nodes;
  NodeRef previous = NoNode;
  // Each back link is checked on the way, and the last node reached must be TreeTail.
  for (NodeRef n = TreeHead; n != NoNode; n = Next(n)) {
    EXPECT_EQ(Prev(n), previous) << "back link of node " << nodes.size();
    nodes.push_back(
        {Level(n), LineNo(n), Str(ParentPath(n)), Str(Name(n)), Str(Line(n))});
    previous = n;
  }
  EXPECT_EQ(previous, TreeTail);
  return nodes;
}

RunResult RunProgramWith(emu::Pc &pc, const std::vector<uint16_t> &keys,
                         const std::string &commandTail) {
  RunResult result;
  std::size_t next = 0;
  pc.SetCommandTail(commandTail);
  pc.SetIdleHook([&](emu::Pc &machine) {
    ++result.Waits;
    // A wait after the last key stops the program, so a short script cannot hang a test.
    if (next == keys.size()) throw emu::ProgramStopped{};
    machine.PushKey(keys[next++]);
  });
  pc.Install();
  try {
    RunProgram();
  } catch (const emu::ProgramEnded &end) {
    result.Ended = true;
    result.ExitCode = end.Code;
  } catch (const emu::ProgramStopped &) {
  }
  // The hook refers to locals of this function and must not outlive them.
  pc.SetIdleHook(nullptr);
  return result;
}

uint16_t KeyChar(char c) {
  // Going through uint8_t stops sign extension: '\xE1' becomes 0x00E1, not 0xFFE1.
  return static_cast<uint16_t>(static_cast<uint8_t>(c));
}

} // namespace test
