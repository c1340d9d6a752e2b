/*
 * Pins down the three comparisons and the containment test: which differences each one ignores,
 * which break a tie, and what changes with the device's locale. The sorting cases run whole lists
 * through a stable sort, so they also show that equal texts keep their input order.
 */
#include "platform/text/comparison.h"

#include <algorithm>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/text/folding.h"
#include "platform/time/device_settings.h"

namespace quorvel::text {
namespace {

using testing::ElementsAre;

// Sets the locale before each test, because some tests switch it and the localised comparisons
// look up the current default at every call.
class ComparisonTest : public testing::Test {
protected:
  void SetUp() override { setDeviceTimeZoneAndLocale("Europe/Berlin", "en_US"); }
};

// Sorts a copy of the texts. A result below zero puts `a` first; texts that compare as equivalent
// stay in the order they were given.
template <typename Compare>
std::vector<std::string> sorted(std::vector<std::string> texts, Compare compare) {
  std::stable_sort(texts.begin(), texts.end(),
                   [&](const std::string& a, const std::string& b) { return compare(a, b) < 0; });
  return texts;
}

TEST_F(ComparisonTest, CaseInsensitiveIgnoresCaseOnly) {
  EXPECT_EQ(localizedCaseInsensitiveCompare("Math", "math"), std::weak_ordering::equivalent);
  EXPECT_EQ(localizedCaseInsensitiveCompare("biology", "Chemistry"), std::weak_ordering::less);
  // By bytes "Z" (0x5A) would come before "a" (0x61); collation goes by the letter.
  EXPECT_EQ(localizedCaseInsensitiveCompare("Zeta", "alpha"), std::weak_ordering::greater);
  EXPECT_EQ(localizedCaseInsensitiveCompare("e", "é"), std::weak_ordering::less);
  // The base letters are equal, so the accent decides, and the unaccented word comes first.
  EXPECT_EQ(localizedCaseInsensitiveCompare("École", "ecole"), std::weak_ordering::greater);
  // Here the base letters already differ, "e" before "z", and the accent is never reached. By
  // bytes "É" would sort after "Z".
  EXPECT_EQ(localizedCaseInsensitiveCompare("Échelle", "Zeta"), std::weak_ordering::less);
  EXPECT_EQ(localizedCaseInsensitiveCompare("", "a"), std::weak_ordering::less);
  EXPECT_EQ(localizedCaseInsensitiveCompare("", ""), std::weak_ordering::equivalent);
}

TEST_F(ComparisonTest, CaseInsensitiveSortIsStable) {
  // The three spellings of "math" are equivalent, so they come out in input order: "math", "Math",
  // "MATH".
  EXPECT_THAT(sorted({"math", "Biology", "Math", "chemistry", "MATH"}, localizedCaseInsensitiveCompare),
              ElementsAre("Biology", "chemistry", "math", "Math", "MATH"));
}

TEST_F(ComparisonTest, CaseInsensitiveFollowsTheDeviceLocale) {
  EXPECT_EQ(localizedCaseInsensitiveCompare("ch", "d"), std::weak_ordering::less);
  setDeviceTimeZoneAndLocale("Europe/Bratislava", "sk_SK");  // "ch" is a letter after "h"
  // The same pair as before the switch must now give the opposite answer, which holds only because
  // the collators are cached by locale name as well as by kind.
  EXPECT_EQ(localizedCaseInsensitiveCompare("ch", "d"), std::weak_ordering::greater);
  EXPECT_EQ(localizedCaseInsensitiveCompare("CH", "ch"), std::weak_ordering::equivalent);
}

TEST_F(ComparisonTest, StandardComparesDigitRunsByValue) {
  EXPECT_EQ(localizedStandardCompare("File 2", "File 10"), std::weak_ordering::less);
  // The words tie apart from case, a weaker difference than the number, so 10 against 9 decides.
  // Character by character, "1" would come before "9".
  EXPECT_EQ(localizedStandardCompare("file 10", "FILE 9"), std::weak_ordering::greater);
  EXPECT_EQ(localizedStandardCompare("alpha", "Beta"), std::weak_ordering::less);
  EXPECT_EQ(localizedStandardCompare("same", "same"), std::weak_ordering::equivalent);
  // Case still breaks the tie here, unlike in the case-insensitive comparison. Which of the two
  // comes first is left open.
  EXPECT_NE(localizedStandardCompare("a", "A"), std::weak_ordering::equivalent);
}

TEST_F(ComparisonTest, SchoolDirectoryOrder) {
  // The school directory order: fold the names, then the localized standard comparison.
  auto folded = [](const std::string& name) {
    return fold(name, {.caseInsensitive = true, .diacriticInsensitive = true}, "en");
  };
  auto directoryOrder = [&](const std::string& a, const std::string& b) {
    // Both sides are folded before they are compared, so names that differ only in case or accents
    // are equivalent and a stable sort keeps their input order.
    return localizedStandardCompare(folded(a), folded(b));
  };
  EXPECT_THAT(sorted({"Zeta", "alpha", "Échelle", "2nd School"}, directoryOrder),
              ElementsAre("2nd School", "alpha", "Échelle", "Zeta"));
  // Folding makes all three "school" plus a number, which leaves 1, 9 and 10 to be ordered by
  // value.
  EXPECT_THAT(sorted({"School 10", "School 9", "school 1"}, directoryOrder),
              ElementsAre("school 1", "School 9", "School 10"));
}

TEST_F(ComparisonTest, ContainmentIgnoresCaseButNotDiacritics) {
  EXPECT_TRUE(localizedCaseInsensitiveContains("North Group", "north"));
  EXPECT_TRUE(localizedCaseInsensitiveContains("Link EXPIRED, ask again", "expired"));
  EXPECT_TRUE(localizedCaseInsensitiveContains("São Paulo", "são"));
  // The text spells "ã" as two code points and the part has a single capital "Ã"; collation treats
  // the two forms as the same letter.
  EXPECT_TRUE(localizedCaseInsensitiveContains("Sa\u0303o Paulo", "SÃO"));  // decomposed text
  EXPECT_FALSE(localizedCaseInsensitiveContains("São Paulo", "sao"));
  EXPECT_FALSE(localizedCaseInsensitiveContains("Sao Paulo", "São"));
  EXPECT_FALSE(localizedCaseInsensitiveContains("café", "cafe"));
  // This locale stays set to the end of the test, so the unlabelled expectations below run under
  // it as well.
  setDeviceTimeZoneAndLocale("Europe/Berlin", "C");
  EXPECT_TRUE(localizedCaseInsensitiveContains("Token has EXPIRED", "expired")) << "the POSIX locale";
  EXPECT_TRUE(localizedCaseInsensitiveContains("Token has expired", "token")) << "the POSIX locale";
  EXPECT_FALSE(localizedCaseInsensitiveContains("café", "cafe")) << "the POSIX locale";
  // The code units of "cafe" are all present, but the last letter carries a combining accent, so a
  // plain substring search would wrongly find a match.
  EXPECT_FALSE(localizedCaseInsensitiveContains("cafe\u0301", "cafe"));
  EXPECT_FALSE(localizedCaseInsensitiveContains("North Group", "Lakeside"));
  // Empty input on either side returns false before any search is set up.
  EXPECT_FALSE(localizedCaseInsensitiveContains("North Group", ""));
  EXPECT_FALSE(localizedCaseInsensitiveContains("", "north"));
}

TEST_F(ComparisonTest, PlainOrderIsScalarOrderOfComposedTexts) {
  EXPECT_EQ(plainCompare("Z", "a"), std::weak_ordering::less);
  EXPECT_EQ(plainCompare("a", "á"), std::weak_ordering::less);
  // Collation would put "á" before "f" as a kind of "a"; scalar order compares U+0066 with U+00E1.
  EXPECT_EQ(plainCompare("|f", "|á"), std::weak_ordering::less);
  EXPECT_EQ(plainCompare("|p", "|á"), std::weak_ordering::less);
  // Only composing both texts first makes these equal, since their bytes differ.
  EXPECT_EQ(plainCompare("\u00E9", "e\u0301"), std::weak_ordering::equivalent);
  EXPECT_EQ(plainCompare("e\u0301x", "\u00E9y"), std::weak_ordering::less);
  // The UTF-8 texts start with the bytes EF and F0. In UTF-16 the second would start with the
  // surrogate D800, below FFFF, and the order would flip.
  EXPECT_EQ(plainCompare("\uFFFF", "\U00010000"), std::weak_ordering::less);  // scalar order, not UTF-16 order
  EXPECT_EQ(plainCompare("abc", "abd"), std::weak_ordering::less);
  EXPECT_EQ(plainCompare("ab", "abc"), std::weak_ordering::less);
}

}  // namespace
}  // namespace quorvel::text
