/*
 * Compares computed card sizes with worked ones, then draws the card in five pairs of rendering
 * mode and scheme and searches the resolved nodes. The helpers recognise layers by exact fill
 * colours and gradient stops, so a changed colour or stop in the drawing code has to be changed
 * here as well.
 */
#include "widgets/campus/student_card_artwork.h"

#include "widgets/kit/kit_test_fixture.h"

namespace quorvel {
namespace {

class StudentCardArtworkTest : public WidgetKitTest {
protected:
  // The shapes filled with exactly `fill`.
  static std::size_t filledWith(ViewTester& tester, const Fill& fill) {
    // Nodes without a shape and shapes that are only stroked do not count, since an empty fill
    // never equals a given one.
    return resolvedNodes(tester,
                         [&](const Node& node) {
                           const auto* shape = node.payloadAs<ShapePayload>();
                           return shape && shape->fill == fill;
                         })
        .size();
  }
  // The sheen: the one gradient whose light band starts at 0.28 of the diagonal.
  static bool hasSheen(ViewTester& tester) {
    return !resolvedNodes(tester, [](const Node& node) {
              const auto* shape = node.payloadAs<ShapePayload>();
              const auto* gradient = shape && shape->fill ? std::get_if<LinearGradient>(&*shape->fill) : nullptr;
              // Gradients from evenGradient begin at 0, which tells the sheen from them. The exact
              // comparison holds because cardSheen uses the same literal.
              return gradient && !gradient->stops.empty() && gradient->stops.front().location == 0.28;
            }).empty();
  }
};

TEST_F(StudentCardArtworkTest, TheCardTakesTheLargestIdentityCardThatFits) {
  // In 200 by 100 the height is the limit, in 100 by 200 the width; the third space already has
  // the card's ratio, and the last shows that no width leaves no height either.
  const struct Case {
    Size space;
    Size card;
  } cases[] = {
      {{200, 100}, {100 * studentCardRatio, 100}},
      {{100, 200}, {100, 100 / studentCardRatio}},
      {{85.6, 54}, {85.6, 54}},
      {{0, 50}, {0, 0}},
  };
  for (const Case& each : cases) {
    const Size card = studentCardSize(each.space);
    EXPECT_NEAR(card.width, each.card.width, 1e-9) << each.space.width << "x" << each.space.height;
    EXPECT_NEAR(card.height, each.card.height, 1e-9) << each.space.width << "x" << each.space.height;
  }
}

TEST_F(StudentCardArtworkTest, TheTintedModesDropTheSheenFadeLightBarsAndLeaveOnlyTheRuleAccentable) {
  const struct Case {
    WidgetRenderingMode mode;
    ColorScheme scheme;
    Color bars;
    bool sheen;
  } cases[] = {
      {WidgetRenderingMode::fullColor, ColorScheme::light, Color::rgb(38 / 255.0, 38 / 255.0, 43 / 255.0, 0.72), true},
      {WidgetRenderingMode::accented, ColorScheme::light, Color::rgb(38 / 255.0, 38 / 255.0, 43 / 255.0, 0.30), false},
      {WidgetRenderingMode::vibrant, ColorScheme::light, Color::rgb(38 / 255.0, 38 / 255.0, 43 / 255.0, 0.30), false},
      {WidgetRenderingMode::fullColor, ColorScheme::dark, Color::white().opacity(0.78), true},
      {WidgetRenderingMode::accented, ColorScheme::dark, Color::white().opacity(0.78), false},
  };
  for (const Case& each : cases) {
    // The number is left empty on purpose, so that the text check below can look for an empty
    // line.
    ViewTester tester = drawn([] { return WStudentCard("Maria Garcia", ""); }, each.mode, each.scheme);
    // Exactly one match means that the bars have this colour and that no other filled shape shares
    // it.
    EXPECT_EQ(filledWith(tester, each.bars), 1u) << static_cast<int>(each.mode);
    EXPECT_EQ(hasSheen(tester), each.sheen) << static_cast<int>(each.mode);
    const auto accentable =
        resolvedNodes(tester, [](const Node& node) { return node.style.rare().widgetAccentable.value_or(false); });
    EXPECT_EQ(accentable.size(), 1u) << static_cast<int>(each.mode);
    // The labels stay while an empty value is drawn empty, and the lock is always there.
    for (const char* text : {"STUDENT CARD", "NAME", "STUDENT NO.", "Maria Garcia", ""})
      EXPECT_TRUE(tester.exists(ViewTester::text(text))) << text;
    EXPECT_FALSE(resolvedNodes(tester, [](const Node& node) {
                   return node.kind == NodeKind::symbol && node.text == "lock.fill";
                 }).empty());
  }
}

}  // namespace
}  // namespace quorvel
