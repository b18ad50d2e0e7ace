#include "platform/anim/anim_version.h"

#include <gtest/gtest.h>

#include <memory>

namespace pq {
namespace {

// A watcher keeps a version's cell: neither the owner's end nor a new owner
// of the same cell may read as the version it remembered.
TEST(AnimVersionTest, ACellNeverReadsAsARememberedVersionOnceItsOwnerWent) {
  auto first = std::make_unique<AnimVersion>();
  const uint64_t* cell = first->cell();
  uint64_t remembered = first->value();
  AnimVersion copy(*first);
  EXPECT_NE(copy.cell(), cell);
  first.reset();
  EXPECT_NE(*cell, remembered);
  AnimVersion next;
  ASSERT_EQ(next.cell(), cell);  // a freed cell is taken first
  EXPECT_NE(next.value(), remembered);
}

}  // namespace
}  // namespace pq
