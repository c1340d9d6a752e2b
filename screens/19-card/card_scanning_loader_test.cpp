/*
 * Checks the step arithmetic on plain dates, then the loader itself under a manual clock that the
 * tests advance. After an advance the view is settled, so that the waiting task and the redraw
 * have run before the text is read.
 */
#include "screens/19-card/card_scanning_loader.h"

#include <gtest/gtest.h>

#include "platform/runtime/clock.h"
#include "platform/ui/testing/view_tester.h"

namespace quorvel {
namespace {

const std::vector<std::string> flowSteps = {"Finding the card", "Straightening it", "Removing shadows", "Sharpening"};

TEST(CardScanningStepIndexTest, FollowsWholePeriodsOfTheClockSinceTheReferenceDate) {
  struct Case {
    double seconds;
    std::size_t count;
    std::size_t index;
  };
  const Case cases[] = {
      {0, 4, 0},
      {1.05, 4, 0},
      {1.15, 4, 1},
      {2.3, 4, 2},
      {3.4, 4, 3},
      {4.5, 4, 0},
      {4.45, 4, 0},
      {1.15, 1, 0},
      {11000.05, 4, 0},
      {11001.15, 4, 1},
      // Before the reference date the count still runs one way.
      {-0.5, 4, 3},
  };
  for (const Case& testCase : cases)
    EXPECT_EQ(cardScanningStepIndex(Date{testCase.seconds}, testCase.count), testCase.index) << testCase.seconds;
  EXPECT_EQ(cardScanningStepIndex(Date{12}, 0), std::nullopt);
}

class CardScanningLoaderTest : public ::testing::Test {
protected:
  // This is 0.05 s into period 10000, which is step 0 of 4. Starting just past a boundary keeps
  // every 1.1 s advance clear of the next one, where rounding could decide the step.
  ScopedManualClock clock{Date{11000.05}};
};

TEST_F(CardScanningLoaderTest, TheStepTextChangesEvery1_1SecondsAndComesBackAfter4_4) {
  ViewTester loader([](ViewContext&) { return CardScanningLoader(flowSteps); });
  EXPECT_TRUE(loader.shows("Scanning your card"));
  EXPECT_TRUE(loader.shows("Finding the card…"));
  const char* expected[] = {"Straightening it…", "Removing shadows…", "Sharpening…", "Finding the card…"};
  for (const char* text : expected) {
    clock->advance(1.1);
    loader.settle();
    EXPECT_TRUE(loader.shows(text)) << text;
  }
  EXPECT_EQ(loader.find(ViewTester::label("Scanning your card")).node->style.accessibilityCombine, true);
}

TEST_F(CardScanningLoaderTest, TwoLoadersShownAtDifferentMomentsShowTheSameStep) {
  ViewTester first([](ViewContext&) { return CardScanningLoader(flowSteps); });
  clock->advance(2.5);
  first.settle();
  // The clock now reads 11002.55, which is period 10002 and so step 2. This loader is first drawn
  // here; an index counted from its own start would be 0.
  ViewTester second([](ViewContext&) { return CardScanningLoader(flowSteps); });
  EXPECT_TRUE(first.shows("Removing shadows…"));
  EXPECT_TRUE(second.shows("Removing shadows…")) << "a loader that comes later starts at the clock's step";
}

TEST_F(CardScanningLoaderTest, WithoutStepsOnlyTheTitleShows) {
  ViewTester loader([](ViewContext&) { return CardScanningLoader({}); });
  EXPECT_TRUE(loader.shows("Scanning your card"));
  // Passes the two boundaries at 11001.1 and 11002.2, so redraws without steps are covered as well
  // as the first draw.
  clock->advance(3);
  loader.settle();
  for (const std::string& text : loader.shownTexts()) EXPECT_EQ(text.find("…"), std::string::npos) << text;
}

}  // namespace
}  // namespace quorvel
