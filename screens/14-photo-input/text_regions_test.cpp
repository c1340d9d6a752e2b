/*
 * Checks the box conversion with hand-made rectangles, then runs a real detection on a fixture
 * picture. The last test follows one TextRegions through a first picture, the same picture again
 * and a new one, and has to pump the main queue because results arrive there.
 */
#include "screens/14-photo-input/text_regions.h"

#include <gtest/gtest.h>

#include "platform/image/test_bitmap.h"
#include "platform/runtime/testing/run_task.h"
#include "server/reader/testing/fixture_pictures.h"

namespace quorvel {
namespace {

TEST(TextRegionsTest, BoxesTurnTopDownDropSlivers) {
  // The second and third boxes lie exactly on the limits 0.01 and 0.004 and go, since both
  // comparisons are strict. The last has area 0.08 against 0.02 for the first, so it leads, with y
  // = 1 - (0.1 + 0.2) = 0.7.
  const std::vector<NormalizedRect> boxes =
      overlayBoxes({{0.1, 0.7, 0.2, 0.1}, {0.0, 0.0, 0.01, 0.5}, {0.0, 0.0, 0.5, 0.004}, {0.5, 0.1, 0.4, 0.2}});
  const std::vector<NormalizedRect> expected = {{0.5, 0.7, 0.4, 0.2}, {0.1, 0.2, 0.2, 0.1}};
  ASSERT_EQ(boxes.size(), expected.size());
  for (std::size_t index = 0; index < boxes.size(); ++index) {
    EXPECT_NEAR(boxes[index].x, expected[index].x, 1e-9);
    EXPECT_NEAR(boxes[index].y, expected[index].y, 1e-9);
    EXPECT_NEAR(boxes[index].width, expected[index].width, 1e-9);
    EXPECT_NEAR(boxes[index].height, expected[index].height, 1e-9);
  }
}

TEST(TextRegionsTest, OnlyTheEightyLargestRemainLargestFirstEqualAreasInOrder) {
  std::vector<NormalizedRect> found;
  // Widths cycle through 0.02, 0.03 and 0.04, thirty boxes of each, so the cut to 80 takes ten of
  // the narrowest. x grows with the index, which lets the loop below see whether equal areas kept
  // their order.
  for (int index = 0; index < 90; ++index) found.push_back({index / 100.0, 0.5, 0.02 + (index % 3) * 0.01, 0.02});
  const std::vector<NormalizedRect> boxes = overlayBoxes(found);
  ASSERT_EQ(boxes.size(), maximumTextRegions);
  for (std::size_t index = 1; index < boxes.size(); ++index) {
    const double before = boxes[index - 1].width * boxes[index - 1].height,
                 area = boxes[index].width * boxes[index].height;
    EXPECT_GE(before, area);
    if (before == area) {
      EXPECT_LT(boxes[index - 1].x, boxes[index].x);
    }
  }
}

TEST(TextRegionsTest, ATimetablePictureLightsUpItsTextOnceAndANewPictureStartsEmpty) {
  const std::vector<server::reader::testing::TimetableFixture> fixtures =
      server::reader::testing::timetableFixtures(server::reader::testing::Wear::Clean);
  ASSERT_FALSE(fixtures.empty());
  const ImageRef timetable = Image::decode(fixtures.front().image);
  ASSERT_NE(timetable, nullptr);
  const std::shared_ptr<TextRegions> regions = TextRegions::create();
  regions->analyze(timetable);
  EXPECT_EQ(regions->source.get(), timetable.get());
  runMainQueueUntil([&] { return !regions->boxes.get().empty(); });
  const std::vector<NormalizedRect> boxes = regions->boxes.get();
  EXPECT_LE(boxes.size(), maximumTextRegions);
  for (const NormalizedRect& box : boxes) {
    EXPECT_GE(box.x, 0);
    EXPECT_GE(box.y, 0);
    EXPECT_LE(box.x + box.width, 1.0001);
    EXPECT_LE(box.y + box.height, 1.0001);
  }

  regions->analyze(timetable);
  EXPECT_EQ(regions->boxes.get(), boxes) << "the same picture is not analysed again";

  const ImageRef blank = Image::decode(testing::patternBitmap(40, 40));
  // The main queue does not run between this call and the checks, so they see only what analyze
  // does before it returns.
  regions->analyze(blank);
  EXPECT_TRUE(regions->boxes.get().empty()) << "a new picture empties the boxes at once";
  EXPECT_EQ(regions->source.get(), blank.get());
}

}  // namespace
}  // namespace quorvel
