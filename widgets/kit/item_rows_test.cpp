#include "widgets/kit/item_rows.h"

#include "platform/time/calendar.h"
#include "platform/ui/host/ui_event.h"
#include "widgets/kit/kit_test_fixture.h"
#include "widgets/kit/widget_root.h"

namespace quorvel {
namespace {

using namespace views;

class ItemRowsTest : public WidgetKitTest {
protected:
  // The page reports the width the bar was given.
  static void measureBar(ViewTester& tester, double width) {
    const auto measured = resolvedNodes(tester, [](const Node& node) { return node.handlers && node.handlers->geometry; });
    ASSERT_EQ(measured.size(), 1u);
    UiEvent reported;
    reported.sequence = 1;
    reported.kind = UiEventKind::geometry;
    reported.target = measured[0]->path;
    reported.size = {width, 6};
    tester.viewSession().handle(reported);
    tester.settle();
  }
  // Offset and width of each busy segment, after the track.
  static std::vector<std::pair<double, double>> segments(ViewTester& tester) {
    std::vector<std::pair<double, double>> found;
    for (const ResolvedNode* node : resolvedNodes(tester, [](const Node& node) { return node.style.placement().width.has_value(); }))
      found.emplace_back(node->node->style.placement().offsetX, *node->node->style.placement().width);
    return found;
  }
};

TEST_F(ItemRowsTest, TheGapRowNamesTheFreeTimeAndItsRange) {
  const struct Case {
    int start, end;
    std::vector<std::string> shown;
  } cases[] = {
      {600, 690, {"1h 30m free", "10:00 \u2013 11:30"}},
      {600, 660, {"1h free", "10:00 \u2013 11:00"}},
      {600, 645, {"45m free", "10:00 \u2013 10:45"}},
      {485, 1439, {"15h 54m free", "08:05 \u2013 23:59"}},
  };
  for (const Case& testCase : cases) {
    ViewTester tester = drawn([&] { return WGapRow(testCase.start, testCase.end, 13); });
    EXPECT_EQ(tester.shownTexts(), testCase.shown);
    EXPECT_EQ(textNode(tester, testCase.shown[0]).node->style.font, Font::system(13, FontWeight::semibold));
    const Node& range = *textNode(tester, testCase.shown[1]).node;
    EXPECT_EQ(range.style.font, Font::system(11, FontWeight::medium).monospacedDigit());
    EXPECT_EQ(*range.style.foreground, Fill(Theme::mutedColor()));
  }
  ViewTester tester = drawn([] { return WGapRow(600, 690, 13); });
  const auto dashed = resolvedNodes(tester, [](const Node& node) {
    const auto* shape = node.payloadAs<ShapePayload>();
    return shape && !shape->stroke.dash.empty();
  });
  ASSERT_EQ(dashed.size(), 1u) << "the row lies on a free-time block";
  EXPECT_EQ(dashed[0]->node->payloadAs<ShapePayload>()->shape, Shape::roundedRectangle(10));
}

TEST_F(ItemRowsTest, BusySegmentsSitAtTheirMinutesAndAreNeverNarrowerThanThreePoints) {
  EXPECT_DOUBLE_EQ(busyBarPosition(720, 540, 480, 1200), 60);
  EXPECT_DOUBLE_EQ(busyBarPosition(720, 400, 480, 1200), 0);
  EXPECT_DOUBLE_EQ(busyBarPosition(720, 1300, 480, 1200), 720);
  ViewTester tester = drawn([] {
    return WBusyBar({{480, 540}, {400, 470}, {600, 600}, {1100, 1300}}, 480, 1200, Color::hex(0x3D9BFF), 6);
  });
  measureBar(tester, 360);
  const std::vector<std::pair<double, double>> expected{{0, 29}, {0, 3}, {60, 3}, {310, 49}};
  std::vector<std::pair<double, double>> drawnSegments = segments(tester);
  ASSERT_FALSE(drawnSegments.empty());
  EXPECT_EQ(std::vector(drawnSegments.end() - 4, drawnSegments.end()), expected);
  const auto capsules = shapes(tester);
  ASSERT_EQ(capsules.size(), 5u);
  EXPECT_EQ(capsules[0]->node->payloadAs<ShapePayload>()->fill, Fill(Theme::mutedColor().opacity(0.13)));
  EXPECT_EQ(capsules[1]->node->payloadAs<ShapePayload>()->fill, Fill(DynamicColor(Color::hex(0x3D9BFF))));
}

TEST_F(ItemRowsTest, TheDateTileShowsTheWeekdayOverTheDayInTheAccentOrMuted) {
  const Date monday = *Calendar::current().date(2025, 3, 10, 9, 0, 0);
  for (const bool muted : {false, true}) {
    ViewTester tester = drawn([&] { return WDateTile(monday, std::nullopt, 40, muted); });
    EXPECT_EQ(tester.shownTexts(), (std::vector<std::string>{"Mon", "10"}));
    const Node& label = *textNode(tester, "Mon").node;
    const DynamicColor tint = muted ? Theme::mutedColor() : WAccentKey::defaultValue();
    EXPECT_TRUE(label.style.uppercase);
    EXPECT_DOUBLE_EQ(label.style.font->size, 8.4);
    EXPECT_EQ(label.style.font->fontWeight, FontWeight::heavy);
    EXPECT_EQ(*label.style.foreground, Fill(tint));
    EXPECT_EQ(label.style.rare().widgetAccentable.has_value(), !muted);
    const Node& day = *textNode(tester, "10").node;
    EXPECT_DOUBLE_EQ(day.style.font->size, 18.4);
    EXPECT_EQ(day.style.font->fontWeight, FontWeight::bold);
    EXPECT_EQ(day.style.font->design, FontDesign::rounded);
    EXPECT_TRUE(day.style.font->monospacedDigits);
    const auto tiles = shapes(tester);
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0]->node->payloadAs<ShapePayload>()->fill, Fill(tint.opacity(0.12)));
    EXPECT_EQ(tiles[1]->node->payloadAs<ShapePayload>()->strokeFill, Fill(tint.opacity(0.2)));
    EXPECT_DOUBLE_EQ(tiles[0]->node->payloadAs<ShapePayload>()->shape.cornerRadius, 10.8);
  }
  ViewTester labelled = drawn([&] { return WDateTile(monday, "Today", 40, false); });
  EXPECT_EQ(labelled.shownTexts(), (std::vector<std::string>{"Today", "10"}));
}

}  // namespace
}  // namespace quorvel
