// The readers take folders in the order the program walks them, whichever
// reader finishes first.
#include "host/drives/read_order.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace host {
namespace {

std::vector<uint32_t> TakeAll(ReadOrder &order) {
  std::vector<uint32_t> taken;
  uint32_t item = 0;
  ReadOrder::Ticket ticket = ReadOrder::NoTicket;
  while (order.Take(item, ticket)) {
    taken.push_back(item);
    order.Done(ticket);
  }
  return taken;
}

TEST(ReadOrder, FoldersInsideComeBeforeLaterSiblingsWhoeverFinishesFirst) {
  // The root holds 1, 2, 3; 1 holds 10, 11; 2 holds 20; 10 holds 100.
  ReadOrder order;
  const uint32_t root[] = {1, 2, 3};
  order.Add(ReadOrder::NoTicket, root, 3);
  uint32_t a = 0, b = 0, c = 0;
  ReadOrder::Ticket ta = 0, tb = 0, tc = 0;
  ASSERT_TRUE(order.Take(a, ta));
  ASSERT_TRUE(order.Take(b, tb));
  EXPECT_EQ(a, 1u);
  EXPECT_EQ(b, 2u);
  // 2 is read before 1: its folder waits behind those of 1.
  const uint32_t inTwo[] = {20};
  order.Add(tb, inTwo, 1);
  order.Done(tb);
  const uint32_t inOne[] = {10, 11};
  order.Add(ta, inOne, 2);
  order.Done(ta);
  ASSERT_TRUE(order.Take(c, tc));
  EXPECT_EQ(c, 10u);
  const uint32_t inTen[] = {100};
  order.Add(tc, inTen, 1);
  order.Done(tc);
  EXPECT_EQ(TakeAll(order), (std::vector<uint32_t>{100, 11, 20, 3}));
  EXPECT_TRUE(order.Empty());
}

TEST(ReadOrder, AFolderWantedNowComesFirstAndAnEmptyFolderLeavesNothing) {
  ReadOrder order;
  const uint32_t root[] = {1, 2};
  order.Add(ReadOrder::NoTicket, root, 2);
  uint32_t item = 0;
  ReadOrder::Ticket ticket = 0;
  ASSERT_TRUE(order.Take(item, ticket));
  order.Done(ticket); // 1 holds nothing
  const uint32_t wanted[] = {7};
  order.Add(ReadOrder::NoTicket, wanted, 1);
  EXPECT_EQ(TakeAll(order), (std::vector<uint32_t>{7, 2}));
  EXPECT_FALSE(order.Take(item, ticket));
}

} // namespace
} // namespace host
