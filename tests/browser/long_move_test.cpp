// A move straight to a node (MoveKeyWord) leaves the screen, cell for
// cell, and the browser's state as the Downs or Ups to the same node do:
// every pair of a table of places (page edges, the head, the last node,
// either side of a page change, far apart), on trees whose names run over
// the frame, whose LineNo wraps round and whose view is at its widest, on
// 25, 43 and 50 rows, 40 columns and a monochrome adapter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "machine/emulated/formats/fixture.hpp"
#include "machine/emulated/pc/keys.hpp"
#include "machine/emulated/pc/pc.hpp"
#include "machine/machine.hpp"
#include "view/program_view.hpp"

namespace {

// A name of its own for each i, of length characters (or as few more as
// it takes to be its own), 8.3 ones among them.
std::string NameFor(unsigned i, unsigned length) {
  static const char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string base;
  unsigned n = i;
  do {
    base += Letters[n % 26];
    n /= 26;
  } while (n > 0);
  if (length == 9) length = 8; // no 8.3 name has 9 characters
  if (length <= 8)
    return base + std::string(
                      length - std::min<std::size_t>(length, base.size()), 'X');
  base += std::string(8 - base.size(), 'X');
  return base + "." + std::string(length - 9, 'E');
}

// The root and 70 folders below it, most with 12-character names: a narrow
// view whose names run over the frame and the shadow.
std::string Flat() {
  std::string text;
  for (unsigned i = 0; i < 70; ++i)
    text += "dir C:\\" + NameFor(i, i % 5 == 3 ? 3 : 12 - i % 3) + "\n";
  return text;
}

// 300 folders (LineNo wraps round), a few levels deep, names of
// every length, from a fixed seed.
std::string Mixed() {
  std::string text;
  std::vector<std::string> parents{"C:"};
  uint32_t seed = 12345;
  auto random = [&](uint32_t below) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % below;
  };
  for (unsigned i = 0; i < 300; ++i) {
    std::string parent = parents[random(
        static_cast<uint32_t>(std::min<std::size_t>(parents.size(), 40)))];
    if (parent.size() > 40) parent = "C:"; // paths within DOS's limit
    std::string path = parent + "\\" + NameFor(i, 1 + random(12));
    text += "dir " + path + "\n";
    parents.insert(parents.begin(), path);
  }
  return text;
}

// A chain 18 levels deep with siblings on its way: the view at its widest,
// the rows' texts kept inside it.
std::string Deep() {
  std::string text, path = "C:";
  for (unsigned i = 0; i < 18; ++i) {
    path += "\\" + NameFor(i, 1);
    text += "dir " + path + "\n";
    text += "dir " + path + "\\" + NameFor(100 + i, 12) + "\n";
  }
  return text;
}

struct Machine {
  const char *Name;
  emu::Adapter Kind;
  uint8_t Mode;
  bool Font8x8;
};

const Machine Machines[] = {
    {"25 rows", emu::Adapter::Vga, 3, false},
    {"43 rows", emu::Adapter::Ega, 3, true},
    {"50 rows", emu::Adapter::Vga, 3, true},
    {"40 columns", emu::Adapter::Cga, 1, false},
    {"monochrome", emu::Adapter::Mda, 7, false},
};

struct Seen {
  std::vector<uint16_t> Cells;
  int Column, Row;
  NodeRef Node;
  uint32_t Place;
  bool operator==(const Seen &) const = default;
};

// What a step gives the program at one wait: a key, or a move to the
// node at a place.
struct Step {
  uint16_t Word;
  int MoveTo = -1;
};

NodeRef NodeAt(uint32_t place) {
  NodeRef n = ListHead();
  for (; place > 0 && n != NoNode; --place)
    n = Next(n);
  return n;
}

// Runs the program on the tree, gives it the steps, one at each wait, and
// keeps what is seen at the waits after the last keep steps.
std::vector<Seen> RunSteps(const Machine &m, const std::string &fixture,
                           const std::vector<Step> &steps, std::size_t keep) {
  emu::Pc::Config config;
  config.Kind = m.Kind;
  config.Mode = m.Mode;
  config.Font8x8 = m.Font8x8;
  config.RecordVideo = false;
  emu::Pc pc(config);
  emu::LoadFixture(pc, fixture, "moves.fix");
  pc.Install();
  std::vector<Seen> seen;
  std::size_t next = 0;
  pc.HurryVideo(true); // the same cells, written without waiting
  pc.SetIdleHook([&](emu::Pc &p) {
    if (next + keep > steps.size()) {
      Seen now{
          {}, p.CursorColumn(), p.CursorRow(), SelectedNode(), SelectedPlace()};
      for (int y = 0; y < p.Rows(); ++y)
        for (int x = 0; x < p.Columns(); ++x)
          now.Cells.push_back(p.Cell(x, y));
      seen.push_back(now);
    }
    if (next == steps.size()) throw emu::ProgramStopped{};
    const Step &step = steps[next++];
    if (step.MoveTo < 0)
      p.PushKey(step.Word);
    else
      p.PushMove({NodeAt(static_cast<uint32_t>(step.MoveTo)),
                  static_cast<uint32_t>(step.MoveTo)});
  });
  try {
    RunProgram();
  } catch (const emu::ProgramStopped &) {
  }
  return seen;
}

struct Tree {
  uint32_t Nodes;
  uint8_t Rows; // of a page
};

Tree Measure(const Machine &m, const std::string &fixture) {
  Tree tree{0, 0};
  emu::Pc::Config config;
  config.Kind = m.Kind;
  config.Mode = m.Mode;
  config.Font8x8 = m.Font8x8;
  emu::Pc pc(config);
  emu::LoadFixture(pc, fixture, "moves.fix");
  pc.Install();
  pc.SetIdleHook([&](emu::Pc &) {
    tree.Rows = PageRows();
    for (NodeRef n = ListHead(); n != NoNode; n = Next(n))
      ++tree.Nodes;
    throw emu::ProgramStopped{};
  });
  try {
    RunProgram();
  } catch (const emu::ProgramStopped &) {
  }
  return tree;
}

// The places worth starting and ending at: the head, both edges of the
// first pages, the middle, the last page's edges and the last node.
std::vector<uint32_t> Places(const Tree &t) {
  uint32_t p = t.Rows, last = t.Nodes - 1;
  std::set<uint32_t> places{0,        1,         p - 1,     p,
                            p + 1,    2 * p - 1, 3 * p + 2, last / 2,
                            last - p, last - 1,  last,      last / p * p};
  std::vector<uint32_t> kept;
  for (uint32_t place : places)
    if (place <= last) kept.push_back(place);
  return kept;
}

// From the head to start by Downs, then to target: by the keys, or in one
// move; then a Down, an Up and an Up again, as the keys' page and row
// must stand after either.
std::vector<Step> Steps(uint32_t start, uint32_t target, bool move) {
  std::vector<Step> steps(start, Step{emu::key::Down});
  if (move) {
    steps.push_back({0, static_cast<int>(target)});
  } else {
    uint16_t key = target > start ? emu::key::Down : emu::key::Up;
    uint32_t count = target > start ? target - start : start - target;
    steps.insert(steps.end(), count, Step{key});
  }
  for (uint16_t key : {emu::key::Down, emu::key::Up, emu::key::Up})
    steps.push_back({key});
  return steps;
}

std::string Text(const Seen &s, int columns) {
  std::string t;
  for (std::size_t c = 0; c < s.Cells.size(); ++c) {
    unsigned char ch = s.Cells[c] & 0xFF;
    t += ch >= 0x20 && ch < 0x7F ? static_cast<char>(ch) : '#';
    if (c % static_cast<std::size_t>(columns) ==
        static_cast<std::size_t>(columns - 1))
      t += '\n';
  }
  return t;
}

struct Shape {
  const char *Name;
  std::string (*Make)();
};

const Shape Shapes[] = {{"NamesOverTheFrame", Flat},
                        {"ManyPagesLineNoRound", Mixed},
                        {"ViewAtItsWidest", Deep}};

class LongMove : public testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(LongMove, LeavesTheKeysScreenAndPlace) {
  const Shape &shape = Shapes[std::get<0>(GetParam())];
  const Machine &m = Machines[std::get<1>(GetParam())];
  const std::string fixture = shape.Make();
  Tree tree = Measure(m, fixture);
  ASSERT_GT(tree.Nodes, 2u);
  const std::vector<uint32_t> places = Places(tree);
  const uint32_t p = tree.Rows, last = tree.Nodes - 1;
  const int columns = m.Mode == 1 ? 40 : 80;
  for (uint32_t start : {0u, p - 1, p, last / 2, last})
    for (uint32_t target : places) {
      if (target == start || start > last) continue;
      // The screen after the keys (the move), and after each key that
      // follows.
      std::vector<Seen> keys =
          RunSteps(m, fixture, Steps(start, target, false), 4);
      std::vector<Seen> move =
          RunSteps(m, fixture, Steps(start, target, true), 4);
      ASSERT_EQ(keys.size(), 4u);
      ASSERT_EQ(move.size(), 4u);
      for (std::size_t i = 0; i < 4; ++i) {
        const Seen &want = keys[i], &got = move[i];
        if (got == want) continue;
        ADD_FAILURE() << tree.Nodes << " nodes, pages of " << p << ": from "
                      << start << " to " << target << ", the screen " << i
                      << " after; the keys' (" << want.Place << ", row "
                      << want.Row << ")\n"
                      << Text(want, columns) << "the move's (" << got.Place
                      << ", row " << got.Row << ")\n"
                      << Text(got, columns);
        return;
      }
      EXPECT_EQ(move[0].Place, target);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Trees, LongMove,
    testing::Combine(testing::Range(0, 3), testing::Range(0, 5)),
    [](const testing::TestParamInfo<std::tuple<int, int>> &info) {
      std::string name = std::string(Shapes[std::get<0>(info.param)].Name) +
                         "_" + Machines[std::get<1>(info.param)].Name;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

// A move to no node (the word pushed as a key) or to where the highlight
// is changes nothing on the screen.
TEST(LongMoveKey, AMoveToNowhereOrHereChangesNothing) {
  std::vector<Step> steps(5, Step{emu::key::Down});
  steps.push_back({MoveKeyWord});
  steps.push_back({0, 5});
  std::vector<Seen> seen = RunSteps(Machines[0], Flat(), steps, 3);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1], seen[0]);
  EXPECT_EQ(seen[2], seen[0]);
  EXPECT_EQ(seen[2].Place, 5u);
}

} // namespace
