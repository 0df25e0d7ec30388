// Node memory keeps a record's sparse run apart, yet every read gives
// exactly the bytes written, zeros where nothing was, as a plain array of
// records does.
#include "machine/emulated/pc/node_pool.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace emu {
namespace {

struct PoolCase {
  const char *Name;
  uint16_t Size;
  SparseLayout Layout;
};

class NodePoolTest : public testing::TestWithParam<PoolCase> {};

TEST_P(NodePoolTest, ReadsGiveWhatWasWrittenAsAPlainArrayDoes) {
  const PoolCase &c = GetParam();
  constexpr uint32_t Records = 5000; // more than one chunk
  NodePool pool(Records, c.Layout);
  std::vector<std::vector<uint8_t>> model;
  for (uint32_t i = 0; i < Records; ++i) {
    ASSERT_EQ(pool.Take(c.Size), i + 1);
    model.emplace_back(c.Size, 0);
  }
  EXPECT_EQ(pool.Take(c.Size), 0u); // the limit
  std::mt19937 rng(17);
  std::vector<uint8_t> bytes(c.Size), read(c.Size);
  for (int step = 0; step < 200000; ++step) {
    uint32_t node = 1 + rng() % Records;
    uint16_t offset = static_cast<uint16_t>(rng() % c.Size);
    uint16_t count = static_cast<uint16_t>(rng() % (c.Size - offset + 1));
    if (rng() % 2) {
      for (uint16_t i = 0; i < count; ++i) // zeros often: they are not kept
        bytes[i] = rng() % 3 ? static_cast<uint8_t>(rng()) : 0;
      pool.Write(node, offset, bytes.data(), count);
      std::copy(bytes.begin(), bytes.begin() + count,
                model[node - 1].begin() + offset);
    } else {
      pool.Read(node, offset, read.data(), count);
      ASSERT_TRUE(std::equal(read.begin(), read.begin() + count,
                             model[node - 1].begin() + offset))
          << "step " << step << ": node " << node << " bytes " << offset << ".."
          << offset + count;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, NodePoolTest,
    testing::Values(PoolCase{"ProgramRecord", 340, ProgramNodeLayout},
                    PoolCase{"RunsAtBothEnds", 64, {64, {{{0, 20}, {40, 24}}}}},
                    PoolCase{"RunsSideBySide", 64, {64, {{{10, 20}, {30, 5}}}}},
                    PoolCase{"OneRun", 64, {64, {{{8, 30}, {0, 0}}}}},
                    PoolCase{"OtherSizeKeptWhole", 100, ProgramNodeLayout}),
    [](const testing::TestParamInfo<PoolCase> &info) {
      return std::string(info.param.Name);
    });

} // namespace
} // namespace emu
