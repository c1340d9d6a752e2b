#include <gtest/gtest.h>

#include "platform/runtime/testing/run_task.h"
#include "services/card/card_scanner.h"
#include "services/card/testing/card_photos.h"

namespace quorvel {
namespace {

using namespace CardScanner;

constexpr double tableWidth = 1400, tableHeight = 1000;

// The photo's pixel corners as the reader gives them: normalised, from the bottom-left.
CardQuad quadOf(const testing::PhotoCorners& corners) {
  const auto normalised = [](const std::array<double, 2>& pixel) {
    return NormalizedPoint{pixel[0] / tableWidth, 1 - pixel[1] / tableHeight};
  };
  return {.tl = normalised(corners[0]),
          .tr = normalised(corners[1]),
          .bl = normalised(corners[3]),
          .br = normalised(corners[2])};
}

void expectNear(const CardQuad& found, const CardQuad& expected) {
  constexpr double tolerance = 0.012;
  for (const auto& [a, b] :
       {std::pair{found.tl, expected.tl}, {found.tr, expected.tr}, {found.bl, expected.bl}, {found.br, expected.br}}) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
  }
}

// The school's dark band runs along the top of an upright card.
void expectUpright(const Image& card) {
  EXPECT_GT(card.width(), card.height());
  EXPECT_NEAR(static_cast<double>(card.width()) / card.height(), 856.0 / 540, 0.08);
  const int band = card.height() / 12;
  EXPECT_LT(testing::meanLuminance(card, 0, 0, card.width(), band) + 60,
            testing::meanLuminance(card, 0, card.height() - band, card.width(), band));
}

std::string nameOn(const ImageRef& card) { return readCard({card}).name; }

const testing::PhotoCorners atAnAngle = {{{300, 180}, {1150, 260}, {1100, 800}, {260, 700}}};

TEST(CardOutlineTest, ACardAtAnAngleIsFoundCutOutAndStraightened) {
  const ImageRef photo = testing::photographCard(*testing::drawCard({}), atAnAngle);
  const std::optional<CardQuad> quad = detectQuad(*photo);
  ASSERT_TRUE(quad);
  expectNear(*quad, quadOf(atAnAngle));

  const ScanResult scanned = runTask(scan(photo));
  EXPECT_EQ(scanned.quad, quad);
  ASSERT_TRUE(scanned.image);
  expectUpright(*scanned.image);
  EXPECT_EQ(nameOn(scanned.image), "Maria Garcia Lopez");

  // The corner editor's corners: no trim, the same card.
  const ImageRef straightened = runTask(straighten(photo, quadOf(atAnAngle)));
  ASSERT_TRUE(straightened);
  expectUpright(*straightened);
  EXPECT_GT(straightened->width(), scanned.image->width()) << "only the automatic scan trims";
}

TEST(CardOutlineTest, ACardUpsideDownOrOnItsSideComesBackUpright) {
  struct Case {
    const char* how;
    testing::PhotoCorners corners;
  };
  const Case cases[] = {
      {"upside down", {{{1100, 800}, {260, 700}, {300, 180}, {1150, 260}}}},
      {"turned a quarter clockwise", {{{860, 150}, {860, 850}, {420, 850}, {420, 150}}}},
      {"turned a quarter counter-clockwise", {{{420, 850}, {420, 150}, {860, 150}, {860, 850}}}},
  };
  const ImageRef card = testing::drawCard({});
  for (const Case& test : cases) {
    SCOPED_TRACE(test.how);
    const ScanResult scanned = runTask(scan(testing::photographCard(*card, test.corners)));
    ASSERT_TRUE(scanned.quad);
    ASSERT_TRUE(scanned.image);
    expectUpright(*scanned.image);
    EXPECT_EQ(nameOn(scanned.image), "Maria Garcia Lopez");
  }
}

TEST(CardOutlineTest, ACardTooSkewedForTheRectanglesIsFoundByItsOutline) {
  // The corners are some 38 degrees off square, beyond the rectangles' tolerance of 30.
  const testing::PhotoCorners skewed = {{{250, 250}, {950, 250}, {1300, 700}, {600, 700}}};
  const ImageRef photo = testing::photographCard(*testing::drawCard({}), skewed);
  EXPECT_TRUE(detectRectangles(*photo, {.minimumAspectRatio = 0.3, .quadratureTolerance = 30, .maximumObservations = 8})
                  .empty());
  const std::optional<CardQuad> quad = detectQuad(*photo);
  ASSERT_TRUE(quad);
  expectNear(*quad, quadOf(skewed));
}

TEST(CardOutlineTest, APhotoWithoutACardIsOnlyEnhancedAndNoPhotoIsReturnedAsItIs) {
  const ImageRef table =
      testing::photographCard(*Image::fromGrayPixels(1, 1, "\x46"), {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}});
  const ScanResult scanned = runTask(scan(table));
  EXPECT_EQ(scanned.quad, std::nullopt);
  ASSERT_TRUE(scanned.image);
  EXPECT_EQ(scanned.image->rgbaPixels(), enhance(*table)->rgbaPixels());

  const ScanResult nothing = runTask(scan(nullptr));
  EXPECT_EQ(nothing.image, nullptr);
  EXPECT_EQ(nothing.quad, std::nullopt);
  EXPECT_EQ(runTask(straighten(nullptr, quadOf(atAnAngle))), nullptr);
}

TEST(CardOutlineTest, TheTrimTakesOffTwoPointSixPercentOfTheShorterSide) {
  const ImageRef plain = Image::fromGrayPixels(1200, 800, std::string(1200 * 800, static_cast<char>(0xC8)));
  const CardQuad exact{.tl = {100 / 1200.0, 715 / 800.0},
                       .tr = {1100 / 1200.0, 715 / 800.0},
                       .bl = {100 / 1200.0, 85 / 800.0},
                       .br = {1100 / 1200.0, 85 / 800.0}};
  const ImageRef whole = correctPerspective(*plain, exact, CardEdges::kept);
  const ImageRef trimmed = correctPerspective(*plain, exact, CardEdges::trimmed);
  ASSERT_TRUE(whole && trimmed);
  EXPECT_EQ(std::pair(whole->width(), whole->height()), std::pair(1000, 630));
  EXPECT_EQ(std::pair(trimmed->width(), trimmed->height()), std::pair(1000 - 2 * 16, 630 - 2 * 16));
}

TEST(CardOutlineTest, OnlySideRatiosFromOnePointOneTwoToTwoPointSixAreCandidates) {
  // Upright rectangles in a 1000 × 1000 photo, 312.5 or 390.625 pixels wide: exact in binary.
  const auto rectangle = [](double width, double height) {
    return RectangleObservation{.topLeft = {0.1, 0.1 + height},
                                .topRight = {0.1 + width, 0.1 + height},
                                .bottomLeft = {0.1, 0.1},
                                .bottomRight = {0.1 + width, 0.1},
                                .boundingBox = {0.1, 0.1, width, height},
                                .confidence = 1};
  };
  struct Case {
    double width;
    double height;
    bool candidate;
  };
  const Case cases[] = {{0.390625, 0.4296875, false},  // 1.1
                        {0.390625, 0.4375, true},      // 1.12
                        {0.8125, 0.3125, true},        // 2.6, lying
                        {0.3125, 0.84375, false},      // 2.7
                        {0, 0.5, false}};
  for (const Case& test : cases) {
    const std::vector<QuadCandidate> candidates = quadCandidates({rectangle(test.width, test.height)}, 1000, 1000);
    ASSERT_EQ(candidates.size(), test.candidate ? 1u : 0u) << test.width << " × " << test.height;
    if (test.candidate) {
      EXPECT_DOUBLE_EQ(candidates[0].score, test.width * test.height);
    }
  }
  // Sides are measured in pixels: a square in normalised terms is a 2:1 card in a 2000 × 1000 photo.
  EXPECT_EQ(quadCandidates({rectangle(0.4, 0.4)}, 2000, 1000).size(), 1u);
}

}  // namespace
}  // namespace quorvel
