// Every operation on texts that are empty, very long or odd: lone combining marks,
// ill-formed UTF-8, emoji sequences, NUL characters. Nothing may crash, and what
// comes back is well-formed UTF-8, with U+FFFD where the input was ill-formed.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unicode/utf8.h>

#include "platform/text/case_mapping.h"
#include "platform/text/comparison.h"
#include "platform/text/folding.h"
#include "platform/text/graphemes.h"
#include "platform/text/regex.h"
#include "platform/text/splitting.h"
#include "platform/time/device_settings.h"

namespace quorvel::text {
namespace {

// U8_NEXT moves `offset` past one sequence and gives a negative code point when that sequence is
// ill-formed. The empty text counts as well-formed.
bool isWellFormed(const std::string& text) {
  int32_t offset = 0;
  auto length = static_cast<int32_t>(text.size());
  while (offset < length) {
    UChar32 codePoint = 0;
    U8_NEXT(text.data(), offset, length, codePoint);
    if (codePoint < 0) return false;
  }
  return true;
}

// The inputs that the loops below run through. The text with a NUL is built with its length, 3,
// because a string made from the bare literal would end at the NUL.
std::vector<std::string> oddTexts() {
  return {
      "",
      "\u0301",                     // a lone combining mark
      "\u0301\u0308\u0323 \u0301",  // marks on nothing and on a space
      "\xFF\xFE\xFD",               // bytes that never occur in UTF-8
      "ab\xC3",                     // a truncated sequence at the end
      "\xC0\xAF",                   // an overlong "/"
      "\xED\xA0\x80",               // an encoded surrogate
      "\xF4\x90\x80\x80",           // beyond U+10FFFF
      "a\xE2\x82"
      "z",                                                           // a truncated sequence inside
      std::string("a\0b", 3),                                        // NUL
      "\U0001F469\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466",  // a family ZWJ sequence
      "\U0001F44D\U0001F3FD\uFE0F\u20E3",                            // skin tone, variation selector, keycap
      "\u200D\u200D\uFE0F",                                          // joiners alone
      "\U0001F1F5",                                                  // half a flag
      "\r\n\r\r\n\n",
      std::string(1 << 20, 'a'),  // a megabyte of ASCII
      [] {
        // One round adds 23 bytes, so the text grows to 460,000 bytes of accents and joined emoji.
        std::string longText;
        for (int i = 0; i < 20000; ++i) longText += "Análise \u0301\U0001F469\u200D\U0001F467 ";
        return longText;
      }(),
      std::string(100000, '\x80'),  // a long run of stray continuation bytes
  };
}

class RobustnessTest : public testing::Test {
protected:
  // Gives each test the same zone and locale, so that results depending on them do not vary with
  // the machine or with an earlier test.
  void SetUp() override { setDeviceTimeZoneAndLocale("Europe/Berlin", "en_US"); }
};

TEST_F(RobustnessTest, IllFormedBytesBecomeReplacementCharacters) {
  EXPECT_EQ(fold("Ab\xFF", {.caseInsensitive = true}), "ab\uFFFD");
  // The cut-off sequence does not swallow the space after it: \xC3 alone becomes U+FFFD and the
  // space is still trimmed.
  EXPECT_EQ(trimmed(" a\xC3 ", TrimSet::whitespace), "a\uFFFD");
  // The two stray bytes become one U+FFFD each, which with a and b makes 4. The literal is in two
  // parts because b is a hex digit and would otherwise extend the \xFE escape.
  EXPECT_EQ(graphemeCount("a\xFF\xFE"
                          "b"),
            4u);
  EXPECT_EQ(graphemePrefix("\xFF"
                           "abc",
                           2),
            "\uFFFDa");
  EXPECT_EQ(uppercased("\xFF"
                       "a"),
            "\uFFFDA");
  // Comparison sees the replaced text, so a stray byte equals a real U+FFFD.
  EXPECT_EQ(plainCompare("\xFF", "\uFFFD"), std::weak_ordering::equivalent);
}

TEST_F(RobustnessTest, FoldingAndCase) {
  for (const std::string& text : oddTexts()) {
    EXPECT_TRUE(
        isWellFormed(fold(text, {.caseInsensitive = true, .diacriticInsensitive = true, .widthInsensitive = true})));
    // Turkish pairs its dotted and dotless i differently from other languages, so folding is also
    // run with that language.
    EXPECT_TRUE(isWellFormed(fold(text, {.caseInsensitive = true}, "tr")));
    EXPECT_TRUE(isWellFormed(lowercased(text)));
    EXPECT_TRUE(isWellFormed(uppercased(text)));
    EXPECT_TRUE(isWellFormed(titlecased(text)));
    EXPECT_TRUE(isWellFormed(uppercasingFirstCharacter(text)));
  }
}

TEST_F(RobustnessTest, SplittingAndTrimming) {
  for (const std::string& text : oddTexts()) {
    // Only the form of the pieces is checked here; which pieces come out is the business of the
    // splitting tests.
    for (const std::string& piece : componentsSeparatedByNonAlphanumerics(text)) EXPECT_TRUE(isWellFormed(piece));
    for (const std::string& piece : splitAtWhitespace(text)) EXPECT_TRUE(isWellFormed(piece));
    // Lists all four values of TrimSet by hand, so a new value has to be added here to be covered.
    for (TrimSet set : {TrimSet::whitespaceAndNewlines, TrimSet::whitespace, TrimSet::spacesAndTabs,
                        TrimSet::whitespaceAndPunctuation}) {
      EXPECT_TRUE(isWellFormed(trimmed(text, set)));
    }
  }
}

TEST_F(RobustnessTest, Graphemes) {
  for (const std::string& text : oddTexts()) {
    std::vector<std::string> characters = graphemes(text);
    // Listing the characters and counting them must agree on where the boundaries lie.
    EXPECT_EQ(characters.size(), graphemeCount(text));
    EXPECT_TRUE(isWellFormed(graphemePrefix(text, 10)));
    // Counting the prefix again must give the number asked for, or the whole count when the text
    // is shorter: a text of 3 characters gives 3, not 10.
    EXPECT_EQ(graphemeCount(graphemePrefix(text, 10)), std::min<std::size_t>(10, characters.size()));
    // The limit of 50 keeps the loop short for the megabyte text, which has 1,048,576 characters.
    for (std::size_t index = 0; index < std::min<std::size_t>(characters.size(), 50); ++index) {
      EXPECT_TRUE(isWellFormed(characters[index]));
      // The answers are not looked at; the calls just have to return for odd input.
      isNumber(characters[index]);
      isLetter(characters[index]);
    }
  }
}

TEST_F(RobustnessTest, ComparisonAndSearch) {
  std::vector<std::string> texts = oddTexts();
  for (const std::string& first : texts) {
    for (const std::string& second : texts) {
      // Leaves out pairs of two different long texts, while a long text still meets itself and the
      // short ones. Comparing addresses works because both loops run over the same vector; a
      // second call of oddTexts would give other objects.
      if (first.size() > 1000 && second.size() > 1000 && &first != &second) continue;
      // Swapping the arguments must reverse the answer. `0 <=> order` does the reversing: less
      // becomes greater and equivalent stays as it is.
      EXPECT_EQ(localizedCaseInsensitiveCompare(first, second), 0 <=> localizedCaseInsensitiveCompare(second, first));
      EXPECT_EQ(localizedStandardCompare(first, second), 0 <=> localizedStandardCompare(second, first));
      EXPECT_EQ(plainCompare(first, second), 0 <=> plainCompare(second, first));
    }
    localizedCaseInsensitiveContains(first, "a\u0301");
    localizedCaseInsensitiveContains(first, "\U0001F469\u200D\U0001F467");
    // Here the odd text is what is searched for, the empty one included; texts of 1000 bytes or
    // more are left out.
    if (first.size() < 1000) localizedCaseInsensitiveContains("abc \u0301 \U0001F469", first);
  }
}

TEST_F(RobustnessTest, Regex) {
  const Regex word(R"(\b\w+\b)");
  for (const std::string& text : oddTexts()) {
    // Having no match is a valid outcome, as for the empty text, so only a match that exists is
    // checked.
    std::optional<std::string> match = word.firstMatch(text);
    if (match) {
      EXPECT_TRUE(isWellFormed(*match));
    }
    word.countMatches(text);
  }
}

}  // namespace
}  // namespace quorvel::text
