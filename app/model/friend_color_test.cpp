#include "app/model/friend_color.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvel {
namespace {

TEST(FriendColorTest, IndexesTheSubjectColoursByTheFnvHashOfTheIdBytes) {
  const std::vector<std::pair<std::string, SubjectColor>> cases = {
      {"", SubjectColor::amber},
      {"a", SubjectColor::slate},
      {"abc", SubjectColor::rose},
      {"A", SubjectColor::coral},  // bytes, not letters: another case is another colour
      {"00000000-0000-0000-0000-000000000000", SubjectColor::sky},
  };
  for (const auto& [id, colour] : cases) EXPECT_EQ(friendColor(id), colour) << '"' << id << '"';
}

TEST(FriendColorTest, HashesTheUtf8BytesOfTheId) {
  // "é" is two bytes, C3 A9: FNV-1a over them gives 0x1e9de8c1, index 3.
  EXPECT_EQ(friendColor("\xc3\xa9"), SubjectColor::sky);
}

}  // namespace
}  // namespace quorvel
