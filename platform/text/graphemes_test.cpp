/*
 * Checks counting, splitting and cutting on characters made of several code points, then the
 * number and letter properties, which depend on a character's first code point alone.
 */
#include "platform/text/graphemes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quorvel::text {
namespace {

using testing::ElementsAre;

const std::string family = "\U0001F469\u200D\U0001F469\u200D\U0001F467";  // one emoji ZWJ sequence
const std::string flag = "\U0001F1F5\U0001F1F9";                          // regional indicators P T

TEST(GraphemesTest, CountsUserPerceivedCharacters) {
  EXPECT_EQ(graphemeCount(""), 0u);
  EXPECT_EQ(graphemeCount("excellent work"), 14u);
  EXPECT_EQ(graphemeCount("e\u0301"), 1u);
  EXPECT_EQ(graphemeCount(family), 1u);
  // Regional indicators pair up from the start of the run, so four of them make two flags.
  EXPECT_EQ(graphemeCount(flag + flag), 2u);
  // The text is ASCII but has four bytes for three characters; the carriage return keeps it off
  // the byte-counting short cut.
  EXPECT_EQ(graphemeCount("a\r\nb"), 3u);
  EXPECT_EQ(graphemeCount("한국어"), 3u);
  EXPECT_EQ(graphemeCount("\u1112\u1161\u11AB"), 1u);  // a decomposed Hangul syllable
  EXPECT_THAT(graphemes("a" + family + "e\u0301"), ElementsAre("a", family, "e\u0301"));
  EXPECT_THAT(graphemes(""), ElementsAre());
}

TEST(GraphemesTest, PrefixesCutBetweenCharacters) {
  // The tenth character is the space, and it is kept: a prefix is not trimmed.
  EXPECT_EQ(graphemePrefix("excellent work", 10), "excellent ");
  EXPECT_EQ(graphemePrefix("15.5", 10), "15.5");
  EXPECT_EQ(graphemePrefix("", 10), "");
  EXPECT_EQ(graphemePrefix("abc", 0), "");
  // Two characters here are four code points; cutting by code points would return only the first
  // "é".
  EXPECT_EQ(graphemePrefix("e\u0301e\u0301e\u0301", 2), "e\u0301e\u0301");
  EXPECT_EQ(graphemePrefix(family + family, 1), family);
  EXPECT_EQ(graphemePrefix("a\r\nb", 2), "a\r\n");
}

TEST(GraphemesTest, NumberIsAnyUnicodeNumeric) {
  for (const char* number : {"7", "٣", "৫", "⅚", "Ⅻ", "²", "〇", "𝟠", "１"}) EXPECT_TRUE(isNumber(number)) << number;
  for (const char* other : {"a", " ", "-", ".", "", "😀"}) EXPECT_FALSE(isNumber(other)) << other;
}

TEST(GraphemesTest, LetterIsAlphabetic) {
  // "Ⅻ" passes both tests, so being a number does not exclude being a letter.
  for (const char* letter : {"a", "Z", "é", "e\u0301", "ß", "ж", "日", "ক্ষ", "Ⅻ"})
    EXPECT_TRUE(isLetter(letter)) << letter;
  // A combining accent is not alphabetic by itself, though "e" followed by it is a letter because
  // the "e" comes first.
  for (const char* other : {"7", " ", "-", "'", "", "😀", "\u0301"}) EXPECT_FALSE(isLetter(other)) << other;
}

}  // namespace
}  // namespace quorvel::text
