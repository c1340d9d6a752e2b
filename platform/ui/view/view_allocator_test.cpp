/*
 * Checks that a thread reuses the blocks it gave back and that a shelf stops growing at its limit,
 * by comparing addresses and counts.
 */
#include "platform/ui/view/view_allocator.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/ui/view/view_node.h"

namespace quorvel {
namespace {

TEST(ViewAllocatorTest, ADroppedNodesBlockComesBackOnItsOwnThreadOnly) {
  if (!view_memory::keepsBlocks) GTEST_SKIP() << "blocks go straight back to malloc under AddressSanitizer";
  auto first = makeViewValue<Node>();
  const Node* address = first.get();
  first.reset();
  auto again = makeViewValue<Node>();
  EXPECT_EQ(again.get(), address);
  // Puts the block back on this thread's shelf before the other thread starts; it stays allocated
  // there, so the other thread cannot be given its address.
  again.reset();
  const Node* elsewhere = nullptr;
  std::thread([&elsewhere] {
    auto node = makeViewValue<Node>();
    elsewhere = node.get();
  }).join();
  EXPECT_NE(elsewhere, address);
  EXPECT_EQ(makeViewValue<Node>().get(), address);
}

TEST(ViewAllocatorTest, AShelfKeepsAtMostItsLimitAndGivesTheRestBack) {
  if (!view_memory::keepsBlocks) GTEST_SKIP() << "blocks go straight back to malloc under AddressSanitizer";
  struct Value {
    char bytes[72];
  };
  ViewAllocator<Value> allocator;
  const view_memory::Shelf& shelf = view_memory::shelf<sizeof(Value)>();
  std::vector<Value*> values;
  // Takes 32768 + 100 blocks, more than a shelf can hold, so blocks left from earlier use are
  // drained first.
  for (std::size_t index = 0; index < view_memory::shelfLimit + 100; ++index) values.push_back(allocator.allocate(1));
  EXPECT_EQ(shelf.count, 0u);
  for (Value* value : values) allocator.deallocate(value, 1);
  EXPECT_EQ(shelf.count, view_memory::shelfLimit);
  // These blocks were already given back; keeping the pointers would return them twice in the last
  // loop.
  values.clear();
  for (std::size_t index = 0; index < 10; ++index) values.push_back(allocator.allocate(1));
  EXPECT_EQ(shelf.count, view_memory::shelfLimit - 10);
  for (Value* value : values) allocator.deallocate(value, 1);
}

}  // namespace
}  // namespace quorvel
