// The tutorial card's forms: expanded, folded, finished and hidden, with "Undo".
#include "screens/10-today/tutorial_card.h"

#include "model/exam_store.h"
#include "model/friends_store.h"
#include "model/schedule_store.h"
#include "screens/10-today/today_screen.h"
#include "screens/10-today/today_test_support.h"
#include "stores/card_store.h"
#include "stores/onboarding_store.h"

namespace quorvel {
namespace {

class TutorialCardTest : public TodayTest {
protected:
  // Puts the evidence for each of the four steps straight into its store, with no sheet opened.
  // The card step gets both the flag and a front image; 2 by 2 grey pixels take one byte each,
  // hence the four-byte string.
  void finishEveryStep() {
    model->schedule.setClasses({weeklyClass("a", 1, "09:00", "10:00")});
    model->friends.mutateState([](FriendsState& state) { state.pending = {"f"}; });
    model->exams.setItems({Exam{.id = "e", .subject = "Maths", .date = "2025-04-01"}});
    model->card.setHasCardFlag(true);
    model->card.setFront(Image::fromGrayPixels(2, 2, std::string(4, '\x80')));
  }
};

TEST_F(TutorialCardTest, ANewAccountListsFourOpenStepsAndFoldsToTheNextStep) {
  auto card = show([] { return TutorialCard{}.body(); });
  EXPECT_TRUE(card->shows("0 of 4"));
  for (const char* step : {"Add your schedule", "Invite a friend", "Add your exams", "Add your student card"})
    EXPECT_TRUE(card->shows(step));
  EXPECT_TRUE(card->exists(ViewTester::label("Tutorial, 0 of 4 done")));

  card->tap(ViewTester::label("Tutorial, 0 of 4 done"));
  EXPECT_EQ(model->onboarding.state().tutorialCollapsed, true);
  EXPECT_TRUE(card->shows("Next: add your schedule"));
  // The folded line names only the first open step, so a later title shows whether the list is
  // really gone.
  EXPECT_FALSE(card->shows("Invite a friend"));

  // A friend request alone ticks the friend step; the next step stays the schedule.
  model->friends.mutateState([](FriendsState& state) { state.pending = {"f"}; });
  // The store changed without a tap, so the screen has to settle before the new count can be
  // checked.
  card->settle();
  EXPECT_TRUE(card->shows("1 of 4"));
  EXPECT_TRUE(card->shows("Next: add your schedule"));

  // The header is found by its spoken label, which contains the count, so the label to tap has
  // moved from 0 to 1.
  card->tap(ViewTester::label("Tutorial, 1 of 4 done"));
  EXPECT_EQ(model->onboarding.state().tutorialCollapsed, false);
  EXPECT_TRUE(card->exists(ViewTester::label("Invite a friend, done")));
}

TEST_F(TutorialCardTest, ATapOnAnOpenStepOpensItsSheetAndADoneStepIsDisabled) {
  model->schedule.setClasses({weeklyClass("a", 1, "09:00", "10:00")});
  auto card = show([] { return TutorialCard{}.body(); });
  // The schedule step is already done, which leaves this row open while the same list also holds a
  // disabled one.
  card->tap(ViewTester::text("Add your exams"));
  EXPECT_EQ(model->sheet.get(), (AppSheet{AppSheet::ScanExams{ExamScanEntry::newScan}}));
  EXPECT_THROW(card->tap(ViewTester::label("Add your schedule, done")), ViewNotFound) << "a done row takes no taps";
}

TEST_F(TutorialCardTest, FinishedHideThenUndoBringsTheFinishedCardBack) {
  finishEveryStep();
  auto screen = show([] { return TodayScreen{}.body(); });
  EXPECT_TRUE(screen->shows("You're all set"));
  EXPECT_TRUE(screen->shows("Everything is set up. Enjoy Quorvel."));
  EXPECT_FALSE(screen->shows("Add your exams")) << "no list even with tutorialCollapsed false";
  // Covers the early return in the header's action: the finished header can still be found and
  // tapped, but must stay as it is.
  screen->tap(ViewTester::label("Tutorial, 4 of 4 done"));
  EXPECT_TRUE(screen->shows("You're all set")) << "the header tap does nothing";

  screen->tap(ViewTester::label("Hide tutorial"));
  EXPECT_FALSE(screen->shows("You're all set"));
  ASSERT_TRUE(model->toast.get());
  EXPECT_EQ(model->toast.get()->actionTitle, "Undo");
  // One second leaves the toast up, so its action is still there to run; the next test waits 5.1
  // seconds to see it gone.
  clock->advance(1);
  // Calls the toast's action directly, so the screen must settle before the card is looked for
  // again.
  model->toast.get()->action();
  screen->settle();
  EXPECT_TRUE(screen->shows("You're all set"));
  EXPECT_FALSE(model->toast.get());

  // A step that opens again takes the hide button away.
  model->schedule.setClasses({});
  // With the classes cleared the count falls from 4 to 3, and body() adds the hide button only at
  // the full count.
  screen->settle();
  EXPECT_FALSE(screen->exists(ViewTester::label("Hide tutorial")));
  EXPECT_TRUE(screen->shows("3 of 4"));
}

TEST_F(TutorialCardTest, HiddenWithoutUndoStaysHiddenUntilShownAgain) {
  finishEveryStep();
  auto screen = show([] { return TodayScreen{}.body(); });
  screen->tap(ViewTester::label("Hide tutorial"));
  clock->advance(5.1);
  screen->settle();
  EXPECT_FALSE(model->toast.get());
  EXPECT_FALSE(screen->shows("You're all set"));
  // The steps are still done, so the card returns in its finished form, not as an open list.
  model->showTutorialAgain();
  screen->settle();
  EXPECT_TRUE(screen->shows("You're all set"));
}

}  // namespace
}  // namespace quorvel
