/*
 * Checks the label views by drawing them and reading fonts, colours, limits and frames from the
 * nodes of the tree. The tests of WLabel draw it inside a WidgetRoot with a known blue accent,
 * because it reads the accent from the environment; the other views are drawn bare. Expected
 * numbers are written out, so a changed measure in a view has to be changed here too.
 */
#include "widgets/kit/kit_labels.h"

#include "widgets/kit/kit_test_fixture.h"
#include "widgets/kit/widget_root.h"

namespace quorvel {
namespace {

using namespace views;

class KitLabelsTest : public WidgetKitTest {
protected:
  // The kit view inside a root with a blue accent.
  static ViewTester inRoot(std::function<View()> view) {
    // The inner view is passed on as a copy, so the closure can build the root more than once.
    return drawn(
        [view = std::move(view)] { return WidgetRoot(Color::hex(0x3D9BFF), WAppearance::automatic, "today", view); });
  }
  static const DynamicColor& accent() {
    // This must stay the colour that inRoot gives to the root, as the tests compare the two.
    static const DynamicColor blue = Color::hex(0x3D9BFF);
    return blue;
  }
  static const Fill& foreground(const ResolvedNode& node) { return *node.node->style.foreground; }
};

// The badge wins from 1 up, even over a given trailing text. 0 and -2 both leave "3 left" in
// place, 100 is shown in full without a cap, and with neither the label stands alone.
TEST_F(KitLabelsTest, TheLabelEndsWithTheBadgeFromOneUpElseWithTheTrailingText) {
  const struct Case {
    std::int64_t badge;
    std::optional<std::string> trailing;
    std::vector<std::string> shown;
  } cases[] = {
      {0, "3 left", {"Today", "3 left"}},    {-2, "3 left", {"Today", "3 left"}}, {1, "3 left", {"Today", "1"}},
      {100, std::nullopt, {"Today", "100"}}, {0, std::nullopt, {"Today"}},
  };
  for (const Case& testCase : cases) {
    ViewTester tester = inRoot([&] { return WLabel("Today", std::nullopt, testCase.trailing, testCase.badge); });
    EXPECT_EQ(tester.shownTexts(), testCase.shown) << testCase.badge;
  }
}

TEST_F(KitLabelsTest, TheLabelIsUpperCaseAccentableAndNeverShrunkWhileTheBadgeKeepsTheAccent) {
  // The label's red differs from the root's blue, so the test can tell which of the two each part
  // takes.
  ViewTester tester = inRoot([] { return WLabel("Agenda", Color::hex(0xE5484D), std::nullopt, 12); });
  const Node& label = *textNode(tester, "Agenda").node;
  EXPECT_EQ(label.style.font, Font::system(11, FontWeight::semibold));
  EXPECT_EQ(label.style.textCase, TextCase::upper);
  EXPECT_EQ(label.style.rare().tracking, 0.5);
  EXPECT_EQ(*label.style.foreground, Fill(DynamicColor(Color::hex(0xE5484D))));
  EXPECT_EQ(label.style.rare().widgetAccentable, true);
  // Both axes are fixed, so the label is neither wrapped nor cut when the row is narrow.
  EXPECT_TRUE(label.style.fixedWidth && label.style.fixedHeight);

  const Node& badge = *textNode(tester, "12").node;
  EXPECT_EQ(badge.style.font, Font::system(11, FontWeight::bold).monospacedDigit());
  EXPECT_EQ(*badge.style.foreground, Fill(Theme::accentForegroundColor()));
  EXPECT_EQ(badge.style.placement().minWidth, 18);
  EXPECT_EQ(badge.style.placement().minHeight, 18);
  // The capsule is the badge's background and a node of its own, so it is searched for by its
  // shape and not through the text.
  const auto capsules = resolvedNodes(tester, [](const Node& node) {
    const auto* shape = node.payloadAs<ShapePayload>();
    return shape && shape->shape.kind == Shape::Kind::capsule;
  });
  ASSERT_EQ(capsules.size(), 1u);
  EXPECT_EQ(capsules[0]->node->payloadAs<ShapePayload>()->fill, Fill(accent()));
  EXPECT_EQ(capsules[0]->node->style.rare().widgetAccentable, true);
}

TEST_F(KitLabelsTest, WithoutAColourTheLabelTakesTheAccentAndTheTrailingTextIsMuted) {
  ViewTester tester = inRoot([] { return WLabel("Next", std::nullopt, "in 5 min"); });
  EXPECT_EQ(foreground(textNode(tester, "Next")), Fill(accent()));
  const Node& trailing = *textNode(tester, "in 5 min").node;
  EXPECT_EQ(*trailing.style.foreground, Fill(Theme::mutedColor()));
  EXPECT_EQ(trailing.style.font, Font::system(11, FontWeight::medium).monospacedDigit());
  // The flag must be unset here: only the label belongs to the accent group, not the note beside
  // it.
  EXPECT_FALSE(trailing.style.rare().widgetAccentable.has_value());
}

TEST_F(KitLabelsTest, TheHeroAndTheMetaLineDeriveTheirMeasuresFromTheirSize) {
  ViewTester hero = drawn([] { return WHero("42", "min", 36); });
  const Node& number = *textNode(hero, "42").node;
  EXPECT_EQ(number.style.font, Font::system(36, FontWeight::semibold).monospacedDigit());
  // -36 / 30 is -1.2 and 36 * 0.42 is 15.12, neither exact in binary, hence the comparison with a
  // tolerance.
  EXPECT_DOUBLE_EQ(*number.style.rare().tracking, -1.2);
  EXPECT_DOUBLE_EQ(textNode(hero, "min").node->style.font->size, 15.12);
  ViewTester bare = drawn([] { return WHero("7", std::nullopt, 36); });
  EXPECT_EQ(bare.shownTexts(), std::vector<std::string>{"7"});

  ViewTester meta = drawn([] { return WMeta("mappin", "Room 2.14", 11); });
  const auto symbols = resolvedNodes(meta, [](const Node& node) { return node.kind == NodeKind::symbol; });
  ASSERT_EQ(symbols.size(), 1u);
  // At size 11 the symbol is 11 - 2 = 9 points in a frame of 11 + 1 = 12. Its own font takes
  // precedence over the one set on the row, which the text inherits.
  EXPECT_EQ(symbols[0]->node->style.font->size, 9);
  EXPECT_EQ(symbols[0]->node->style.placement().width, 12);
  const auto rows = resolvedNodes(meta, [](const Node& node) { return node.kind == NodeKind::hstack; });
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->node->payloadAs<StackPayload>()->spacing, 5);
  EXPECT_EQ(rows[0]->node->style.font, Font::system(11, FontWeight::medium));
  // The factor sits on the row and not on the text, so it is read from the stack.
  EXPECT_EQ(rows[0]->node->style.rare().minimumScaleFactor, 0.85);
}

// A title may use the lines it is given, shrinks to 0.75 and keeps its full height. In a panel the
// title shrinks to 0.8, while the caption must have no factor at all, not a factor of 1.
TEST_F(KitLabelsTest, TitlesWrapOrShrinkAsTheirLinesAllow) {
  ViewTester title = drawn([] { return WSmallTitle("Linear algebra and geometry", 2); });
  const Node& shownTitle = *textNode(title, "Linear algebra and geometry").node;
  EXPECT_EQ(shownTitle.style.lineLimit, 2);
  EXPECT_EQ(shownTitle.style.rare().minimumScaleFactor, 0.75);
  EXPECT_TRUE(shownTitle.style.fixedHeight);
  EXPECT_FALSE(shownTitle.style.fixedWidth);

  ViewTester panelText = drawn([] { return WPanelText("Maths", "Room 2.14 until 11:30"); });
  EXPECT_EQ(textNode(panelText, "Maths").node->style.rare().minimumScaleFactor, 0.8);
  const Node& caption = *textNode(panelText, "Room 2.14 until 11:30").node;
  EXPECT_EQ(caption.style.lineLimit, 1);
  EXPECT_FALSE(caption.style.rare().minimumScaleFactor.has_value()) << "the caption is cut at once";
}

// With the minimum and maximum both 44 the panel cannot grow or shrink in height, while its width
// stays open and its content leads.
TEST_F(KitLabelsTest, APanelOfEqualHeightsHasExactlyThatHeightAndIsOfferedSpaceFirst) {
  ViewTester tester = drawn([] { return WSmallPanel(44, 44, {WPanelText("Maths", "Room 2.14")}); });
  const auto rows = resolvedNodes(tester, [](const Node& node) { return node.kind == NodeKind::hstack; });
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->node->payloadAs<StackPayload>()->spacing, 8);
  EXPECT_EQ(rows[0]->node->style.padding, (EdgeInsets{.leading = 9, .trailing = 9}));
  const auto framed =
      resolvedNodes(tester, [](const Node& node) { return node.style.placement().minHeight.has_value(); });
  // The frame is looked up by its minimum height, so nothing inside the panel may set one, or the
  // count is no longer one.
  ASSERT_EQ(framed.size(), 1u);
  const PlacementStyle& frame = framed[0]->node->style.placement();
  EXPECT_EQ(frame.minHeight, 44);
  EXPECT_EQ(frame.maxHeight, 44);
  EXPECT_EQ(frame.maxWidth, infinity);
  EXPECT_EQ(frame.frameAlignment, Alignment::leading());
  const auto prioritised =
      resolvedNodes(tester, [](const Node& node) { return node.style.rare().layoutPriority == 1; });
  EXPECT_EQ(prioritised.size(), 1u);
  // The stroke comes from the panel's background, which outlines the tile with a line one point
  // wide.
  EXPECT_EQ(firstStroke(*tester.viewSession().tree().root).stroke.width, 1);
}

TEST_F(KitLabelsTest, CaptionsAndDetailsAreMutedSingleLines) {
  // The caption keeps its spelling in the tree, since upper case is only a style, and so it is
  // found by the text as given.
  ViewTester tester = drawn([] { return VStack({WCaption("Later today"), WSmallDetail("09:00 · 2.14")}); });
  const Node& caption = *textNode(tester, "Later today").node;
  EXPECT_EQ(caption.style.font, Font::system(10, FontWeight::semibold));
  EXPECT_EQ(caption.style.textCase, TextCase::upper);
  EXPECT_EQ(caption.style.rare().tracking, 0.4);
  EXPECT_EQ(*caption.style.foreground, Fill(Theme::mutedColor()));
  const Node& detail = *textNode(tester, "09:00 · 2.14").node;
  EXPECT_EQ(detail.style.font, Font::system(12, FontWeight::medium).monospacedDigit());
  // A detail may shrink to 0.85 before it is cut.
  EXPECT_EQ(detail.style.rare().minimumScaleFactor, 0.85);
}

}  // namespace
}  // namespace quorvel
