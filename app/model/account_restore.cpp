#include "app/model/app_model.h"

#include "backend/auth_service.h"
#include "backend/profile_records.h"
#include "backend/schedule_rows.h"
#include "model/schedule_store.h"
#include "platform/runtime/best_effort.h"
#include "platform/text/case_mapping.h"
#include "stores/card_store.h"
#include "stores/onboarding_store.h"

namespace quorvel {

Awaitable<AccountRestore> AppModel::restoreAccount() { return restoreAccountOf(shared_from_this()); }

Awaitable<AccountRestore> AppModel::restoreAccountOf(std::shared_ptr<AppModel> model) {
  const std::optional<std::string> user = model->auth.userID().get();
  if (!user) throw BackendError(BackendErrorCase::notSignedIn);
  const std::uint64_t session = model->sessionEpoch;
  const ProfileRow row = co_await model->auth.fetchProfile();
  if (model->sessionEpoch != session) throw BackendError(BackendErrorCase::notSignedIn);

  const std::string owner = text::uppercased(*user);
  if (model->onboarding.owner() != owner) {
    // Another account's data never meets this one's.
    model->resetLocalData();
    model->onboarding.setOwner(owner);
  }
  model->adoptSchool(row);
  if (!row.onboardingCompletedAt) {
    // What this account changed here before it signed out is shown while onboarding goes on.
    model->showPendingWrites();
    co_return AccountRestore::incomplete(model->onboarding.state().schoolSlug);
  }

  const std::optional<std::optional<AnswersRow>> answers = co_await bestEffort(model->auth.fetchAnswers());
  co_await model->refreshNotificationStatus();
  model->applyProfileRow(row, answers.value_or(std::nullopt));
  if (row.avatarPath) co_await model->restoreProfilePhoto(*row.avatarPath);

  // What the device already holds is never replaced: only a missing card or timetable is fetched.
  if (!model->card.hasCardFlag() || !model->card.front()) {
    const std::optional<std::optional<FetchedCard>> fetched = co_await bestEffort(model->auth.fetchCard());
    if (fetched && *fetched && (*fetched)->front) {
      const FetchedCard& card = **fetched;
      co_await model->card.saveImages(card.front, card.back, card.details);
    }
  }
  if (model->schedule.classes().empty()) {
    const std::optional<std::vector<ClassItem>> classes = co_await bestEffort(model->auth.fetchClasses());
    if (classes && !classes->empty()) model->schedule.setClasses(*classes);
  }
  co_await model->pullPlan();
  co_await model->mergeExamsFromServer();
  // What this account changed here before it signed out is still shown, and goes up below.
  model->showPendingWrites();
  // Signed out (or another account signed in) while the account was read: it does not open.
  if (model->sessionEpoch != session || model->signedInAccount() != owner)
    throw BackendError(BackendErrorCase::notSignedIn);

  model->onboarding.setSession(true);
  // Signed in only now: what the merge kept for the backend goes up.
  model->uploadLocalOnlyExams();
  model->selectTab(AppTab::today);
  co_await model->startLiveSync();
  co_return AccountRestore::restored();
}

Awaitable<void> AppModel::pullPlan() { return pullPlanOf(shared_from_this()); }

Awaitable<void> AppModel::pullPlanOf(std::shared_ptr<AppModel> model) {
  const std::optional<CalendarDownload> plan = co_await bestEffort(model->auth.fetchPlan());
  if (!plan) co_return;
  model->schedule.overrides.setItems(plan->overrides);
  model->schedule.overrides.setEvents(plan->events);
  model->schedule.overrides.setRanges(plan->ranges);
  model->schedule.overrides.setTerm(plan->term);
}

}  // namespace quorvel
