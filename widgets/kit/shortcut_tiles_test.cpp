#include "widgets/kit/shortcut_tiles.h"

#include "widgets/kit/kit_test_fixture.h"
#include "widgets/kit/widget_root.h"

namespace quorvel {
namespace {

using namespace views;

// An intent that counts its performs, as the answer intents are handed to the buttons.
struct CountingIntent {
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
  ViewTester tester = drawn([&] { return WAnswerButtons(CountingIntent{&yes}, CountingIntent{&no}, 30, false); });
  tester.tap(ViewTester::label("Decline"));
  EXPECT_EQ(no, 1);
  EXPECT_EQ(yes, 0);
  tester.tap(ViewTester::label("Accept"));
  EXPECT_EQ(yes, 1);
  const auto rows = resolvedNodes(tester, [](const Node& node) { return node.kind == NodeKind::hstack && node.children.size() == 2; });
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0]->node->payloadAs<StackPayload>()->spacing, 8);
  const auto symbols = resolvedNodes(tester, [](const Node& node) { return node.kind == NodeKind::symbol; });
  ASSERT_EQ(symbols.size(), 2u);
  EXPECT_EQ(symbols[0]->node->text, "xmark");
  EXPECT_EQ(symbols[1]->node->text, "checkmark");
  EXPECT_DOUBLE_EQ(symbols[0]->node->style.font->size, 10.8);
  EXPECT_TRUE(tester.shownTexts().empty()) << "no words without labels";
}

TEST_F(ShortcutTilesTest, RoundButtonsWithoutLabelsAndCapsulesWithTheirWords) {
  for (const bool labels : {false, true}) {
    int performed = 0;
    ViewTester tester = drawn([&] { return WAnswerButtons(CountingIntent{&performed}, CountingIntent{&performed}, 32, labels); });
    const auto faces = resolvedNodes(tester, [](const Node& node) { return node.style.placement().height == 32.0; });
    ASSERT_EQ(faces.size(), 2u);
    for (const ResolvedNode* face : faces) {
      EXPECT_EQ(face->node->style.placement().width, labels ? std::nullopt : std::optional<double>(32));
    }
    const auto capsules = shapes(tester);
    ASSERT_EQ(capsules.size(), 2u);
    EXPECT_EQ(capsules[0]->node->payloadAs<ShapePayload>()->fill, Fill(Theme::elevatedColor()));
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
  EXPECT_EQ(WAccentFill::resolve(environment), Fill(WAccentKey::defaultValue()));
  environment.set<WAccentKey>(Color::hex(0x34C77B));
  EXPECT_EQ(WAccentFill::resolve(environment), Fill(DynamicColor(Color::hex(0x34C77B))));
}

}  // namespace
}  // namespace quorvel
