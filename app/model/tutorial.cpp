// The getting-started tutorial's side of the app model: which steps the stores already
// complete, what opens each step, and hiding the card with an undo.
#include <algorithm>

#include "app/model/app_model.h"
#include "app/model/tutorial_step.h"
#include "model/exam_store.h"
#include "model/friends_store.h"
#include "model/schedule_store.h"
#include "platform/ui/view/views.h"
#include "stores/card_store.h"
#include "stores/onboarding_store.h"

namespace quorvel {

namespace {

const Animation& foldSpring() {
  static const Animation spring = Animation::spring(0.5, 1.0);
  return spring;
}

// Changes one flag in a copy of the whole state and writes the copy back, so the other onboarding
// fields keep their values.
void setChecklistDismissed(OnboardingStore& onboarding, bool dismissed) {
  OnboardingState state = onboarding.state();
  state.checklistDismissed = dismissed;
  onboarding.setState(std::move(state));
}

}  // namespace

// Worked out from the stores on each call, so a step opens again when its data goes, for example
// when the last class is removed.
bool AppModel::isTutorialStepDone(TutorialStep step) const {
  switch (step) {
    case TutorialStep::schedule: return !schedule.classes().empty();
    case TutorialStep::friend_:
      // Any one of the three is enough: the invited flag (unset counts as false), a friend, or a
      // pending request.
      return onboarding.state().invitedFriend.value_or(false) || !friends.state().friends.empty() ||
             !friends.state().pending.empty();
    case TutorialStep::exams: return !exams.accepted().empty();
    case TutorialStep::card: return card.hasCardFlag() && card.front() != nullptr;
  }
  // Each enum case returns above; this covers only a value outside the enum.
  return false;
}

int AppModel::tutorialDoneCount() const {
  return static_cast<int>(std::count_if(allTutorialSteps.begin(), allTutorialSteps.end(),
                                        [this](TutorialStep step) { return isTutorialStepDone(step); }));
}

// Dismissal and completion both win over the fold state. With three of four steps done and
// tutorialCollapsed never set, the result is true; with the fourth done it is false whatever the
// fold flag says.
bool AppModel::isTutorialExpanded() const {
  const OnboardingState& state = onboarding.state();
  if (state.checklistDismissed) return false;
  if (tutorialDoneCount() == static_cast<int>(allTutorialSteps.size())) return false;
  return !state.tutorialCollapsed.value_or(false);
}

void AppModel::startTutorialStep(TutorialStep step) {
  switch (step) {
    case TutorialStep::schedule: presentSheet(AppSheet{AppSheet::Scan{ScanMode::replace}}); break;
    case TutorialStep::friend_: presentSheet(AppSheet{AppSheet::Plain::invite}); break;
    case TutorialStep::exams: presentSheet(AppSheet{AppSheet::ScanExams{ExamScanEntry::newScan}}); break;
    // The one step that presents no sheet: it goes through the card's own open state.
    case TutorialStep::card: setCardOpen(true); break;
  }
}

void AppModel::hideTutorial() {
  views::withAnimation(foldSpring(), [&] { setChecklistDismissed(onboarding, true); });
  // The undo outlives neither the model nor its purpose: it holds the model weakly.
  std::function<void()> undo = [weakModel = weak_from_this()] {
    const std::shared_ptr<AppModel> model = weakModel.lock();
    if (!model) return;
    views::withAnimation(foldSpring(), [&] { setChecklistDismissed(model->onboarding, false); });
    // Without the cancel, the hide task of this 5 s toast would still run and could clear a toast
    // shown after the undo.
    model->toastTask.get().cancel();
    model->clearToast();
  };
  flashToast("You can find the tutorial again in Profile.", 5, "Undo", std::move(undo));
}

// Both flags have to be reset: clearing only the dismissal would bring back a card that is still
// folded. They go out in a single state write, and the tab is set only when it differs.
void AppModel::showTutorialAgain() {
  OnboardingState state = onboarding.state();
  state.checklistDismissed = false;
  state.tutorialCollapsed = false;
  onboarding.setState(std::move(state));
  if (tab.get() != AppTab::today) tab.set(AppTab::today);
}

}  // namespace quorvel
