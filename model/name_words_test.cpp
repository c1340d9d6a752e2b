/*
 * Checks that firstWord gives none only for names without words, and that nameWords drops the
 * empty pieces that leading, doubled and trailing spaces leave.
 */
#include "model/name_words.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(NameWords, TheFirstWordIsNoneOnlyForANameWithoutWords) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"ana maria silva", "ana"},   {"  Bo", "Bo"},        {"Organic Chemistry II", "Organic"}, {"Art", "Art"},
      {"Ana\tSousa", "Ana\tSousa"},  // only the space character separates words
      {"", std::nullopt},           {"   ", std::nullopt},
  };
  for (const auto& [name, first] : cases) EXPECT_EQ(firstWord(name), first) << '"' << name << '"';
  EXPECT_EQ(nameWords("  Ana  Sousa "), (std::vector<std::string_view>{"Ana", "Sousa"}));
}

}  // namespace
}  // namespace quorvel
