/*
 * Checks the card on two levels. The pure functions for font size, detail level and spoken text
 * are called directly, with values on both sides of their thresholds; the rest renders a card in a
 * view tester and looks at what is shown, tapped or animated. The fixture's builder reads its
 * members on each render, so a test changes a member and rerenders, usually through `show`. Text
 * widths come from the same measurer the card uses, so the fitting sizes do not hang on one
 * particular font.
 */
#include "screens/11-week/class_card.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/observation/observed.h"
#include "platform/ui/testing/view_tester.h"
#include "platform/ui/view/text_measurer.h"
#include "platform/ui/view/view_commands.h"
#include "platform/ui/view/views.h"
#include "screens/11-week/testing/week_test_support.h"

namespace quorvel {
namespace {

using testing::lesson;

// The 1 that the tests add to this width offsets the point `nameFontSize` holds back.
double semibold(const std::string& word, double size) {
  return TextMeasurer::shared().width(word, Font::system(size, FontWeight::semibold));
}

TEST(ClassCardTest, TheWeekSubjectSizeFitsTheLongestWordByCharacters) {
  EXPECT_EQ(ClassCard::nameFontSize("Microeconomics", 0), 15) << "before the width is measured";
  // "WWW" is wider in print than "iiiiii", but the word with more characters decides.
  EXPECT_EQ(ClassCard::nameFontSize("WWW iiiiii", semibold("iiiiii", 15) + 1), 15);
  // Of two words of one length the first is measured.
  EXPECT_EQ(ClassCard::nameFontSize("iiii WWWW", semibold("iiii", 15) + 1), 15);
  // Now the wide word comes first and is the one measured, so 15 no longer fits the width of the
  // narrow one.
  EXPECT_LT(ClassCard::nameFontSize("WWWW iiii", semibold("iiii", 15) + 1), 15);
  // The first half-point step that fits.
  const double width = semibold("Microeconomics", 12) + 1;
  const double fitted = ClassCard::nameFontSize("  Microeconomics  II ", width);
  // The two checks together pin the size down: this one fits, and half a point more does not.
  EXPECT_LE(semibold("Microeconomics", fitted), width - 1);
  EXPECT_GT(semibold("Microeconomics", fitted + 0.5), width - 1);
  EXPECT_EQ(ClassCard::nameFontSize("Pneumonoultramicroscopic", 20), 8) << "nothing fits, not even 8.5";
  EXPECT_EQ(ClassCard::nameFontSize("   ", 1), 8) << "only spaces: the whole subject is measured";
}

TEST(ClassCardTest, AWeekCardsDetailFollowsItsHeightAndTheTextSize) {
  struct Case {
    double height;
    DynamicTypeSize typeSize;
    int level;
  };
  // Each threshold is tried just below and exactly on it; the 300 point row shows that no height
  // brings the time back at large text sizes.
  const Case cases[] = {{59.9, DynamicTypeSize::large, 0},   {60, DynamicTypeSize::large, 1},
                        {91.9, DynamicTypeSize::large, 1},   {92, DynamicTypeSize::large, 2},
                        {91.9, DynamicTypeSize::xLarge, 0},  {92, DynamicTypeSize::xLarge, 1},
                        {300, DynamicTypeSize::xxxLarge, 1}, {70, DynamicTypeSize::medium, 1}};
  for (const Case& testCase : cases)
    EXPECT_EQ(ClassCard::detailLevel(testCase.height, testCase.typeSize), testCase.level) << testCase.height;
}

TEST(ClassCardTest, TheAccessibilityLabelReadsTheWholeClass) {
  ClassItem item = lesson("s", "Statistics", 1, "09:00", "10:30", "B12");
  item.flagged = true;
  EXPECT_EQ(ClassCard::accessibilityText(item), "Statistics, Tuesday 09:00 to 10:30, B12, needs review");
  item.room.clear();
  item.flagged = false;
  // Day 9 has no weekday name, so the label goes from the subject straight to the time.
  item.day = 9;
  EXPECT_EQ(ClassCard::accessibilityText(item), "Statistics, 09:00 to 10:30");
}

class ClassCardViewTest : public ::testing::Test {
protected:
  ClassItem item = lesson("s", "Statistics", 1, "09:00", "10:30", "B12");
  ClassCard::Style style = ClassCard::Style::week;
  double height = 40;
  int taps = 0;
  DynamicTypeSize typeSize = DynamicTypeSize::large;
  // Declared last, so the members its builder reads exist before it. The builder makes a new card
  // on each render, from whatever they hold then.
  ViewTester tester{[this](ViewContext&) {
    View card = ClassCard{.item = item, .style = style, .height = height, .onOpen = [this] { ++taps; }}.body();
    card.environment([this](Environment& environment) { environment.dynamicTypeSize = typeSize; });
    return card;
  }};

  // Rerenders by hand because a plain member, unlike an `Observed` one, does not announce its
  // change.
  void show(double newHeight) {
    height = newHeight;
    testing::rerender(tester);
  }
};

TEST_F(ClassCardViewTest, AWeekCardShowsRoomAndTimeAsItGrows) {
  show(59.9);
  EXPECT_TRUE(tester.shows("Statistics"));
  EXPECT_FALSE(tester.shows("B12"));
  show(60);
  EXPECT_TRUE(tester.shows("B12"));
  EXPECT_FALSE(tester.shows("09:00\u201310:30"));
  show(92);
  EXPECT_TRUE(tester.shows("09:00\u201310:30"));
  // Same height, larger text: the level drops from 2 to 1, so the room stays and the time goes.
  typeSize = DynamicTypeSize::xxLarge;
  show(92);
  EXPECT_TRUE(tester.shows("B12"));
  EXPECT_FALSE(tester.shows("09:00\u201310:30")) << "large text never shows the time";
  item.room.clear();
  show(92);
  EXPECT_FALSE(tester.exists(ViewTester::text("B12")));
}

// The glow of a class that is on repeats for ever; what changes beside it in the same frame
// (here a heading, in the app the window's chrome) must move once or not at all.
TEST(ClassCardBreathingTest, TheGlowOfAClassThatIsOnRepeatsOnItsOwn) {
  Observed<std::string> heading{"Week"};
  ViewTester tester([&](ViewContext&) {
    return views::VStack(
        {views::Text(heading.get()),
         ClassCard{.item = lesson("s", "Statistics", 1, "09:00", "10:30", "B12"), .height = 90, .isNow = true}.body()});
  });
  std::vector<std::optional<Animation>> frameAnimations;
  // Hooked in before the heading changes, so the frames that this change causes are collected.
  tester.viewSession().onFrame = [&](const ViewFrame& frame) { frameAnimations.push_back(frame.animation); };
  heading.set("This week");
  testing::rerender(tester);
  // Proves that the glow does repeat; without this check the loop below would also pass for a card
  // that never moves.
  EXPECT_NE(tester.page().app.find(R"(data-repeat="2.4;ease-in-out;0;alternate")"), std::string::npos)
      << "the card breathes";
  for (const std::optional<Animation>& animation : frameAnimations)
    EXPECT_FALSE(animation && animation->repeatsForever) << "a whole frame was made to repeat";
}

TEST_F(ClassCardViewTest, ADayCardShowsItsFooterFrom64PointsWhenItHasRoomOrType) {
  style = ClassCard::Style::day;
  item.type = "Lecture";
  // Just under the limit the time is still shown, since only the footer depends on the height.
  show(63.9);
  EXPECT_TRUE(tester.shows("09:00 \u2013 10:30"));
  EXPECT_FALSE(tester.shows("B12"));
  EXPECT_FALSE(tester.shows("Lecture"));
  show(64);
  EXPECT_TRUE(tester.shows("B12"));
  EXPECT_TRUE(tester.shows("Lecture"));
}

TEST_F(ClassCardViewTest, AFlaggedCardIsMarkedByStyle) {
  item.flagged = true;
  show(100);
  EXPECT_FALSE(tester.shows("Check")) << "a week card marks review with a dot, not a badge";
  style = ClassCard::Style::day;
  show(100);
  EXPECT_TRUE(tester.shows("Check"));
  EXPECT_TRUE(tester.exists(ViewTester::label("Statistics, Tuesday 09:00 to 10:30, B12, needs review")));
}

TEST_F(ClassCardViewTest, EachTapOpensOnceAndPlaysOneSoftImpact) {
  // Counts the recorded commands afresh on each call, so the loop can compare totals after each
  // tap.
  const auto softImpacts = [this] {
    return std::count(tester.commands().begin(), tester.commands().end(),
                      ViewCommands::Command{"haptic", "soft", {}, false});
  };
  EXPECT_EQ(softImpacts(), 0) << "showing the card plays nothing";
  for (int tap = 1; tap <= 2; ++tap) {
    tester.tap(ViewTester::label("Statistics, Tuesday 09:00 to 10:30, B12"));
    EXPECT_EQ(taps, tap);
    EXPECT_EQ(softImpacts(), tap);
  }
}

TEST_F(ClassCardViewTest, TheSubjectIsResizedOnceItsWidthIsMeasured) {
  item.subject = "Microeconomics";
  show(100);
  const auto subjectSize = [&] { return tester.find(ViewTester::text("Microeconomics")).node->style.font->size; };
  EXPECT_EQ(subjectSize(), 15);
  // Plays the part of layout: the word's width at 11 pt plus the spare point is reported, so 11 is
  // the first size to fit and 11.5 is still too wide.
  tester.measure(ViewTester::text("Microeconomics"), {semibold("Microeconomics", 11) + 1, 20});
  EXPECT_EQ(subjectSize(), 11);
}

}  // namespace
}  // namespace quorvel
