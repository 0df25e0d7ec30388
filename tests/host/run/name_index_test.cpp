// The index typing to find searches: made in slices or at once, the same
// list order and folded names; made again for a new list.
#include "host/run/name_index.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "machine/emulated/formats/fixture.hpp"
#include "machine/emulated/pc/pc.hpp"
#include "machine/machine.hpp"

namespace host {
namespace {

std::string Fixture(int folders) {
  std::string text = "dir C:\\ALPHA\ndir C:\\ALPHA\\INNER\n";
  for (int i = 0; i < folders; ++i)
    text += "dir C:\\D" + std::to_string(i) + "\n";
  return text;
}

struct Made {
  std::vector<NodeRef> Nodes;
  std::vector<std::string> Names;
  int Slices = 0;
  bool operator==(const Made &other) const {
    return Nodes == other.Nodes && Names == other.Names;
  }
};

// Opens the tree of the fixture and makes its index, in slices of no time
// at all (one batch each) or at once.
Made MakeIndex(int folders, bool inSlices) {
  emu::Pc::Config config;
  config.RecordVideo = false;
  emu::Pc pc(config);
  emu::LoadFixture(pc, Fixture(folders), "index.fix");
  pc.Install();
  Made made;
  pc.SetIdleHook([&](emu::Pc &) {
    NameIndex index;
    if (inSlices)
      while (!index.MakeFor(std::chrono::microseconds(0)))
        ++made.Slices;
    else
      index.MakeWhole();
    EXPECT_TRUE(index.Whole());
    made.Nodes = index.Nodes();
    for (uint32_t place = 0; place < made.Nodes.size(); ++place)
      made.Names.emplace_back(index.NameAt(place));
    EXPECT_GT(index.Bytes(), made.Nodes.size() * sizeof(NodeRef));
    // In list order, from the head.
    EXPECT_EQ(made.Nodes.front(), ListHead());
    for (std::size_t i = 1; i < made.Nodes.size(); ++i)
      EXPECT_EQ(made.Nodes[i], Next(made.Nodes[i - 1]));
    EXPECT_EQ(Next(made.Nodes.back()), NoNode);
    throw emu::ProgramStopped{};
  });
  try {
    RunProgram();
  } catch (const emu::ProgramStopped &) {
  }
  return made;
}

TEST(NameIndex, SlicesMakeWhatOneGoMakes) {
  for (int folders : {1, 300, 5000}) {
    Made slices = MakeIndex(folders, true);
    Made whole = MakeIndex(folders, false);
    EXPECT_EQ(slices, whole) << folders;
    ASSERT_EQ(whole.Nodes.size(), static_cast<std::size_t>(folders + 3));
    EXPECT_EQ(whole.Names[0], "\\");
    EXPECT_EQ(whole.Names[1], "alpha"); // folded
    EXPECT_EQ(whole.Names[2], "inner");
    // Thousands of folders take more than one slice of no time.
    if (folders == 5000) {
      EXPECT_GT(slices.Slices, 1);
    }
  }
}

} // namespace
} // namespace host
