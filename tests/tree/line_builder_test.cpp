// The line builder gives, for every list, exactly what the walks give.
#include "tree/line_builder.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "line_walks.hpp"
#include "machine/emulated/pc/pc.hpp"
#include "tree/dir_list.hpp"

namespace {

struct NodeShape {
  uint8_t Level;
  std::string ParentPath, Name;
};

template <uint8_t N> BoundedString<N> Text(const std::string &s) {
  BoundedString<N> t;
  // Appends by length, so the text needs no terminating zero.
  t.Append(s.data(), static_cast<uint16_t>(s.size()));
  return t;
}

// Links the nodes as the scan leaves them.
void MakeList(const std::vector<NodeShape> &shapes) {
  NodeRef prev = NoNode;
  for (const NodeShape &s : shapes) {
    NodeRef n = NewDirNode();
    ASSERT_NE(n, NoNode);
    SetLevel(n, s.Level);
    SetParentPath(n, Text<58>(s.ParentPath));
    SetName(n, Text<12>(s.Name));
    SetPrev(n, prev);
    if (prev == NoNode)
      TreeHead = n;
    else
      SetNext(prev, n);
    prev = n;
  }
  TreeTail = prev;
}

struct Result {
  std::vector<std::pair<int, std::string>> Lines; // LineNo, Line
  int MaxLen, Count;
  bool operator==(const Result &) const = default;
};

// Copies the lines and both totals out of the globals right after the build, because the next
// builder writes into the same nodes.
Result Built(void (*build)()) {
  build();
  Result r{{}, MaxLineLen, NodeCount};
  for (NodeRef n = TreeHead; n != NoNode; n = Next(n)) {
    Text255 line = Line(n);
    r.Lines.emplace_back(LineNo(n), std::string(line.Text, line.Length()));
  }
  return r;
}

std::string RandomName(std::mt19937 &rng,
                       const std::vector<std::string> &pool) {
  // A small pool of names makes far-apart directories share long paths,
  // so cut ParentPaths of different parents come out equal.
  if (rng() % 3) return pool[rng() % pool.size()];
  std::string name;
  for (int i = 1 + rng() % 8; i > 0; --i)
    name += static_cast<char>('A' + rng() % 26);
  if (rng() % 4 == 0) name += ".X" + std::string(rng() % 3, 'Y');
  return name;
}

// A tree as the scan reads it: pre-order, Level by depth, ParentPath the
// parent's full path with a backslash, cut to 58 characters.
void AddTree(std::mt19937 &rng, const std::vector<std::string> &pool,
             std::vector<NodeShape> &out, const std::string &path, int level,
             int &budget, int maxDepth, int width) {
  // The budget is shared by the whole recursion and limits the size of the tree. A node is taken
  // off after its subtree returns, so the total can pass the budget by the ancestors still open at
  // that moment.
  int children = level > maxDepth ? 0 : static_cast<int>(rng() % width);
  std::string parent = path.back() == '\\' ? path : path + "\\";
  for (int i = 0; i < children && budget > 0; ++i, --budget) {
    std::string name = RandomName(rng, pool);
    out.push_back(
        NodeShape{static_cast<uint8_t>(level + 1), parent.substr(0, 58), name});
    // Passes on the uncut path: the 58 characters are taken anew from the full path at each level,
    // as cutting an already cut one would lose the names below it.
    AddTree(rng, pool, out, parent + name, level + 1, budget, maxDepth, width);
  }
}

std::vector<NodeShape> ScanLikeList(std::mt19937 &rng) {
  static const std::vector<std::string> pool = {
      "LONGNAME.EXT", "SOURCES", "A", "DEEPER.DIR", "B", "PROJECTS.OLD"};
  // The head splits the root into ParentPath "C:" and Name "\", so its children have "C:\" as
  // ParentPath and Level 2.
  std::vector<NodeShape> shapes{{1, "C:", "\\"}};
  int budget = 1 + static_cast<int>(rng() % 400);
  int maxDepth = 2 + static_cast<int>(rng() % 14);
  // width is 2 to 7, and a directory gets from 0 to width - 1 children, so chains as well as bushy
  // trees come up.
  int width = 2 + static_cast<int>(rng() % 6);
  AddTree(rng, pool, shapes, "C:\\", 1, budget, maxDepth, width);
  return shapes;
}

// Any list at all: levels, paths and names with no relation between them.
std::vector<NodeShape> ArbitraryList(std::mt19937 &rng) {
  // Three of the seven characters are backslashes, so doubled, leading and trailing ones are
  // frequent.
  const std::string chars = "\\\\\\AB:.";
  std::vector<NodeShape> shapes{{1, "C:", "\\"}};
  for (int n = static_cast<int>(rng() % 300); n > 0; --n) {
    NodeShape s;
    // One level in eight is an arbitrary byte, 0 and 255 included; the others are 1 to 5, which
    // makes equal levels meet often.
    s.Level = rng() % 8 == 0 ? static_cast<uint8_t>(rng()) : 1 + rng() % 5;
    for (int i = static_cast<int>(rng() % 20); i > 0; --i)
      s.ParentPath += chars[rng() % chars.size()];
    for (int i = static_cast<int>(rng() % 4); i > 0; --i)
      s.Name += chars[rng() % chars.size()];
    shapes.push_back(s);
  }
  return shapes;
}

class LineBuilder : public ::testing::Test {
protected:
  void Check(const std::vector<NodeShape> &shapes, int seed) {
    // A new machine for each list, so that nodes do not pile up over the 300 rounds.
    emu::Pc pc(emu::Pc::Config{});
    pc.Install();
    MakeList(shapes);
    // Both builders run over the same list, the walks first, and each result is copied before the
    // next one starts.
    Result reference = Built(walks::BuildLinesByWalks);
    Result fast = Built(BuildLines);
    ASSERT_EQ(fast.Lines.size(), shapes.size());
    ASSERT_TRUE(fast == reference)
        << "seed " << seed << ", " << shapes.size() << " nodes";
  }
};

TEST_F(LineBuilder, EqualToTheWalksOnScannedTrees) {
  // The start value is fixed and the generator's sequence is set by the standard, so a failure
  // repeats. The seed in the message is the round: reaching it means running the rounds before it,
  // as they share one generator.
  std::mt19937 rng(20240601);
  int cut = 0;
  for (int seed = 0; seed < 300; ++seed) {
    std::vector<NodeShape> shapes = ScanLikeList(rng);
    for (const NodeShape &s : shapes)
      cut += s.ParentPath.size() == 58;
    Check(shapes, seed);
  }
  EXPECT_GT(cut, 100) << "the trees must reach cut ParentPaths";
}

TEST_F(LineBuilder, EqualToTheWalksOnArbitraryLists) {
  std::mt19937 rng(7);
  for (int seed = 0; seed < 300; ++seed)
    Check(ArbitraryList(rng), seed);
}

TEST_F(LineBuilder, HeadAloneAndTheWorkedExample) {
  Check({{1, "C:", "\\"}}, 0);
  Check({{1, "C:", "\\"},
         {2, "C:\\", "DOC"},
         {2, "C:\\", "TOOLS"},
         {3, "C:\\TOOLS\\", "BIN"},
         {3, "C:\\TOOLS\\", "SRC"},
         {4, "C:\\TOOLS\\SRC\\", "OLD"},
         {2, "C:\\", "WORK"}},
        0);
  // The longest line belongs to OLD: one column each for TOOLS, which WORK still follows, and SRC,
  // which is a last child, and then its own connector.
  EXPECT_EQ(MaxLineLen, 12);
}

} // namespace
