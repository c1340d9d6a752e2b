/*
 * Checks the answer buttons, the action tile, the action capsule and the invitation by drawing
 * them and reading the resolved node tree, and the accent fill by resolving it directly. Nodes are
 * picked with predicates on kind, size or payload, and a count or non-empty assertion comes before
 * an index into the result, so a missing node ends the test instead of reading past the end. Taps
 * find buttons by label and land in a CountingIntent. The tile test builds its own Environment
 * because it sets openURL; the other drawings use the fixture's drawn helper.
 */
#include "widgets/kit/shortcut_tiles.h"

#include "widgets/kit/kit_test_fixture.h"
#include "widgets/kit/widget_root.h"

namespace quorvel {
namespace {

using namespace views;

// An intent that counts its performs, as the answer intents are handed to the buttons.
struct CountingIntent {
  // A pointer, so copies of the intent still add to the test's own counter and the const perform
  // can write to it. The counter has to outlive the buttons that hold the intent.
  int* performed;
  Awaitable<void> perform() const {
    ++*performed;
    co_return;
  }
};

class ShortcutTilesTest : public WidgetKitTest {};

TEST_F(ShortcutTilesTest, DeclineOnTheLeftPerformsNoAndAcceptOnTheRightPerformsYes) {
  int yes = 0;
  int no = 0;
  ViewTester tester =
      drawn([&] { return WAnswerButtons(CountingIntent{&yes}, CountingIntent{&no}, 30, Caption::hidden); });
  tester.tap(ViewTester::label("Decline"));
  // Read straight after the tap, so the check relies on perform having run by the time tap
  // returns. Checking that yes is still 0 catches intents handed to the wrong button.
  EXPECT_EQ(no, 1);
  EXPECT_EQ(yes, 0);
  tester.tap(ViewTester::label("Accept"));
  EXPECT_EQ(yes, 1);
  // The row is recognised by having exactly two children, one for each button.
  const auto rows = resolvedNodes(
      tester, [](const Node& node) { return node.kind == NodeKind::hstack && node.children.size() == 2; });
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0]->node->payloadAs<StackPayload>()->spacing, 8);
  const auto symbols = resolvedNodes(tester, [](const Node& node) { return node.kind == NodeKind::symbol; });
  ASSERT_EQ(symbols.size(), 2u);
  // Index order stands for left and right here: the decline symbol has to resolve before the
  // accept symbol.
  EXPECT_EQ(symbols[0]->node->text, "xmark");
  EXPECT_EQ(symbols[1]->node->text, "checkmark");
  // 10.8 is 0.36 of the height 30 passed in above.
  EXPECT_DOUBLE_EQ(symbols[0]->node->style.font->size, 10.8);
  EXPECT_TRUE(tester.shownTexts().empty()) << "no words without labels";
}

TEST_F(ShortcutTilesTest, RoundButtonsWithoutLabelsAndCapsulesWithTheirWords) {
  for (const Caption words : {Caption::hidden, Caption::shown}) {
    const bool labels = words == Caption::shown;
    // Both intents can share one counter, as nothing is tapped in this test and the count is never
    // read.
    int performed = 0;
    ViewTester tester =
        drawn([&] { return WAnswerButtons(CountingIntent{&performed}, CountingIntent{&performed}, 32, words); });
    // Height finds the faces in both variants, since only the width differs between them.
    const auto faces = resolvedNodes(tester, [](const Node& node) { return node.style.placement().height == 32.0; });
    ASSERT_EQ(faces.size(), 2u);
    for (const ResolvedNode* face : faces) {
      // A round button is 32 by 32, while a capsule leaves its width unset. The explicit optional
      // gives both branches of the conditional a common type.
      EXPECT_EQ(face->node->style.placement().width, labels ? std::nullopt : std::optional<double>(32));
    }
    const auto capsules = shapes(tester);
    ASSERT_EQ(capsules.size(), 2u);
    EXPECT_EQ(capsules[0]->node->payloadAs<ShapePayload>()->fill, Fill(Theme::elevatedColor()));
    // Unset is not the same as false: Decline must carry no value at all, and Accept must hold
    // true, which an empty optional would not equal.
    EXPECT_FALSE(capsules[0]->node->style.rare().widgetAccentable.has_value());
    EXPECT_EQ(capsules[1]->node->payloadAs<ShapePayload>()->fill, Fill(WAccentKey::defaultValue()));
    EXPECT_EQ(capsules[1]->node->style.rare().widgetAccentable, true);
    if (labels) {
      EXPECT_EQ(tester.shownTexts(), (std::vector<std::string>{"Decline", "Accept"}));
      EXPECT_EQ(textNode(tester, "Accept").node->style.font, Font::system(12, FontWeight::semibold));
    }
  }
}

TEST_F(ShortcutTilesTest, TheAccentFillIsTheRootsAccent) {
  Environment environment;
  // Nothing has been set yet, so the key's default comes back; after the set below, the same
  // environment yields the new colour.
  EXPECT_EQ(WAccentFill::resolve(environment), Fill(WAccentKey::defaultValue()));
  environment.set<WAccentKey>(Color::hex(0x34C77B));
  EXPECT_EQ(WAccentFill::resolve(environment), Fill(DynamicColor(Color::hex(0x34C77B))));
}

TEST_F(ShortcutTilesTest, ATileOpensTheActionsRouteAndShowsItsShortTitleOnlyWithALabel) {
  for (const Caption title : {Caption::hidden, Caption::shown}) {
    const bool label = title == Caption::shown;
    std::vector<std::string> opened;
    Environment environment;
    environment.openURL = [&opened](const std::string& url) { opened.push_back(url); };
    ViewTester tester([title](ViewContext&) { return WActionTile(WAction::scanEvent, 46, title, 0.5); }, environment);
    const auto links = resolvedNodes(tester, [](const Node& node) { return node.kind == NodeKind::link; });
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]->node->payloadAs<LinkPayload>()->url, "quorvel://do/scan-event");
    EXPECT_EQ(tester.shownTexts(), label ? std::vector<std::string>{"Snap event"} : std::vector<std::string>{});
    // 46 × 0.5 = 23, the tile's side times the last argument of WActionTile.
    const auto glyph = resolvedNodes(tester, [](const Node& node) { return node.style.placement().width == 23.0; });
    ASSERT_EQ(glyph.size(), 1u) << "a glyph of half the tile";
    const auto tiles = shapes(tester);
    ASSERT_GE(tiles.size(), 2u);
    // Counted from the end, because the tile's own shape resolves second to last. The assertion of
    // at least two shapes keeps the unsigned subtraction from wrapping.
    const auto& tile = *tiles[tiles.size() - 2]->node->payloadAs<ShapePayload>();
    // 15.64 is 0.34 of the side 46.
    EXPECT_DOUBLE_EQ(tile.shape.cornerRadius, 15.64);
    EXPECT_EQ(tile.fill, Fill(Theme::elevatedColor()));
    if (label) {
      // Hides the loop variable of the same name for the rest of this block; the caption choice is
      // already held in label.
      const Node& title = *textNode(tester, "Snap event").node;
      EXPECT_EQ(title.style.font, Font::system(15, FontWeight::medium));
      EXPECT_EQ(title.style.rare().minimumScaleFactor, 0.7);
    }
  }
}

TEST_F(ShortcutTilesTest, ACapsuleShowsItsTextOrTheShortTitleOnTheAccent) {
  // An absent text falls back to the short title, while an empty string counts as given and is
  // shown as it is.
  const struct Case {
    std::optional<std::string> text;
    std::string shown;
  } cases[] = {{std::nullopt, "Today"}, {"Open today", "Open today"}, {"", ""}};
  for (const Case& testCase : cases) {
    ViewTester tester = drawn([&] { return WActionCapsule(WAction::today, testCase.text, 30); });
    const auto links = resolvedNodes(tester, [](const Node& node) { return node.kind == NodeKind::link; });
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]->node->payloadAs<LinkPayload>()->url, "quorvel://today");
    EXPECT_EQ(textNode(tester, testCase.shown).node->style.font, Font::system(12, FontWeight::semibold));
    const auto capsules = resolvedNodes(tester, [](const Node& node) {
      const auto* shape = node.payloadAs<ShapePayload>();
      return shape && shape->shape.kind == Shape::Kind::capsule;
    });
    ASSERT_EQ(capsules.size(), 1u);
    EXPECT_EQ(capsules[0]->node->payloadAs<ShapePayload>()->fill, Fill(WAccentKey::defaultValue()));
    // Filled with the accent like the Accept button, but without the accentable mark that button
    // carries.
    EXPECT_FALSE(capsules[0]->node->style.rare().widgetAccentable.has_value());
  }
}

TEST_F(ShortcutTilesTest, AnInvitationEndsWithItsCapsuleOnlyWhenFullAndGivenAnAction) {
  // The second and third rows each take away one condition: compact with an action, then regular
  // without one. The third keeps the regular font sizes and line count, so these follow the size
  // and not the action.
  const struct Case {
    InviteSize size;
    std::optional<WAction> action;
    bool capsule;
    double title, subtitle, circle;
    int subtitleLines;
  } cases[] = {
      {InviteSize::regular, WAction::newEvent, true, 16, 12, 48, 3},
      {InviteSize::compact, WAction::newEvent, false, 15, 11, 42, 2},
      {InviteSize::regular, std::nullopt, false, 16, 12, 48, 3},
  };
  for (const Case& testCase : cases) {
    ViewTester tester = drawn([&] {
      return WInvite(QuorGlyphKind::moon, "Nothing planned", "Enjoy the free evening", testCase.action,
                     "Plan something", testCase.size);
    });
    EXPECT_EQ(tester.shows("Plan something"), testCase.capsule);
    const Node& title = *textNode(tester, "Nothing planned").node;
    EXPECT_EQ(title.style.font, Font::system(testCase.title, FontWeight::semibold));
    EXPECT_EQ(title.style.lineLimit, 2);
    EXPECT_TRUE(title.style.fixedHeight);
    const Node& subtitle = *textNode(tester, "Enjoy the free evening").node;
    EXPECT_EQ(subtitle.style.font, Font::system(testCase.subtitle, FontWeight::medium));
    EXPECT_EQ(subtitle.style.lineLimit, testCase.subtitleLines);
    // payloadAs gives null for a node without a shape, so the pointer is tested before the kind is
    // read.
    const auto circles = resolvedNodes(tester, [](const Node& node) {
      const auto* shape = node.payloadAs<ShapePayload>();
      return shape && shape->shape.kind == Shape::Kind::circle;
    });
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0]->node->payloadAs<ShapePayload>()->fill, Fill(WAccentKey::defaultValue().opacity(0.13)));
    const auto spacers = resolvedNodes(tester, [](const Node& node) { return node.kind == NodeKind::spacer; });
    ASSERT_FALSE(spacers.empty());
    EXPECT_EQ(spacers[0]->node->payloadAs<SpacerPayload>()->minLength, 6);
    // The card's frame is recognised by its alignment alone, so exactly one node may carry it.
    const auto framed = resolvedNodes(
        tester, [](const Node& node) { return node.style.placement().frameAlignment == Alignment::bottomLeading(); });
    EXPECT_EQ(framed.size(), 1u) << "the card sits at the bottom leading corner";
  }
}

}  // namespace
}  // namespace quorvel
