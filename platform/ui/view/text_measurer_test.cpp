/*
 * Checks measured widths by comparing them with each other, so no test depends on an exact width
 * of a glyph. The tests use the one shared measurer, whose caches carry over from test to test
 * when they run in one process.
 */
#include "platform/ui/view/text_measurer.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel {
namespace {

TEST(TextMeasurerTest, WidthGrowsWithSizeWeightAndTracking) {
  TextMeasurer& measurer = TextMeasurer::shared();
  const double body = measurer.width("Mathematics", Font::system(15));
  EXPECT_GT(body, 0);
  EXPECT_NEAR(measurer.width("Mathematics", Font::system(30)), 2 * body, 0.01);
  EXPECT_GT(measurer.width("Mathematics", Font::system(15, FontWeight::bold)), body);
  // The word has 11 letters and tracking counts after the last one too, so 0.5 adds 5.5 points.
  EXPECT_NEAR(measurer.width("Mathematics", Font::system(15), 0.5), body + 11 * 0.5, 0.01);
  EXPECT_GT(measurer.width("Mathematics", Font::system(15)), measurer.width("Math", Font::system(15)));
  EXPECT_EQ(measurer.width("", Font::system(15)), 0);
}

// Widths are kept by face and text: a text measured in one weight and then in another, or
// once more after thousands of others, must measure as it did the first time.
TEST(TextMeasurerTest, AWidthMeasuredAgainIsTheWidthMeasuredFirst) {
  TextMeasurer& measurer = TextMeasurer::shared();
  const Font regular = Font::system(15);
  const Font bold = Font::system(15, FontWeight::bold);
  const double first = measurer.width("Thermodynamics", regular);
  const double firstBold = measurer.width("Thermodynamics", bold);
  EXPECT_NE(first, firstBold);
  // 5000 distinct words exceed the 4096 texts a face keeps, so the regular cache is emptied on the
  // way and the regular check below shapes its text anew.
  for (int index = 0; index < 5000; ++index) {
    const std::string word = "Word" + std::to_string(index);
    EXPECT_GT(measurer.width(word, regular), measurer.width("W", regular)) << word;
  }
  EXPECT_DOUBLE_EQ(measurer.width("Thermodynamics", regular), first);
  EXPECT_DOUBLE_EQ(measurer.width("Thermodynamics", bold), firstBold);
  EXPECT_NEAR(measurer.width("Thermodynamics", Font::system(7.5)), first / 2, 1e-9);
}

TEST(TextMeasurerTest, MonospacedGlyphsShareOneAdvance) {
  TextMeasurer& measurer = TextMeasurer::shared();
  // Semibold is asked for on purpose of the choice of face: the monospaced design must win over
  // the weight.
  const Font mono = Font::system(24, FontWeight::semibold, FontDesign::monospaced);
  EXPECT_DOUBLE_EQ(measurer.width("iiii", mono), measurer.width("MMMM", mono));
  EXPECT_GT(measurer.width("MMMM", Font::system(24)), measurer.width("iiii", Font::system(24)));
}

}  // namespace
}  // namespace quorvel
