// The getting-started tutorial: steps ticked off from the stores, what each step opens,
// folding, hiding with "Undo" and bringing the card back.
#include "app/model/tutorial_step.h"

#include <gtest/gtest.h>

#include "app/model/testing/app_model_fixture.h"
#include "model/exam_store.h"
#include "model/friends_store.h"
#include "model/schedule_store.h"
#include "platform/ui/view/transaction.h"
#include "stores/card_store.h"
#include "stores/onboarding_store.h"

namespace quorvel {
namespace {

using TutorialTest = AppModelTest;

TEST(TutorialStepTest, RawValuesAreExactlyTheFourSteps) {
  // Each raw value must parse back to the step it came from.
  for (TutorialStep step : allTutorialSteps) EXPECT_EQ(tutorialStep(rawValue(step)), step);
  EXPECT_EQ(rawValue(TutorialStep::friend_), "friend");
  // Wrong case, a trailing space and empty text are all refused: nothing is trimmed or folded.
  EXPECT_FALSE(tutorialStep("Schedule"));
  EXPECT_FALSE(tutorialStep("friend "));
  EXPECT_FALSE(tutorialStep(""));
  EXPECT_EQ(title(TutorialStep::card), "Add your student card");
  EXPECT_EQ(symbolName(TutorialStep::exams), "doc.viewfinder");
}

TEST_F(TutorialTest, EachStepIsDoneByWhatTheStoresHold) {
  // The fixture's home is fresh, so no store completes a step yet, and with no fold flag set the
  // card starts expanded.
  EXPECT_EQ(model->tutorialDoneCount(), 0);
  EXPECT_TRUE(model->isTutorialExpanded());

  model->schedule.setClasses({ClassItem{.id = "c", .subject = "Physics", .start = "09:00", .end = "10:00"}});
  EXPECT_TRUE(model->isTutorialStepDone(TutorialStep::schedule));

  // A request waiting for an answer alone completes the friend step, and so does the flag alone.
  model->friends.mutateState([](FriendsState& state) { state.pending = {"f1"}; });
  EXPECT_TRUE(model->isTutorialStepDone(TutorialStep::friend_));
  // Emptying the pending list opens the step again, which shows that completion is not remembered
  // and lets the flag be tested on its own next.
  model->friends.mutateState([](FriendsState& state) { state.pending.clear(); });
  EXPECT_FALSE(model->isTutorialStepDone(TutorialStep::friend_));
  OnboardingState invited = model->onboarding.state();
  invited.invitedFriend = true;
  model->onboarding.setState(invited);
  EXPECT_TRUE(model->isTutorialStepDone(TutorialStep::friend_));

  // Exams still waiting for review leave the step open.
  model->exams.setItems({Exam{.id = "e1", .subject = "Maths", .date = "2025-04-01", .status = Exam::Status::pending}});
  EXPECT_FALSE(model->isTutorialStepDone(TutorialStep::exams));
  // The same exam with only its status changed, so the status alone decides.
  model->exams.setItems({Exam{.id = "e1", .subject = "Maths", .date = "2025-04-01", .status = Exam::Status::accepted}});
  EXPECT_TRUE(model->isTutorialStepDone(TutorialStep::exams));

  // The card flag without a front picture does not count.
  model->card.setHasCardFlag(true);
  EXPECT_FALSE(model->isTutorialStepDone(TutorialStep::card));
  // Schedule, friend and exams are done; the card step is still open, so the tutorial stays
  // expanded.
  EXPECT_EQ(model->tutorialDoneCount(), 3);
  EXPECT_TRUE(model->isTutorialExpanded());
  // A 2 by 2 picture with one byte per pixel, hence the four bytes. With the flag set above, it
  // completes the last step.
  model->card.setFront(Image::fromGrayPixels(2, 2, std::string(4, '\x80')));
  EXPECT_EQ(model->tutorialDoneCount(), 4);
  EXPECT_FALSE(model->isTutorialExpanded()) << "a finished tutorial is never expanded";
}

TEST_F(TutorialTest, FoldedAndDismissedAreNotExpanded) {
  OnboardingState state = model->onboarding.state();
  state.tutorialCollapsed = true;
  model->onboarding.setState(state);
  EXPECT_FALSE(model->isTutorialExpanded());
  // Unfolded again before dismissing, so that the second check fails to expand because of the
  // dismissal alone.
  state.tutorialCollapsed = false;
  state.checklistDismissed = true;
  model->onboarding.setState(state);
  EXPECT_FALSE(model->isTutorialExpanded());
}

TEST_F(TutorialTest, EachStepOpensWhatCompletesIt) {
  // The sheets are not closed in between, so each step must also replace the sheet that the step
  // before it opened.
  model->startTutorialStep(TutorialStep::schedule);
  EXPECT_EQ(model->sheet.get(), (AppSheet{AppSheet::Scan{ScanMode::replace}}));
  model->startTutorialStep(TutorialStep::friend_);
  EXPECT_EQ(model->sheet.get(), (AppSheet{AppSheet::Plain::invite}));
  model->startTutorialStep(TutorialStep::exams);
  EXPECT_EQ(model->sheet.get(), (AppSheet{AppSheet::ScanExams{ExamScanEntry::newScan}}));
  model->startTutorialStep(TutorialStep::card);
  // With no card picture in the store, the step selects the card tab but the card does not count
  // as open.
  EXPECT_EQ(model->tab.get(), AppTab::card);
  EXPECT_FALSE(model->cardOpen());
}

TEST_F(TutorialTest, HideThenUndoBringsTheCardBackAndClosesTheToastAtOnce) {
  std::uint64_t seen = 0;
  Transaction::take(seen);
  model->hideTutorial();
  EXPECT_TRUE(model->onboarding.state().checklistDismissed);
  ASSERT_TRUE(model->toast.get());
  EXPECT_EQ(model->toast.get()->text, "You can find the tutorial again in Profile.");
  EXPECT_EQ(model->toast.get()->actionTitle, "Undo");

  // Two seconds into the toast's five, so its hide task is still asleep when the undo runs.
  clock->advance(2);
  model->toast.get()->action();
  EXPECT_FALSE(model->onboarding.state().checklistDismissed);
  EXPECT_FALSE(model->toast.get());
  // The cancelled hide task does not clear a later toast.
  model->showToast("Later");
  // Reaches 7 s, past the 5 s at which the first toast's hide was due. "Later" came through
  // showToast and has no hide task of its own, so only a leftover one could clear it.
  clock->advance(5);
  EXPECT_TRUE(model->toast.get());
}

TEST_F(TutorialTest, WithoutUndoTheToastGoesAfterFiveSecondsAndTheCardStaysHidden) {
  model->hideTutorial();
  // The toast's time is 5 s: it is still there at 4.9 s and gone at 5.1 s.
  clock->advance(4.9);
  EXPECT_TRUE(model->toast.get());
  clock->advance(0.2);
  EXPECT_FALSE(model->toast.get());
  EXPECT_TRUE(model->onboarding.state().checklistDismissed);
  // Saved: a model on the same home starts with the card hidden.
  const std::shared_ptr<AppModel> restarted = makeModel();
  // The first model is still alive here, so the flag must have reached the home without waiting
  // for that model to end.
  EXPECT_TRUE(restarted->onboarding.state().checklistDismissed);
}

TEST_F(TutorialTest, UndoAfterTheModelIsGoneDoesNothing) {
  model->hideTutorial();
  // Copied out, because the toast that holds the action goes away with the model.
  const std::function<void()> undo = model->toast.get()->action;
  model.reset();
  // There is nothing left to check afterwards: the undo finds its weak pointer empty and returns,
  // and the test passes if that call neither crashes nor throws.
  undo();
}

TEST_F(TutorialTest, ShowingAgainUnfoldsTheCardAndSelectsToday) {
  OnboardingState state = model->onboarding.state();
  // Hidden and folded at once, so showing the card again has to undo both.
  state.checklistDismissed = true;
  state.tutorialCollapsed = true;
  model->onboarding.setState(state);
  // Starts on another tab, so that the switch to today can be seen.
  model->selectTab(AppTab::profile);
  model->showTutorialAgain();
  EXPECT_FALSE(model->onboarding.state().checklistDismissed);
  EXPECT_EQ(model->onboarding.state().tutorialCollapsed, false);
  EXPECT_EQ(model->tab.get(), AppTab::today);
  // No step is done in this model, so only the two flags could have kept the card from expanding.
  EXPECT_TRUE(model->isTutorialExpanded());
}

}  // namespace
}  // namespace quorvel
