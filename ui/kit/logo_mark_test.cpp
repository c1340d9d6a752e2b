/*
 * Checks the logo at two levels: the geometry of the path, read back from its SVG data, and the
 * mark as a built view, read from its resolved nodes. `boundsOf` reduces a path to its extent,
 * which shows scale and centring in one comparison. The view test then changes the shared theme
 * and expects the stroke to follow.
 */
#include "ui/kit/logo_mark.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "ui/kit/testing/kit_test_support.h"

namespace quorvel {
namespace {

struct Bounds {
  // The limits start inverted, so the first point replaces all four of them.
  double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
};

// The extent of every point of an SVG path made of absolute commands.
Bounds boundsOf(const std::string& data) {
  Bounds bounds;
  std::vector<double> numbers;
  const char* cursor = data.c_str();
  while (*cursor) {
    if (std::isalpha(static_cast<unsigned char>(*cursor)) || *cursor == ' ') {
      ++cursor;
      continue;
    }
    char* end = nullptr;
    // `strtod` takes sign, decimal point and exponent along with the digits and leaves `end` just
    // past them, which is how the scan moves on.
    numbers.push_back(std::strtod(cursor, &end));
    cursor = end;
  }
  // The numbers alternate between x and y. Control points of curves count too, but in this drawing
  // they stay within the frame's edges, so the extent is still that of the lines.
  for (std::size_t index = 0; index + 1 < numbers.size(); index += 2) {
    bounds.minX = std::min(bounds.minX, numbers[index]);
    bounds.maxX = std::max(bounds.maxX, numbers[index]);
    bounds.minY = std::min(bounds.minY, numbers[index + 1]);
    bounds.maxY = std::max(bounds.maxY, numbers[index + 1]);
  }
  return bounds;
}

TEST(LogoShapeTest, FitsTheDrawingCentredWithItsProportions) {
  struct Case {
    const char* name;
    Size size;
    Bounds expected;
  };
  const double designHeight = LogoShape::designBox.height;
  // Width limits the fit in the square: 80 / 306 is about 0.2614, less than 80 / 300.48933, about
  // 0.2662.
  const double scale = 80.0 / 306;
  const Case cases[] = {
      {"the design box itself", {306, designHeight}, {0, 0, 306, designHeight}},
      // Wider than the design: fitted by height, 153 left empty on each side.
      {"twice as wide", {612, designHeight}, {153, 0, 459, designHeight}},
      // An 80 square: 80 wide, about 78.559 tall, about 0.72 free above and below.
      {"a square", {80, 80}, {0, 40 - designHeight * scale / 2, 80, 40 + designHeight * scale / 2}},
  };
  for (const Case& testCase : cases) {
    const Path path = LogoShape().path(testCase.size);
    // The path keeps the size asked for, not the extent drawn: 612 wide, though the lines run from
    // 153 to 459.
    EXPECT_EQ(path.boxSize(), testCase.size) << testCase.name;
    const Bounds bounds = boundsOf(path.svgData());
    EXPECT_NEAR(bounds.minX, testCase.expected.minX, 0.01) << testCase.name;
    EXPECT_NEAR(bounds.minY, testCase.expected.minY, 0.01) << testCase.name;
    EXPECT_NEAR(bounds.maxX, testCase.expected.maxX, 0.01) << testCase.name;
    EXPECT_NEAR(bounds.maxY, testCase.expected.maxY, 0.01) << testCase.name;
  }
  EXPECT_NEAR(40 - designHeight * scale / 2, 0.72, 0.01);
}

TEST(LogoShapeTest, TheTwoStrokesAreOpenAndApart) {
  const std::string data = LogoShape().path(LogoShape::designBox).svgData();
  // One move command starts each stroke; a `Z` would draw a line back to a stroke's start and
  // close the gap in the frame.
  EXPECT_EQ(std::count(data.begin(), data.end(), 'M'), 2);
  EXPECT_EQ(data.find('Z'), std::string::npos);
}

class LogoMarkTest : public KitTest {};

TEST_F(LogoMarkTest, StrokesTheDrawingInTheAccentInsideATenthOfPadding) {
  Theme::shared().setAccent(AccentID::sage);
  ViewTester tester([](ViewContext&) { return LogoMark(100); });
  const auto marks = resolvedNodes(tester, [](const Node& node) { return node.kind == NodeKind::shape; });
  ASSERT_EQ(marks.size(), 1u);
  const ShapePayload& mark = *marks.front()->node->payloadAs<ShapePayload>();
  // The width comes from the full side, not from the drawn 80: 100 * 28 / 334 = 8.3832335.
  EXPECT_NEAR(mark.stroke.width, 8.3832335, 1e-6);
  EXPECT_EQ(mark.stroke.cap, LineCap::round);
  EXPECT_EQ(mark.stroke.join, LineJoin::round);
  EXPECT_EQ(*mark.strokeFill, Fill(DynamicColor(Color::hex(0x5DB38A))));
  EXPECT_EQ(mark.shape.path->boxSize(), (Size{80, 80}));
  EXPECT_EQ(marks.front()->node->style.placement().width, 80);
  EXPECT_TRUE(tester.exists(ViewTester::label("Quorvel")));
  // The label is applied after the outer frame, so this query finds the 100 square, while the
  // shape node above carries the inner 80.
  const PlacementStyle& square = tester.find(ViewTester::label("Quorvel")).node->style.placement();
  EXPECT_EQ(square.width, 100);
  EXPECT_EQ(square.height, 100);

  // A new colour theme redraws the mark in its accent.
  Theme::shared().setColorTheme(ColorTheme::soft);
  tester.settle();
  // The nodes are collected again because `marks` was taken before the theme changed.
  const auto redrawn = resolvedNodes(tester, [](const Node& node) { return node.kind == NodeKind::shape; });
  EXPECT_EQ(*redrawn.front()->node->payloadAs<ShapePayload>()->strokeFill,
            Fill(ThemePalette::soft().accent.dynamicColor()));
}

}  // namespace
}  // namespace quorvel
