// Reading a drive's tree into the list, and the line of every node.
#include <gtest/gtest.h>

#include <string>

#include "app/driver.hpp"
#include "app/read_tree.hpp"
#include "machine/emulated/drives/memory_drive.hpp"
#include "machine/emulated/formats/fixture.hpp"
#include "machine/emulated/pc/node_pool.hpp"
#include "platform/dos.hpp"
#include "support.hpp"
#include "tree/dir_list.hpp"
#include "tree/line_builder.hpp"

namespace {

using test::ListNodes;
using test::MakePc;
using test::PrepareScan;

const char Tee[] = "\xC3\xC4\xC4 ";
const char Elbow[] = "\xC0\xC4\xC4 ";
const char Bar[] = "\xB3   ";
const char Blank[] = "    ";

const char WorkedTree[] = "dir C:\\DOC\n"
                          "dir C:\\TOOLS\n"
                          "dir C:\\WORK\n"
                          "dir C:\\TOOLS\\BIN\n"
                          "dir C:\\TOOLS\\SRC\n"
                          "dir C:\\TOOLS\\SRC\\OLD\n"
                          "file C:\\TOOLS\\README.TXT\n";

std::string Str(const Text255 &t) {
  return std::string(t.Text, t.Length());
}

// The emulated PC keeps the characters of a node's Line and ParentPath
// apart, as far as they are written: it must know where they lie.
TEST(DirNode, TheEmulatedPcKnowsWhereItsTextsLie) {
  const emu::SparseLayout &layout = emu::ProgramNodeLayout;
  EXPECT_EQ(layout.RecordSize, sizeof(DirNode));
  EXPECT_EQ(layout.Runs[0].At, offsetof(DirNode, Line) + 1);
  EXPECT_EQ(layout.Runs[0].Length, sizeof(DirNode::Line) - 1);
  EXPECT_EQ(layout.Runs[1].At, offsetof(DirNode, ParentPath) + 1);
  EXPECT_EQ(layout.Runs[1].Length, sizeof(DirNode::ParentPath) - 1);
}

TEST(ReadTree, ListsTheWorkedExampleInPreOrderWithItsLines) {
  auto pc = MakePc(WorkedTree);
  PrepareScan();
  ReadTree();
  struct Expected {
    uint8_t level, lineNo;
    std::string parent, name, line;
  } expected[] = {
      {1, 2, "C:", "\\", "C:"},
      {2, 3, "C:\\", "DOC", Tee},
      {2, 4, "C:\\", "TOOLS", Tee},
      {3, 5, "C:\\TOOLS\\", "BIN", std::string(Bar) + Tee},
      {3, 6, "C:\\TOOLS\\", "SRC", std::string(Bar) + Elbow},
      {4, 7, "C:\\TOOLS\\SRC\\", "OLD", std::string(Bar) + Blank + Elbow},
      {2, 8, "C:\\", "WORK", Elbow},
  };
  auto nodes = ListNodes();
  ASSERT_EQ(nodes.size(), std::size(expected));
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    EXPECT_EQ(nodes[i].Level, expected[i].level) << i;
    EXPECT_EQ(nodes[i].LineNo, expected[i].lineNo) << i;
    EXPECT_EQ(nodes[i].ParentPath, expected[i].parent) << i;
    EXPECT_EQ(nodes[i].Name, expected[i].name) << i;
    EXPECT_EQ(nodes[i].Line, expected[i].line) << i;
  }
  EXPECT_EQ(MaxLineLen, 12);
  EXPECT_EQ(NodeCount, 7);
  EXPECT_EQ(MaxPathLen, 16); // C:\TOOLS\SRC\OLD
  EXPECT_EQ(Str(GetCurrentDir(0)), "C:\\");
}

TEST(ReadTree, KeepsTheSearchOrderAndPutsALaterSiblingAfterTheSubtree) {
  auto pc = MakePc(std::string(WorkedTree) + "dir C:\\TOOLS\\AAA\n");
  PrepareScan();
  ReadTree();
  std::string order;
  for (const auto &n : ListNodes())
    order += n.Name + " ";
  EXPECT_EQ(order, "\\ DOC TOOLS BIN SRC OLD AAA WORK ");
  // SRC now has a later sibling, and OLD's column for SRC shows its bar.
  auto nodes = ListNodes();
  EXPECT_EQ(nodes[4].Line, std::string(Bar) + Tee);
  EXPECT_EQ(nodes[5].Line, std::string(Bar) + Bar + Elbow);
  EXPECT_EQ(nodes[6].Line, std::string(Bar) + Elbow);
}

TEST(ReadTree, ALastChildKeepsItsElbowWhenTheNextDirectoryHasChildren) {
  auto pc = MakePc(std::string(WorkedTree) + "dir C:\\WORK\\X\n");
  PrepareScan();
  ReadTree();
  auto nodes = ListNodes();
  ASSERT_EQ(nodes.size(), 8u);
  EXPECT_EQ(nodes[4].Name, "SRC");
  EXPECT_EQ(nodes[4].Line, std::string(Bar) + Elbow);
  EXPECT_EQ(nodes[7].Name, "X");
  EXPECT_EQ(nodes[7].Line, std::string(Blank) + Elbow);
}

TEST(ReadTree, TakesEveryDirectoryButHiddenAndSystemOnesAndHonoursTheMask) {
  // Read-only and archive bits do not matter (a CD-ROM's directories are
  // 31h); a hidden or system bit leaves the directory out, read-only or
  // not, with everything beneath it.
  const char fixture[] = "dir C:\\PLAIN\n"
                         "dir C:\\ARCHIVED 30\n"
                         "dir C:\\ARCHIVED\\INSIDE\n"
                         "dir C:\\READONLY 11\n"
                         "dir C:\\CDROM 31\n"
                         "dir C:\\CDROM\\INSIDE 31\n"
                         "dir C:\\HIDDEN 12\n"
                         "dir C:\\HIDDEN\\INSIDE\n"
                         "dir C:\\SYSTEM 14\n"
                         "dir C:\\ROHIDDEN 13\n"
                         "dir C:\\ROSYSTEM 35\n"
                         "dir C:\\OLD.BAK\n"
                         "dir C:\\OLD.BAK\\INSIDE\n"
                         "file C:\\FILE.TXT\n"
                         "file C:\\NOTADIR 21\n";
  struct Case {
    const char *mask;
    const char *names;
  } cases[] = {
      {"*.*", "\\ PLAIN ARCHIVED INSIDE READONLY CDROM INSIDE OLD.BAK INSIDE "},
      {"*.", "\\ PLAIN ARCHIVED INSIDE READONLY CDROM INSIDE "}};
  for (const Case &c : cases) {
    auto pc = MakePc(fixture);
    PrepareScan(c.mask);
    ReadTree();
    std::string names;
    for (const auto &n : ListNodes())
      names += n.Name + " ";
    EXPECT_EQ(names, c.names) << c.mask;
  }
}

TEST(ReadTree, ReturnsToTheStartDirectoryAndMarksARootWithoutSubdirectories) {
  auto pc = MakePc(std::string(WorkedTree) + "cd C:\\TOOLS\\SRC\n");
  PrepareScan();
  ReadTree();
  EXPECT_EQ(Str(GetCurrentDir(0)), "C:\\TOOLS\\SRC");

  auto bare = MakePc("file C:\\COMMAND.COM\n");
  PrepareScan();
  MaxPathLen = 9;
  ReadTree();
  EXPECT_EQ(TreeHead, TreeTail);
  EXPECT_EQ(LineNo(TreeHead), 2);
  EXPECT_EQ(Str(Line(TreeHead)), "C:");
  EXPECT_EQ(MaxLineLen, 2);
  EXPECT_EQ(MaxPathLen, 9); // kept, never reset
}

TEST(ReadTree, ADirectoryUnderACutParentPathGetsNoChildrenAndTheScanGoesOn) {
  // Seven nested directories take the path to 65 characters; DEEPER, one
  // further down, gets its ParentPath cut to 58 characters, which names no
  // directory.
  std::string fixture, path = "C:";
  for (int i = 0; i < 7; ++i) {
    path += "\\DIR" + std::to_string(i) + "ABCD";
    fixture += "dir " + path + "\n";
  }
  fixture += "dir " + path + "\\DEEPER\n";
  fixture += "dir C:\\LAST\n";
  auto pc = MakePc(fixture);
  PrepareScan();
  ReadTree();
  auto nodes = ListNodes();
  // head, 7 nested, DEEPER (under a cut ParentPath, so not entered), LAST:
  // nothing listed twice.
  ASSERT_EQ(nodes.size(), 10u);
  EXPECT_EQ(nodes[7].Name, "DIR6ABCD");
  EXPECT_EQ(nodes[8].Name, "DEEPER");
  EXPECT_EQ(nodes[8].ParentPath.size(), 58u);
  EXPECT_EQ(nodes[9].Name, "LAST");
  EXPECT_GT(MaxPathLen, PathLimit);
}

// A drive on which one directory is listed but cannot be entered, as an
// unreadable folder on a host drive.
class LockedDrive : public emu::MemoryDrive {
public:
  uint16_t CanEnter(const emu::DosPath &dir) override {
    if (!dir.empty() && dir.back() == "LOCKED") return DosErrPathNotFound;
    return MemoryDrive::CanEnter(dir);
  }
};

TEST(ReadTree, ADirectoryThatCannotBeEnteredIsListedWithoutChildren) {
  // LOCKED is WORK's first child, so WORK is the directory still current
  // when LOCKED cannot be entered: listing that would link WORK's children
  // again, under LOCKED, and again under each copy.
  emu::Pc::Config config;
  config.NodeLimit = 100;
  emu::Pc pc(config);
  auto drive = std::make_unique<LockedDrive>();
  drive->Add({}, {"TOOLS", 0x10, 0});
  drive->Add({}, {"WORK", 0x10, 0});
  drive->Add({"WORK"}, {"LOCKED", 0x10, 0});
  drive->Add({"WORK", "LOCKED"}, {"INSIDE", 0x10, 0});
  drive->Add({"WORK"}, {"SUB", 0x10, 0});
  pc.AddDrive('C', std::move(drive));
  pc.SetCurrentDrive('C');
  pc.Install();
  PrepareScan();
  ReadTree();
  std::string names;
  for (const auto &n : ListNodes())
    names += n.Name + " ";
  EXPECT_FALSE(OutOfNodes);
  EXPECT_EQ(names, "\\ TOOLS WORK LOCKED SUB ");
}

TEST(ReadTree, ACutParentPathThatNamesAnAncestorIsNotScannedAgain) {
  // Q is 57 characters long, so Q\A\A is stored as Q\ (cut to 58) and A:
  // the path of Q\A itself.
  std::string q =
      "C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFF.GHI";
  std::string fixture;
  std::string p = "C:";
  for (const char *part : {"AAAAAAAA", "BBBBBBBB", "CCCCCCCC", "DDDDDDDD",
                           "EEEEEEEE", "FFFFF.GHI", "A", "A"}) {
    p += std::string("\\") + part;
    fixture += "dir " + p + "\n";
  }
  auto pc = MakePc(fixture);
  PrepareScan();
  ReadTree();
  EXPECT_FALSE(OutOfNodes);
  EXPECT_EQ(ListNodes().size(), 8u); // head, six, and Q\A, whose children
  EXPECT_GT(MaxPathLen, PathLimit);  // are not read: the notice follows
}

TEST(ReadTree, APathOf57GivesAnUncutParentPathOf58) {
  std::string path =
      "C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFF.GHI";
  ASSERT_EQ(path.size(), 57u);
  std::string fixture;
  std::string p = "C:";
  for (const char *part : {"AAAAAAAA", "BBBBBBBB", "CCCCCCCC", "DDDDDDDD",
                           "EEEEEEEE", "FFFFF.GHI"}) {
    p += std::string("\\") + part;
    fixture += "dir " + p + "\n";
  }
  fixture += "dir " + path + "\\X\n";
  auto pc = MakePc(fixture);
  PrepareScan();
  ReadTree();
  auto nodes = ListNodes();
  ASSERT_EQ(nodes.size(), 8u);
  EXPECT_EQ(nodes[7].ParentPath, path + "\\");
  EXPECT_EQ(nodes[7].Level, 8);
  EXPECT_EQ(nodes[7].Line.size(), 4u * 7);
  EXPECT_EQ(MaxPathLen, 59);
}

TEST(ReadTree, NumbersWrapEvery256NodesAndEveryLineHasFourPerLevel) {
  std::string fixture;
  for (int i = 0; i < 300; ++i)
    fixture += "dir C:\\D" + std::to_string(i) + "\n";
  fixture += "dir C:\\D7\\SUB\n";
  auto pc = MakePc(fixture);
  PrepareScan();
  ReadTree();
  auto nodes = ListNodes();
  ASSERT_EQ(nodes.size(), 302u);
  EXPECT_EQ(nodes[253].LineNo, 255);
  EXPECT_EQ(nodes[254].LineNo, 0);
  EXPECT_EQ(nodes[255].LineNo, 1);
  EXPECT_EQ(nodes[256].LineNo, 2);
  for (std::size_t i = 1; i < nodes.size(); ++i)
    ASSERT_EQ(nodes[i].Line.size(), 4u * (nodes[i].Level - 1)) << i;
  EXPECT_EQ(nodes.back().Line, Elbow);
  EXPECT_EQ(NodeCount, 302);
}

// A new read gives the list before back: the same drive read 20 times
// takes what the first read took, and a tree that fills node memory to the
// last record still fits after ten reads.
TEST(ReadTree, ANewReadStartsFromEmptyNodeMemory) {
  auto probe = MakePc(WorkedTree);
  PrepareScan();
  ReadTree();
  const std::size_t tree = probe->NodesTaken();
  ASSERT_EQ(tree, 7u);
  emu::Pc::Config config;
  config.NodeLimit = tree;
  auto pc = std::make_unique<emu::Pc>(config);
  emu::LoadFixture(*pc, WorkedTree, "test");
  pc->Install();
  PrepareScan();
  for (int read = 1; read <= 20; ++read) {
    ReadTree();
    ASSERT_FALSE(OutOfNodes) << "read " << read;
    ASSERT_EQ(pc->NodesTaken(), tree) << "read " << read;
    ASSERT_EQ(ListNodes().size(), tree) << "read " << read;
  }
}

TEST(ReadTree, StopsWhenNodeMemoryRunsOut) {
  emu::Pc::Config config;
  config.NodeLimit = 4;
  auto pc = std::make_unique<emu::Pc>(config);
  emu::LoadFixture(*pc, WorkedTree, "test");
  pc->Install();
  PrepareScan();
  ReadTree();
  EXPECT_TRUE(OutOfNodes);
  EXPECT_EQ(ListNodes().size(), 4u);
  EXPECT_EQ(Str(GetCurrentDir(0)), "C:\\");
}

} // namespace
