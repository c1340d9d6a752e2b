/*
 * Checks the two ways of splitting and the four trim sets, mainly by characters that one set
 * contains and another does not. Empty texts and texts made up of separators alone are covered for
 * both splitting and trimming.
 */
#include "platform/text/splitting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quorvel::text {
namespace {

using testing::ElementsAre;

TEST(SplittingTest, AtNonAlphanumericsKeepsEmptyPieces) {
  EXPECT_THAT(componentsSeparatedByNonAlphanumerics("analise matematica ii"),
              ElementsAre("analise", "matematica", "ii"));
  EXPECT_THAT(componentsSeparatedByNonAlphanumerics("a--b"), ElementsAre("a", "", "b"));
  // A separator at either end leaves an empty piece outside it.
  EXPECT_THAT(componentsSeparatedByNonAlphanumerics("(41234)"), ElementsAre("", "41234", ""));
  EXPECT_THAT(componentsSeparatedByNonAlphanumerics(""), ElementsAre(""));
  // Marks and numbers of any script belong to the words; symbols and punctuation do not.
  EXPECT_THAT(componentsSeparatedByNonAlphanumerics("e\u0301tude·x²½"), ElementsAre("e\u0301tude", "x²½"));
  // The Bengali cluster is joined by a sign of category Mn, so leaving marks out of the words
  // would split it.
  EXPECT_THAT(componentsSeparatedByNonAlphanumerics("ক্ষ١٢ 日本"), ElementsAre("ক্ষ١٢", "日本"));
  // The emoji is a symbol and "_" is punctuation, so both separate.
  EXPECT_THAT(componentsSeparatedByNonAlphanumerics("a😀b_c"), ElementsAre("a", "b", "c"));
}

TEST(SplittingTest, AtWhitespaceDropsEmptyPieces) {
  EXPECT_THAT(splitAtWhitespace("FISICA  II"), ElementsAre("FISICA", "II"));
  EXPECT_THAT(splitAtWhitespace("  sao \n paulo\t"), ElementsAre("sao", "paulo"));
  // Eight gaps make nine pieces. Between \r and \n lies an empty piece, which is dropped.
  EXPECT_THAT(splitAtWhitespace("a\u00A0b\u2003c\u3000d\u2028e\u0085f\r\ng\u000Bh\u000Ci"),
              ElementsAre("a", "b", "c", "d", "e", "f", "g", "h", "i"));
  EXPECT_THAT(splitAtWhitespace("a\u200Bb"), ElementsAre("a\u200Bb"));  // a zero-width space is no white space
  EXPECT_THAT(splitAtWhitespace("   "), ElementsAre());
  EXPECT_THAT(splitAtWhitespace(""), ElementsAre());
}

TEST(SplittingTest, TrimSetsDiffer) {
  const std::string text = "\n\t\u00A0 ¡Ana María! \u3000\r\n";
  EXPECT_EQ(trimmed(text, TrimSet::whitespaceAndNewlines), "¡Ana María!");
  // Trimming stops at the first character outside the set, and here that is the very first and the
  // very last one.
  EXPECT_EQ(trimmed(text, TrimSet::whitespace), text);  // starts with a line break
  EXPECT_EQ(trimmed("\t\u00A0 ¡Ana María! \u3000", TrimSet::whitespace), "¡Ana María!");
  // The no-break space is not in this set, so it shields whatever lies behind it.
  EXPECT_EQ(trimmed(" \t\u00A0Ana\u00A0\t ", TrimSet::spacesAndTabs), "\u00A0Ana\u00A0");
  EXPECT_EQ(trimmed(" Ana \n", TrimSet::spacesAndTabs), "Ana \n");
  // Guillemets, full stop and hyphen are all punctuation, but the inner hyphen stays because
  // trimming has stopped at the letters around it.
  EXPECT_EQ(trimmed("  «Ana-María.» ", TrimSet::whitespaceAndPunctuation), "Ana-María");
  EXPECT_EQ(trimmed("-- : José", TrimSet::whitespaceAndPunctuation), "José");
  EXPECT_EQ(trimmed("+Ana+", TrimSet::whitespaceAndPunctuation), "+Ana+");  // "+" is a symbol
}

TEST(SplittingTest, TrimmingEverythingGivesTheEmptyText) {
  EXPECT_EQ(trimmed(" \n\t ", TrimSet::whitespaceAndNewlines), "");
  EXPECT_EQ(trimmed("", TrimSet::whitespace), "");
  EXPECT_EQ(trimmed(".,;", TrimSet::whitespaceAndPunctuation), "");
}

}  // namespace
}  // namespace quorvel::text
