// What the view tells a front end of the screen, held against the screens
// the program draws: the drive prompt's place and whether it is up, the
// strip's words and place, on screens of several sizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support.hpp"
#include "view/program_view.hpp"

namespace {

using namespace test;

struct Seen {
  std::string PromptRow; // the characters of DrivePromptRow
  std::string StripRow;
  bool PromptShown = false;
  int PromptLeft = 0, StripLeft = 0, StripWidth = 0;
  bool InTree = false;
};

std::string RowOf(const emu::Pc &pc, int y) {
  std::string row;
  for (int x = 0; x < pc.Columns(); ++x)
    row.push_back(static_cast<char>(pc.Cell(x, y) & 0xFF));
  return row;
}

// Every wait for a key of a run with keys, as the front end sees it then.
std::vector<Seen> Waits(emu::Pc &pc, const std::vector<uint16_t> &keys) {
  std::vector<Seen> seen;
  std::size_t next = 0;
  pc.SetIdleHook([&](emu::Pc &m) {
    Seen s;
    s.PromptRow = RowOf(m, DrivePromptRow - 1);
    s.StripRow = RowOf(m, StripRow - 1);
    s.PromptShown = DrivePromptShown();
    s.PromptLeft = DrivePromptLeft();
    s.StripLeft = StripLeft();
    s.StripWidth = StripWidth();
    s.InTree = SelectedNode() != NoNode;
    seen.push_back(s);
    if (next == keys.size()) throw emu::ProgramStopped{};
    m.PushKey(keys[next++]);
  });
  try {
    RunProgram();
  } catch (const emu::ProgramEnded &) {
  }
  return seen;
}

struct Size {
  uint8_t Columns, Rows;
};

class ViewFigures : public testing::TestWithParam<Size> {};

TEST_P(ViewFigures, ThePromptAndTheStripStandWhereTheViewSays) {
  const Size size = GetParam();
  auto pc = MakePc("dir C:\\WORK\ndir D:\\DATA\ncurrent C:\n",
                   emu::TextSize{size.Columns, size.Rows});
  // The tree on C:\, the prompt, a refusal under it, the prompt again,
  // then D:'s tree.
  std::vector<Seen> seen =
      Waits(*pc, {KeyF10, KeyChar('q'), KeyChar(' '), KeyChar('d'), KeyEsc});
  ASSERT_EQ(seen.size(), 5u);
  const Seen &tree = seen[0], &prompt = seen[1], &refusal = seen[2],
             &again = seen[3], &next = seen[4];
  EXPECT_TRUE(tree.InTree);
  EXPECT_FALSE(tree.PromptShown);
  EXPECT_EQ(tree.StripRow.find(StripLead),
            std::size_t(tree.StripLeft +
                        (tree.StripWidth - (sizeof StripLead - 1) - 3) / 2))
      << tree.StripRow;
  EXPECT_NE(tree.StripRow.find(std::string(StripLead) + "C:\\"),
            std::string::npos);
  for (const Seen *s : {&prompt, &refusal, &again}) {
    EXPECT_TRUE(s->PromptShown);
    EXPECT_FALSE(s->InTree);
    EXPECT_EQ(s->PromptRow.find("Type a letter from A - "),
              std::size_t(s->PromptLeft))
        << s->PromptRow;
  }
  EXPECT_FALSE(next.PromptShown);
  EXPECT_TRUE(next.InTree);
}

INSTANTIATE_TEST_SUITE_P(Screens, ViewFigures,
                         testing::Values(Size{80, 25}, Size{81, 30},
                                         Size{132, 43}));

} // namespace
