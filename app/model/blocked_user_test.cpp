/*
 * Runs the label rule over one table, from the address down to the empty name.
 */
#include "app/model/blocked_user.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvel {
namespace {

TEST(BlockedUserTest, LabelIsTheAddressElseTheFirstWordOfTheName) {
  // The second row has both an address and a name, which shows that the address wins for accounts
  // too. Leading spaces are skipped to reach "Bea", while a name of spaces alone is kept as it is.
  const std::vector<std::pair<BlockedUser, std::string>> cases = {
      {{.id = "email:x@uni.example", .email = "x@uni.example"}, "x@uni.example"},
      {{.id = "u1", .name = "Ana Maria Lopes", .email = "ana@uni.example", .isAccount = true}, "ana@uni.example"},
      {{.id = "u1", .name = "Ana Maria Lopes", .isAccount = true}, "Ana"},
      {{.id = "u2", .name = "  Bea  Ortiz", .isAccount = true}, "Bea"},
      {{.id = "u3", .name = "Cleo", .isAccount = true}, "Cleo"},
      {{.id = "u4", .name = "   ", .isAccount = true}, "   "},
      {{.id = "u5", .isAccount = true}, ""},
  };
  for (const auto& [entry, label] : cases) EXPECT_EQ(entry.label(), label) << '"' << entry.name << '"';
}

}  // namespace
}  // namespace quorvel
