#include "platform/ui/view/text_measurer.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(TextMeasurerTest, WidthGrowsWithSizeWeightAndTracking) {
  TextMeasurer& measurer = TextMeasurer::shared();
  const double body = measurer.width("Mathematics", Font::system(15));
  EXPECT_GT(body, 0);
  EXPECT_NEAR(measurer.width("Mathematics", Font::system(30)), 2 * body, 0.01);
  EXPECT_GT(measurer.width("Mathematics", Font::system(15, FontWeight::bold)), body);
  EXPECT_NEAR(measurer.width("Mathematics", Font::system(15), 0.5), body + 11 * 0.5, 0.01);
  EXPECT_GT(measurer.width("Mathematics", Font::system(15)), measurer.width("Math", Font::system(15)));
  EXPECT_EQ(measurer.width("", Font::system(15)), 0);
}

TEST(TextMeasurerTest, MonospacedGlyphsShareOneAdvance) {
  TextMeasurer& measurer = TextMeasurer::shared();
  const Font mono = Font::system(24, FontWeight::semibold, FontDesign::monospaced);
  EXPECT_DOUBLE_EQ(measurer.width("iiii", mono), measurer.width("MMMM", mono));
  EXPECT_GT(measurer.width("MMMM", Font::system(24)), measurer.width("iiii", Font::system(24)));
}

}  // namespace
}  // namespace quorvel
