/*
 * Checks Regex with patterns for e-mail addresses, calendar dates and single letters, then its
 * edge cases: empty matches, patterns that do not compile, and copies. firstMatch is mostly tested
 * for having a value, and dereferenced where the matched text itself matters.
 */
#include "platform/text/regex.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace quorvel::text {
namespace {

TEST(RegexTest, EmailAddressPattern) {
  const Regex email(R"(^[^\s@]+@[^\s@]+\.[^\s@]+$)");
  EXPECT_TRUE(email.firstMatch("ana@uni.example"));
  EXPECT_TRUE(email.firstMatch("joão@universidade.pt"));
  EXPECT_FALSE(email.firstMatch("ana@uni"));
  EXPECT_FALSE(email.firstMatch("ana maria@uni.example"));
  EXPECT_FALSE(email.firstMatch("ana\u00A0maria@uni.example"));  // \s is Unicode white space
  EXPECT_FALSE(email.firstMatch("ana@@uni.example"));
  EXPECT_FALSE(email.firstMatch("ana@uni.example\nbob@uni.example"));  // ^ and $ are not multi-line
  EXPECT_FALSE(email.firstMatch(""));
}

TEST(RegexTest, CalendarPagePattern) {
  const Regex dayAndMonth(R"(\b\d{1,2}\s?[-/.]\s?(?:[A-Za-zçãéû]{3,9}|\d{1,2})\b)");
  // The four are 12-jan, "3 / 02", 15.março and 7-fév: one space may stand on either side of the
  // separator, and the class lists ç and é.
  EXPECT_EQ(dayAndMonth.countMatches("Exames: 12-jan Cálculo, 3 / 02 Física, 15.março Química, 7-fév"), 4);
  EXPECT_EQ(*dayAndMonth.firstMatch("Prova 12/03 sala 4"), "12/03");
  EXPECT_EQ(dayAndMonth.countMatches("no dates here"), 0);
  EXPECT_EQ(dayAndMonth.countMatches(""), 0);
}

TEST(RegexTest, CaseSensitiveLetterSearch) {
  const Regex latinCapital("[A-Z]");
  EXPECT_TRUE(latinCapital.firstMatch("E"));
  // É is U+00C9, outside the range A to Z.
  EXPECT_FALSE(latinCapital.firstMatch("É"));
  EXPECT_FALSE(latinCapital.firstMatch("#"));
  EXPECT_FALSE(latinCapital.firstMatch("a"));
  EXPECT_EQ(*latinCapital.firstMatch("2ND"), "N");
}

TEST(RegexTest, EmptyMatchesAreCountedOnce) {
  // In "ab", x* matches nothing at offsets 0, 1 and 2, the end included.
  EXPECT_EQ(Regex("x*").countMatches("ab"), 3);
  EXPECT_EQ(Regex("").countMatches(""), 1);
}

TEST(RegexTest, AnInvalidPatternThrows) {
  EXPECT_THROW(Regex("[a-"), std::invalid_argument);
  EXPECT_THROW(Regex("(?<"), std::invalid_argument);
}

TEST(RegexTest, CopiesShareThePattern) {
  Regex digits(R"(\d+)");
  Regex copy = digits;
  // \d takes decimal digits of any script, here Arabic-Indic ones.
  EXPECT_EQ(*copy.firstMatch("room ٣٤"), "٣٤");
}

}  // namespace
}  // namespace quorvel::text
