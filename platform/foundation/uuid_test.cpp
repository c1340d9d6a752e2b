/*
 * Checks the form and distinctness of generated identifiers, then the recogniser on its own with
 * fixed text.
 */
#include "platform/foundation/uuid.h"

#include <gtest/gtest.h>

#include <set>

namespace quorvel {
namespace {

TEST(UUIDTest, MakesDistinctUpperCaseVersion4Identifiers) {
  std::set<std::string> seen;
  for (int count = 0; count < 1000; ++count) {
    const std::string id = makeUUID();
    ASSERT_TRUE(isUUID(id)) << id;
    // Position 14 is the high digit of byte 6, which holds the version.
    EXPECT_EQ(id[14], '4');
    // Position 19 is the high digit of byte 8: its top bits are 10, leaving 8, 9, A or B.
    EXPECT_NE(std::string("89AB").find(id[19]), std::string::npos);
    for (char c : id) EXPECT_FALSE(std::islower(static_cast<unsigned char>(c)));
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 1000u);
}

TEST(UUIDTest, RecognisesOnlyTheDashedHexadecimalForm) {
  EXPECT_TRUE(isUUID("e621e1f8-c36c-495a-93fc-0c247a3e6e5f"));
  for (std::string_view bad : {"", "e621e1f8c36c495a93fc0c247a3e6e5f", "e621e1f8-c36c-495a-93fc-0c247a3e6e5",
                               "g621e1f8-c36c-495a-93fc-0c247a3e6e5f"})
    EXPECT_FALSE(isUUID(bad)) << bad;
}

}  // namespace
}  // namespace quorvel
