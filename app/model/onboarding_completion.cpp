/*
 * Finishes onboarding in a fixed order: the backend records the answers and the completion first,
 * and only then do the profile, schedule and onboarding stores take the outcome. After that the
 * classes are queued as one schedule replacement, exams held on the device are uploaded and live
 * sync starts. A backend call that throws ends the coroutine before a store is touched.
 */
#include "app/model/app_model.h"

#include "app/model/planner_change.h"
#include "backend/auth_service.h"
#include "backend/profile_records.h"
#include "model/schedule_store.h"
#include "platform/runtime/clock.h"
#include "platform/time/iso8601.h"
#include "stores/eurozone_countries.h"
#include "stores/onboarding_store.h"
#include "stores/profile_store.h"

namespace quorvel {

namespace {

constexpr double foundClassesSeconds = 3.4;

std::string foundClassesText(std::size_t found, std::size_t flagged) {
  std::string text = "We found " + std::to_string(found) + " classes.";
  if (flagged > 0) text += " " + std::to_string(flagged) + " need a quick check.";
  return text;
}

}  // namespace

Awaitable<void> AppModel::finishOnboarding(OnboardingOutcome outcome) {
  return finishOnboardingOf(shared_from_this(), std::move(outcome));
}

// Takes both arguments by value so that the coroutine frame owns the outcome and a share of the
// model; both then outlive the suspensions below even if the caller lets go.
Awaitable<void> AppModel::finishOnboardingOf(std::shared_ptr<AppModel> model, OnboardingOutcome outcome) {
  const std::optional<std::string> user = model->auth.userID().get();
  if (!user) throw BackendError(BackendErrorCase::notSignedIn);
  AnswersRow answers{.userId = *user,
                     .study = outcome.about.study,
                     .country = outcome.about.country,
                     .source = outcome.about.source,
                     .sourceOther = outcome.about.sourceOther,
                     .gender = outcome.about.gender,
                     .skipped = outcome.aboutSkipped};
  OnboardingCompletion completion{.name = outcome.name,
                                  .outsideEurozone = livesOutsideEurozone(outcome.about.country),
                                  .onboardingCompletedAt = iso8601::format(model->delays.now())};
  // Nothing local changes unless the backend recorded both.
  co_await model->auth.completeOnboarding(std::move(completion), std::move(answers));

  model->applyOnboarding(outcome);
  // Sign-in is asked again because the user may have signed out during the await above.
  if (!outcome.classes.empty() && model->isSignedIn())
    model->enqueueScheduleWrite(PlannerChange::ReplaceSchedule{outcome.classes});
  // Exams kept on the device while onboarding was unfinished go up now.
  model->uploadLocalOnlyExams();
  co_await model->startLiveSync();
}

void AppModel::applyOnboarding(const OnboardingOutcome& outcome) {
  // Starts from the stored profile so that fields not set here keep their values.
  Profile filled = profile.profile();
  filled.name = outcome.name;
  // An empty e-mail means none was given, so the stored one stays.
  if (!outcome.email.empty()) filled.email = outcome.email;
  filled.reminders = true;
  // Only ever set here, never cleared.
  if (livesOutsideEurozone(outcome.about.country)) filled.outsideEurozone = true;
  profile.setProfile(filled);

  schedule.setClasses(outcome.classes);

  OnboardingState state = onboarding.state();
  state.about = outcome.about;
  state.aboutSkipped = outcome.aboutSkipped;
  state.notifPending = true;
  state.liveUpdates = true;
  onboarding.setState(state);
  onboarding.setSession(true);
  selectTab(AppTab::schedule);

  if (outcome.classes.empty()) return;
  // The flagged count is read from the schedule, so setClasses has to run first. With 5 classes
  // and 2 flagged the text is "We found 5 classes. 2 need a quick check."; with none flagged the
  // second sentence is dropped.
  flashToast(foundClassesText(outcome.classes.size(), schedule.flaggedClasses().size()), foundClassesSeconds);
}

}  // namespace quorvel
