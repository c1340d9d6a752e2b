#include <gtest/gtest.h>

#include "services/card/card_scanner.h"
#include "services/card/testing/card_photos.h"

namespace quorvel {
namespace {

using namespace CardScanner;

ImageRef flatGrey(int width, int height, unsigned char level) {
  return Image::fromGrayPixels(width, height,
                               std::string(static_cast<std::size_t>(width) * height, static_cast<char>(level)));
}

TEST(CardEnhancementTest, PicturesUnderNinePixelsEitherWayAreNotEnhanced) {
  EXPECT_EQ(enhance(*flatGrey(8, 100, 200)), nullptr);
  EXPECT_EQ(enhance(*flatGrey(100, 8, 200)), nullptr);
  const ImageRef smallest = enhance(*flatGrey(9, 9, 200));
  ASSERT_TRUE(smallest);
  EXPECT_EQ(smallest->width(), 9);
}

TEST(CardEnhancementTest, GridFiltersClipTheirWindowAtTheBorders) {
  // 3 columns × 2 rows.
  const std::vector<float> grid = {0.1f, 0.9f, 0.3f,  //
                                   0.4f, 0.2f, 0.6f};
  EXPECT_EQ(dilateGrid(grid, 3, 2, 1), (std::vector<float>{0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f}));
  EXPECT_EQ(dilateGrid(grid, 3, 2, 0), grid);
  const std::vector<float> blurred = blurGrid(grid, 3, 2, 1);
  EXPECT_FLOAT_EQ(blurred[0], (0.1f + 0.9f + 0.4f + 0.2f) / 4);
  EXPECT_FLOAT_EQ(blurred[1], (0.1f + 0.9f + 0.3f + 0.4f + 0.2f + 0.6f) / 6);
  EXPECT_FLOAT_EQ(blurred[5], (0.9f + 0.3f + 0.2f + 0.6f) / 4);
}

TEST(CardEnhancementTest, HistogramLevels) {
  std::array<int, 256> histogram{};
  histogram[10] = 50;
  histogram[200] = 50;
  EXPECT_FLOAT_EQ(histogramLevel(0.01, 10, 10, histogram), 10 / 255.0f);
  EXPECT_FLOAT_EQ(histogramLevel(0.5, 10, 10, histogram), 10 / 255.0f);
  EXPECT_FLOAT_EQ(histogramLevel(0.51, 10, 10, histogram), 200 / 255.0f);
  EXPECT_FLOAT_EQ(histogramLevel(0.01, 9, 9, std::array<int, 256>{}), 0.0f) << "k is 0 under 100 pixels";
  EXPECT_FLOAT_EQ(histogramLevel(0.96, 10, 10, std::array<int, 256>{}), 1.0f) << "no bin reaches k";
}

TEST(CardEnhancementTest, AShadowIsLightenedAndTheContrastStretched) {
  const testing::PhotoCorners straight = {{{100, 100}, {1300, 100}, {1300, 857}, {100, 857}}};
  const ImageRef photo =
      testing::photographCard(*testing::drawCard({}), straight, testing::Lighting::shadowFromTheLeft);
  const ImageRef enhanced = enhance(*photo);
  ASSERT_TRUE(enhanced);
  ASSERT_EQ(enhanced->width(), photo->width());
  // Plain card white in the shadowed left part and the lit right part.
  const auto shadowed = [](const Image& image) { return testing::meanLuminance(image, 150, 800, 60, 40); };
  const auto lit = [](const Image& image) { return testing::meanLuminance(image, 1200, 800, 60, 40); };
  ASSERT_GT(lit(*photo) - shadowed(*photo), 60) << "the photo has its shadow";
  EXPECT_GT(shadowed(*enhanced) / lit(*enhanced), shadowed(*photo) / lit(*photo) + 0.1) << "the shadow is evened out";
  // The contrast is stretched: the card's white goes up to white, the dark table down to black.
  const auto table = [](const Image& image) { return testing::meanLuminance(image, 1330, 20, 50, 50); };
  EXPECT_GT(lit(*enhanced), lit(*photo) + 15);
  EXPECT_GT(lit(*enhanced), 245);
  EXPECT_LT(table(*enhanced), table(*photo) - 10);
}

TEST(CardEnhancementTest, ANearlyFlatPictureIsStretchedOverAtLeastAFifthOfTheRange) {
  // Luminance 100 to 104 from left to right: the curve spans at least 0.2 of the range,
  // so the few levels are spread over a few dozen at most, not over the whole range.
  std::string grey;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 100; ++x) grey += static_cast<char>(100 + x / 20);
  const ImageRef enhanced = enhance(*Image::fromGrayPixels(100, 40, grey));
  ASSERT_TRUE(enhanced);
  const std::string after = enhanced->grayPixels();
  const auto [darkest, lightest] = std::minmax_element(after.begin(), after.end(), [](char a, char b) {
    return static_cast<unsigned char>(a) < static_cast<unsigned char>(b);
  });
  EXPECT_LT(static_cast<unsigned char>(*lightest) - static_cast<unsigned char>(*darkest), 40);
}

}  // namespace
}  // namespace quorvel
