/*
 * Tests the corner editor at two levels: its static geometry helpers against numbers worked out by
 * hand, and the whole view driven by simulated drags and taps. The view tests share one fixture
 * that draws a photo, lets the scanner find the outline and uses that outline both as the start
 * and as the reset target. Because the editor stays open after "Done", a test can tap it in the
 * middle of a drag to sample the current selection. Expected corners are computed with the same
 * geometry helpers, so the first group of tests underpins the second.
 */
#include "screens/19-card/card_crop_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/container/testing/temporary_container.h"
#include "platform/ui/testing/view_tester.h"
#include "platform/ui/view/view_node.h"
#include "services/card/testing/card_photos.h"

namespace quorvel {
namespace {

using CardQuad = CardScanner::CardQuad;
using Rect = CardCropView::ImageRect;

// The card at an angle on the table, 1400 × 1000 pixels.
ImageRef tablePhoto() {
  return testing::photographCard(*testing::drawCard({.code128 = "20231234"}),
                                 {{{260, 210}, {1130, 260}, {1090, 820}, {230, 760}}});
}

// The 26 points are taken off both ends before fitting. In the first case that leaves 338 × 508
// for a 1400 × 1000 photo, so the width decides: 338 / 1400 × 1000 gives the height of 241.43, and
// the rest is split evenly above and below.
TEST(CardCropGeometryTest, ThePhotoFitsWith26PointsFreeAndCentred) {
  struct Case {
    Size area, photo;
    Rect expected;
  };
  const Case cases[] = {
      {{390, 560}, {1400, 1000}, {26, (560 - 241.42857142857142) / 2, 338, 241.42857142857142}},
      {{600, 400}, {1000, 1000}, {(600 - 348) / 2.0, 26, 348, 348}},
      // Too small an area and a photo of no size are floored at 1.
      {{40, 40}, {100, 50}, {19.5, 19.75, 1, 0.5}},
      {{200, 200}, {0, 0}, {100, 100, 0, 0}},
  };
  for (const Case& testCase : cases) {
    const Rect rect = CardCropView::imageRect(testCase.area, testCase.photo);
    EXPECT_NEAR(rect.minX, testCase.expected.minX, 1e-9);
    EXPECT_NEAR(rect.minY, testCase.expected.minY, 1e-9);
    EXPECT_NEAR(rect.width, testCase.expected.width, 1e-9);
    EXPECT_NEAR(rect.height, testCase.expected.height, 1e-9);
  }
}

// View points grow downwards and normalised points upwards, so y is flipped. For {0.5, 0.25} in
// this rectangle, x is 10 + 0.5 × 200 = 110 and y is 20 + 0.75 × 100 = 95.
TEST(CardCropGeometryTest, PointsConvertBothWaysAndClampToThePhoto) {
  const Rect rect{10, 20, 200, 100};
  EXPECT_EQ(CardCropView::viewPoint(rect, {0, 1}), (Point{10, 20})) << "y grows upwards";
  EXPECT_EQ(CardCropView::viewPoint(rect, {0.5, 0.25}), (Point{110, 95}));
  EXPECT_EQ(CardCropView::normalizedPoint(rect, {110, 95}), (NormalizedPoint{0.5, 0.25}));
  EXPECT_EQ(CardCropView::normalizedPoint(rect, {-50, 400}), (NormalizedPoint{0, 0}));
  EXPECT_EQ(CardCropView::normalizedPoint(rect, {900, -400}), (NormalizedPoint{1, 1}));
  // A rectangle without size divides zero by zero. NaN compares unequal to everything, itself
  // included, so this fails if the clamp lets it through.
  EXPECT_EQ(CardCropView::normalizedPoint({0, 0, 0, 0}, {0, 0}), (NormalizedPoint{0, 0})) << "0/0 becomes 0";
}

TEST(CardCropGeometryTest, AcceptsOnlyConvexSelectionsWithLongEnoughSides) {
  using Points = std::array<Point, 4>;
  struct Case {
    const char* name;
    Points points;
    bool acceptable;
  };
  // The last two shapes have sides of at least 60 points, so the length rule accepts them and the
  // turning rule alone must reject them. In the last one, {30, 30} lies on the inner side of the
  // line from {100, 0} to {0, 100}.
  const Case cases[] = {
      {"a rectangle", {{{0, 0}, {100, 0}, {100, 60}, {0, 60}}}, true},
      {"the same turning the other way", {{{0, 0}, {0, 60}, {100, 60}, {100, 0}}}, true},
      {"a side of exactly 56", {{{0, 0}, {56, 0}, {56, 60}, {0, 60}}}, true},
      {"a side of 55.9", {{{0, 0}, {55.9, 0}, {55.9, 60}, {0, 60}}}, false},
      {"folded over itself", {{{0, 0}, {100, 60}, {100, 0}, {0, 60}}}, false},
      {"a corner turned inward", {{{0, 0}, {100, 0}, {30, 30}, {0, 100}}}, false},
  };
  for (const Case& testCase : cases)
    EXPECT_EQ(CardCropView::isAcceptable(testCase.points, 56), testCase.acceptable) << testCase.name;
}

TEST(CardCropGeometryTest, TheOutlineRadiusIsHalfTheShortestSideAtMostAFewPercentOfTheLongest) {
  // Half the shortest side would be 100 here, so the cap of 13.8 applies. In the thin shape below,
  // half of 10 is 5, well under its cap of 46.
  EXPECT_NEAR(CardCropView::outlineRadius({{{0, 0}, {300, 0}, {300, 200}, {0, 200}}}), 0.046 * 300, 1e-9);
  EXPECT_NEAR(CardCropView::outlineRadius({{{0, 0}, {1000, 0}, {1000, 10}, {0, 10}}}), 5, 1e-9);
  const Path path = CardCropView::outlinePath({400, 300}, {{{0, 0}, {300, 0}, {300, 200}, {0, 200}}});
  // It starts half way up the left side and rounds every corner with an arc.
  EXPECT_TRUE(path.svgData().starts_with("M0 100")) << path.svgData();
  // In SVG path data an absolute arc is the letter A, and neither numbers nor the other commands
  // contain it, so counting letters counts arcs.
  std::size_t arcs = 0;
  for (char letter : path.svgData()) arcs += letter == 'A';
  EXPECT_EQ(arcs, 4u) << path.svgData();
}

TEST(CardCropGeometryTest, TheLoupeSitsAboveTheCornerUnlessTooNearTheTopAndStaysInsideTheSides) {
  struct Case {
    Point corner;
    Point centre;
  };
  // The offset is half the loupe (52) plus a gap of 38, so 90 in all. At y = 145 the loupe's top
  // edge is still 3 points inside the area; at 144 it would be 2, and the loupe flips below to
  // 234. Sideways the centre stays between 8 + 52 = 60 and 390 - 60 = 330.
  const Case cases[] = {
      {{200, 300}, {200, 300 - 52 - 38}}, {{200, 145}, {200, 145 - 52 - 38}},
      {{200, 144}, {200, 144 + 52 + 38}}, {{10, 300}, {60, 210}},
      {{385, 300}, {330, 210}},
  };
  for (const Case& testCase : cases) EXPECT_EQ(CardCropView::loupeCenter(testCase.corner, 390, 104), testCase.centre);
}

// The editor on the drawn photo at the area's first size (390 × 560), starting at the
// outline the reader finds.
class CardCropViewTest : public ::testing::Test {
protected:
  // The photo and the outline must be set before the editor is created, since its builder reads
  // both through `this`. A failed assertion leaves SetUp before the empty optional is
  // dereferenced, and the test body is then skipped.
  void SetUp() override {
    photo = tablePhoto();
    const std::optional<CardQuad> found = CardScanner::detectQuad(*photo);
    ASSERT_TRUE(found) << "the reader finds the drawn card";
    detected = *found;
    editor = std::make_unique<ViewTester>([this](ViewContext&) {
      return CardCropView{.image = photo,
                          .resetTo = detected,
                          .onDone = [this](CardQuad quad) { done.push_back(quad); },
                          .onCancel = [this] { ++cancels; },
                          .quad = detected}
          .body();
    });
  }

  // Must match the area size the tester lays out and the size of the drawn photo, otherwise the
  // expected points in the drag tests are off.
  Rect rect() const { return CardCropView::imageRect({390, 560}, {1400, 1000}); }
  bool resetEnabled() const { return editor->find(ViewTester::text("Reset")).enabled; }
  // Returns the selection as it stands, even while a drag is still open. Every call adds an entry
  // to `done`, and the tap must have reported one before `back()` is read.
  CardQuad finish() {
    editor->tap(ViewTester::text("Done"));
    return done.back();
  }
  // `translation` is the total distance from where the drag began, not the step since the last
  // call. With the default phase the finger stays down, so further calls continue the same drag.
  void drag(const char* label, Point translation, GesturePhase phase = GesturePhase::changing) {
    editor->drag(ViewTester::label(label), translation, phase);
  }
  // A running total since the editor was created, so a test compares it before and after rather
  // than expecting it to start again.
  std::size_t haptics() const {
    std::size_t count = 0;
    for (const ViewCommands::Command& command : editor->commands())
      count += command == ViewCommands::Command{"haptic", "light", {}, false};
    return count;
  }

  // The view reads the accent the student chose, from a folder of the test's own.
  TemporaryContainer home;
  ImageRef photo;
  CardQuad detected;
  std::vector<CardQuad> done;
  int cancels = 0;
  // Declared last and so destroyed first: its callbacks write to `done` and `cancels`, and its
  // view reads from the folder in `home`.
  std::unique_ptr<ViewTester> editor;
};

TEST_F(CardCropViewTest, ShowsThePhotoTheFourHandlesAndTheTexts) {
  EXPECT_TRUE(editor->shows("Adjust the card"));
  EXPECT_TRUE(editor->shows("Drag each dot to a corner of the card."));
  for (const char* label : {"Top left corner", "Top right corner", "Bottom right corner", "Bottom left corner"})
    EXPECT_EQ(editor->find(ViewTester::label(label)).node->style.rare().accessibilityHint, "Drag to move the corner")
        << label;
  EXPECT_NE(editor->page().app.find("memory-image/"), std::string::npos) << "the photo is served from memory";
  EXPECT_FALSE(resetEnabled()) << "the selection starts at the reset target";
  EXPECT_FALSE(editor->exists(ViewTester::identity("loupe")));
}

TEST_F(CardCropViewTest, DraggingACornerMovesItWithTheLoupeAndAHapticAtTheStartOnly) {
  drag("Top left corner", {0, 0});
  EXPECT_TRUE(editor->exists(ViewTester::identity("loupe"))) << "a touch without movement activates the corner";
  EXPECT_EQ(haptics(), 1u);
  EXPECT_EQ(finish(), detected) << "no movement, no change";

  drag("Top left corner", {-20, 10});
  drag("Top left corner", {-40, 20});
  EXPECT_EQ(haptics(), 1u) << "one haptic per drag";
  EXPECT_TRUE(resetEnabled());
  // The two drags above give {-40, 20} in total. Adding up the steps would give {-60, 30} and miss
  // this point.
  const Point start = CardCropView::viewPoint(rect(), detected.tl);
  const NormalizedPoint expected = CardCropView::normalizedPoint(rect(), {start.x - 40, start.y + 20});
  CardQuad moved = detected;
  moved.tl = expected;
  EXPECT_EQ(finish(), moved) << "the translation counts from where the drag began";

  // Ends with the same translation as the last change, so the end itself moves nothing and what is
  // checked is that the loupe goes.
  drag("Top left corner", {-40, 20}, GesturePhase::ended);
  EXPECT_FALSE(editor->exists(ViewTester::identity("loupe")));
  editor->tap(ViewTester::text("Reset"));
  EXPECT_FALSE(resetEnabled());
  EXPECT_EQ(finish(), detected);
}

TEST_F(CardCropViewTest, ACornerDraggedBeyondThePhotoStopsOnItsEdge) {
  // Far past the lower right of the photo. As y grows upwards, the bottom edge is 0, and clamping
  // yields the exact bounds, which allows the exact comparison below.
  drag("Bottom right corner", {2000, 2000});
  const CardQuad quad = finish();
  EXPECT_EQ(quad.br.x, 1);
  EXPECT_EQ(quad.br.y, 0);
  EXPECT_EQ(quad.tl, detected.tl);
}

TEST_F(CardCropViewTest, AMoveThatWouldFoldTheOutlineOrShortenASideIsIgnoredUntilItIsAcceptableAgain) {
  const std::array<Point, 4> points = CardCropView::viewPoints(rect(), detected);
  const Point toTopRight{points[1].x - points[0].x, points[1].y - points[0].y};
  // Moves to an accepted place away from the start first, which tells "keeps the last accepted
  // selection" apart from "falls back to where the drag began".
  drag("Top left corner", {10, 0});
  const CardQuad accepted = finish();
  // Within 56 points of the top-right corner.
  drag("Top left corner", {toTopRight.x - 30, toTopRight.y});
  EXPECT_EQ(finish(), accepted);
  // Across the diagonal: the outline would turn inward.
  const Point toBottomRight{points[2].x - points[0].x + 20, points[2].y - points[0].y + 20};
  drag("Top left corner", toBottomRight);
  EXPECT_EQ(finish(), accepted);
  drag("Top left corner", {5, 5});
  EXPECT_NE(finish(), accepted) << "back in an acceptable place it follows the finger again";
}

TEST_F(CardCropViewTest, WhileOneCornerMovesAnotherHandleChangesNothing) {
  drag("Top left corner", {-10, 0});
  const CardQuad first = finish();
  // The drag of the top left corner has not ended, so that corner is still the active one and this
  // handle's changes are dropped.
  drag("Bottom right corner", {30, 30});
  EXPECT_EQ(finish(), first);
  // The end arrives on the handle that was ignored, and it still frees the editor for a new drag.
  drag("Bottom right corner", {30, 30}, GesturePhase::ended);
  drag("Bottom right corner", {10, 10});
  EXPECT_NE(finish().br, detected.br) << "after the end, its next change makes it active from its own start";
}

// The drag is left open and has already moved the corner, so an empty `done` shows that the edited
// copy is not handed back on the way out.
TEST_F(CardCropViewTest, CancelReportsAndChangesNothing) {
  drag("Top left corner", {-10, 0});
  editor->tap(ViewTester::text("Cancel"));
  EXPECT_EQ(cancels, 1);
  EXPECT_TRUE(done.empty());
}

}  // namespace
}  // namespace quorvel
