/*
 * Draws the kit's views through the fixture and checks the resolved nodes, not pixels: which
 * shapes there are, in what order, and with which fills, strokes and measures. Shapes are told
 * apart by their index, which follows the drawing order, so a reordered ZStack fails here. Other
 * nodes are found by kind, by text or by a measure that one node alone should carry. Counts are
 * asserted before indexing in most tests, as a missing node would otherwise be read out of range.
 */
#include "widgets/kit/kit_rings.h"

#include <cmath>
#include <limits>

#include "platform/runtime/clock.h"
#include "ui/theme/color_functions.h"
#include "widgets/kit/kit_test_fixture.h"
#include "widgets/kit/widget_root.h"

namespace quorvel {
namespace {

using namespace views;

class KitRingsTest : public WidgetKitTest {
protected:
  // The node must be a shape, such as those shapes() returns, since the payload is dereferenced
  // directly. The reference points into the tester's tree, so the tester has to outlive it.
  static const ShapePayload& shapeOf(const ResolvedNode* node) { return *node->node->payloadAs<ShapePayload>(); }
  // The fixture's environment sets just the rendering mode and the scheme, so the views are
  // expected to draw in the key's default.
  static inline const DynamicColor accent = WAccentKey::defaultValue();
};

TEST_F(KitRingsTest, TheRingsArcIsNeverEmptyAndRunsClockwiseFromTheTop) {
  // Covers both ends and beyond: 1.5 is cut to 1, while 0, -0.2 and not-a-number all become 0.001;
  // 0.25 passes unchanged.
  const struct Case {
    double progress;
    double drawn;
  } cases[] = {{1.5, 1},   {1, 1},        {0.25, 0.25},
               {0, 0.001}, {-0.2, 0.001}, {std::numeric_limits<double>::quiet_NaN(), 0.001}};
  for (const Case& testCase : cases) {
    ViewTester tester = drawn([&] { return WRing(testCase.progress, 64, 6, Text("12:05")); });
    const auto drawnShapes = shapes(tester);
    ASSERT_EQ(drawnShapes.size(), 2u);
    // The track is drawn first and lies under the arc.
    const ShapePayload& track = shapeOf(drawnShapes[0]);
    const ShapePayload& arc = shapeOf(drawnShapes[1]);
    EXPECT_EQ(track.strokeFill, Fill(accent.opacity(0.14)));
    EXPECT_EQ(track.stroke, (StrokeStyle{.width = 6}));
    EXPECT_FALSE(drawnShapes[0]->node->style.rare().widgetAccentable);
    EXPECT_EQ(arc.strokeFill, Fill(accent));
    EXPECT_EQ(arc.stroke.cap, LineCap::round);
    EXPECT_DOUBLE_EQ(arc.trimFrom, 0);
    // The progress is printed on failure because the loop runs all cases through the same line.
    EXPECT_DOUBLE_EQ(arc.trimTo, testCase.drawn) << testCase.progress;
    EXPECT_EQ(drawnShapes[1]->node->style.placement().rotationDegrees, -90);
    EXPECT_EQ(drawnShapes[1]->node->style.rare().widgetAccentable, true);
    EXPECT_TRUE(tester.shows("12:05"));
    // The frame belongs to the stack around both shapes, so exactly one node may carry the width;
    // a second one would mean that a shape was framed by itself.
    const auto framed = resolvedNodes(tester, [](const Node& node) { return node.style.placement().width == 64.0; });
    ASSERT_EQ(framed.size(), 1u);
    EXPECT_EQ(framed[0]->node->style.placement().height, 64);
  }
}

TEST_F(KitRingsTest, TheTimerCountsInThePageAndScalesWithTheRingWithACaptionOfAtLeastEightPoints) {
  // Stops the time for the whole test, so the "now" written into the page can be compared as exact
  // text. The target lies 600 seconds later.
  ScopedManualClock clock{Date::fromUnixSeconds(1'741'600'000)};
  // The shares are 0.22 for the time, 0.15 for the caption and 0.16 for each side. Size 64 gives
  // 14.08, 9.6 and 10.24; size 40 gives 8.8, 6 raised to 8, and 6.4.
  const struct Case {
    double size;
    double time;
    double caption;
    double side;
  } cases[] = {{64, 14.08, 9.6, 10.24}, {40, 8.8, 8, 6.4}};
  for (const Case& testCase : cases) {
    ViewTester tester = drawn([&] { return WRingTimer(Date::fromUnixSeconds(1'741'600'600), "left", testCase.size); });
    // The countdown is an effect node and not a text node, so textNode() would not find it.
    const auto timers = resolvedNodes(tester, [](const Node& node) { return node.kind == NodeKind::effect; });
    ASSERT_EQ(timers.size(), 1u);
    EXPECT_EQ(timers[0]->node->payloadAs<EffectPayload>()->component, "liveDate");
    EXPECT_DOUBLE_EQ(timers[0]->node->style.font->size, testCase.time);
    EXPECT_EQ(timers[0]->node->style.rare().minimumScaleFactor, 0.5);
    EXPECT_DOUBLE_EQ(textNode(tester, "left").node->style.font->size, testCase.caption);
    const auto stacks = resolvedNodes(tester, [](const Node& node) { return node.kind == NodeKind::vstack; });
    ASSERT_EQ(stacks.size(), 1u);
    EXPECT_EQ(stacks[0]->node->payloadAs<StackPayload>()->spacing, -1);
    EXPECT_DOUBLE_EQ(stacks[0]->node->style.padding.leading, testCase.side);
    EXPECT_DOUBLE_EQ(stacks[0]->node->style.padding.trailing, testCase.side);
  }
  // The page must receive both the target and the current time as data for its own counting. The
  // quotes appear as entities because the data is escaped in the markup.
  ViewTester tester = drawn([] { return WRingTimer(Date::fromUnixSeconds(1'741'600'600), "left", 64); });
  EXPECT_NE(tester.page().app.find(
                "&quot;date&quot;:1741600600.000,&quot;now&quot;:1741600000.000,&quot;style&quot;:&quot;timer&quot;"),
            std::string::npos);
}

TEST_F(KitRingsTest, TheFreeBlockIsAPaleAccentWithADashedAccentableBorderInsideIt) {
  ViewTester tester = drawn([] { return WFreeBlock(6); });
  const auto drawnShapes = shapes(tester);
  ASSERT_EQ(drawnShapes.size(), 2u);
  EXPECT_EQ(shapeOf(drawnShapes[0]).shape, Shape::roundedRectangle(6));
  EXPECT_EQ(shapeOf(drawnShapes[0]).fill, Fill(accent.opacity(0.12)));
  // The pale fill stays out of the accent group; the border checked below joins it.
  EXPECT_FALSE(drawnShapes[0]->node->style.rare().widgetAccentable);
  const ShapePayload& border = shapeOf(drawnShapes[1]);
  EXPECT_EQ(border.strokeFill, Fill(accent));
  // A stroke centred on the edge would pass the width and dash checks, so its inside position is
  // checked separately.
  EXPECT_TRUE(border.strokeInside);
  EXPECT_EQ(border.stroke, (StrokeStyle{.width = 1, .dash = {4, 3}}));
  EXPECT_EQ(drawnShapes[1]->node->style.rare().widgetAccentable, true);
}

TEST_F(KitRingsTest, TheDividerIsOnePointTallAndStartsAfterItsInset) {
  // Zero checks the line without an inset, 40 the line moved in from the leading side.
  for (const double inset : {0.0, 40.0}) {
    ViewTester tester = drawn([inset] { return WDivider(inset); });
    const auto lines = resolvedNodes(tester, [](const Node& node) { return node.style.placement().height == 1.0; });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->node->style.placement().maxWidth, infinity);
    EXPECT_EQ(shapeOf(shapes(tester)[0]).fill, Fill(Theme::borderColor()));
    const auto padded = resolvedNodes(tester, [](const Node& node) { return node.style.padding.leading > 0; });
    // With an inset of 0 no node has leading padding, so an empty result counts as 0.
    EXPECT_EQ(padded.empty() ? 0.0 : padded[0]->node->style.padding.leading, inset);
  }
}

TEST_F(KitRingsTest, ClassGlassTintsTheColourForTheSchemeAndIsFlatInTheTintedModes) {
  // The test colour has brightness 1. Light gives 1.2, cut to 1, then a top of 1.05, cut to 1, and
  // a bottom of 0.95. Dark gives 0.9, then 0.95 and 0.85.
  const struct Case {
    ColorScheme scheme;
    double tintedBrightness;
    double topBrightness;
    double bottomBrightness;
  } cases[] = {{ColorScheme::light, 1, 1, 0.95}, {ColorScheme::dark, 0.9, 0.95, 0.85}};
  for (const Case& testCase : cases) {
    const HueSaturationBrightness tinted =
        hueSaturationBrightness(tintedClassColor(Color::hex(0x3D9BFF), testCase.scheme));
    // Hue and saturation are the same for both schemes, as only the brightness factor depends on
    // the scheme: 0.761 × 1.2 is 0.913.
    EXPECT_NEAR(tinted.hue, 0.586, 0.001);
    EXPECT_NEAR(tinted.saturation, 0.913, 0.001);
    EXPECT_NEAR(tinted.brightness, testCase.tintedBrightness, 0.001);
    ViewTester tester =
        drawn([] { return WClassGlass(Color::hex(0x3D9BFF), 12); }, WidgetRenderingMode::fullColor, testCase.scheme);
    const auto drawnShapes = shapes(tester);
    ASSERT_EQ(drawnShapes.size(), 3u);
    // The layers are body, sheen and rim, from back to front. std::get throws if a fill is not a
    // gradient, which fails the test.
    const auto& body = std::get<LinearGradient>(*shapeOf(drawnShapes[0]).fill);
    ASSERT_EQ(body.stops.size(), 2u);
    const HueSaturationBrightness top = hueSaturationBrightness(body.stops[0].color);
    const HueSaturationBrightness bottom = hueSaturationBrightness(body.stops[1].color);
    // The body's stops move the tinted saturation of 0.913 by 0.025: less at the top, 0.888, and
    // more at the bottom, 0.938.
    EXPECT_NEAR(top.saturation, 0.888, 0.001);
    EXPECT_NEAR(top.brightness, testCase.topBrightness, 0.001);
    EXPECT_NEAR(bottom.saturation, 0.938, 0.001);
    EXPECT_NEAR(bottom.brightness, testCase.bottomBrightness, 0.001);
    EXPECT_EQ(body.start, UnitPoint::top());
    const auto& sheen = std::get<LinearGradient>(*shapeOf(drawnShapes[1]).fill);
    EXPECT_EQ(sheen.end, (UnitPoint{0.7, 0.55}));
    const ShapePayload& rim = shapeOf(drawnShapes[2]);
    EXPECT_TRUE(rim.strokeInside);
    EXPECT_EQ(rim.stroke.width, 0.75);
    EXPECT_EQ(std::get<LinearGradient>(*rim.strokeFill).stops.size(), 3u);
  }
  // Both modes give a single flat shape in the primary colour at 0.35, without gradients or rim.
  for (const WidgetRenderingMode mode : {WidgetRenderingMode::accented, WidgetRenderingMode::vibrant}) {
    ViewTester tester = drawn([] { return WClassGlass(Color::hex(0x3D9BFF), 12); }, mode);
    const auto drawnShapes = shapes(tester);
    ASSERT_EQ(drawnShapes.size(), 1u);
    EXPECT_EQ(shapeOf(drawnShapes[0]).fill, Fill(DynamicColor(Color::black(), Color::white()).opacity(0.35)));
    EXPECT_EQ(drawnShapes[0]->node->style.rare().widgetAccentable, true);
  }
}

TEST_F(KitRingsTest, AColourWithoutHueSaturationOrBrightnessGivesNearBlackGlass) {
  ViewTester tester = drawn([] { return WClassGlass(Color::black(), 12); });
  const auto& body = std::get<LinearGradient>(*shapeOf(shapes(tester)[0]).fill);
  // Tinting multiplies, so black stays at 0. The top stop then adds 0.05, and the bottom one would
  // reach -0.05 but is held at 0.
  EXPECT_NEAR(hueSaturationBrightness(body.stops[0].color).brightness, 0.05, 1e-9);
  EXPECT_NEAR(hueSaturationBrightness(body.stops[1].color).brightness, 0, 1e-9);
}

TEST_F(KitRingsTest, TheStatusHasItsGreenDotOnlyWhenFree) {
  for (const bool free : {false, true}) {
    ViewTester tester = drawn([free] { return WStatus({.free = free, .text = "Free until 14:00"}); });
    const auto dots = shapes(tester);
    // The dot is the only shape in a status line, so the shape count tells whether it is there.
    ASSERT_EQ(dots.size(), free ? 1u : 0u);
    if (free) {
      EXPECT_EQ(shapeOf(dots[0]).fill, Fill(Theme::onlineColor()));
      EXPECT_EQ(dots[0]->node->style.placement().width, 6);
      EXPECT_EQ(dots[0]->node->style.rare().widgetAccentable, true);
    }
    const auto rows = resolvedNodes(tester, [](const Node& node) { return node.kind == NodeKind::hstack; });
    ASSERT_EQ(rows.size(), 1u);
    // A busy row must have one child, not an empty place where the dot would be.
    EXPECT_EQ(rows[0]->children.size(), free ? 2u : 1u);
    // The font is set on the row, from which the text inherits it.
    EXPECT_EQ(rows[0]->node->style.font, Font::system(11, FontWeight::medium));
  }
}

TEST_F(KitRingsTest, TheEmptyStateHasAFullAndACompactSetOfMeasures) {
  // The columns after the size are the symbol's font size, the disc's diameter, the title's font
  // size, the padding above the title and the subtitle's font size.
  const struct Case {
    EmptySize size;
    double symbol, disc, title, above, subtitle;
  } cases[] = {{EmptySize::regular, 21, 48, 16, 10, 12}, {EmptySize::compact, 18, 42, 14, 8, 11}};
  for (const Case& testCase : cases) {
    ViewTester tester =
        drawn([&] { return WEmpty("calendar", "Nothing planned", "Enjoy the free day", testCase.size); });
    const auto symbols = resolvedNodes(tester, [](const Node& node) { return node.kind == NodeKind::symbol; });
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_EQ(symbols[0]->node->style.font->size, testCase.symbol);
    // The disc's measure is read from the symbol, which is framed to it; the circle is merely its
    // background.
    EXPECT_EQ(symbols[0]->node->style.placement().width, testCase.disc);
    EXPECT_EQ(shapeOf(shapes(tester)[0]).fill, Fill(Theme::elevatedColor()));
    const Node& title = *textNode(tester, "Nothing planned").node;
    EXPECT_EQ(title.style.font, Font::system(testCase.title, FontWeight::semibold));
    EXPECT_EQ(title.style.padding.top, testCase.above);
    // A line limit of 0 stands for no limit.
    EXPECT_EQ(title.style.lineLimit, 0) << "the title wraps without limit";
    const Node& subtitle = *textNode(tester, "Enjoy the free day").node;
    EXPECT_EQ(subtitle.style.font, Font::system(testCase.subtitle, FontWeight::medium));
    EXPECT_EQ(subtitle.style.lineLimit, 2);
    EXPECT_EQ(subtitle.style.rare().minimumScaleFactor, 0.85);
  }
}

}  // namespace
}  // namespace quorvel
