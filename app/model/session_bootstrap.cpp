/*
 * Brings the device and the backend together when a session is taken up. The card and classes are
 * queued for upload if the backend has none, then the schedule and exams are pulled, and live sync
 * and the school follow. Uploads go through the write queues and are not awaited here. Each
 * coroutine holds the model by shared pointer, so it outlives the awaits.
 */
#include "app/model/app_model.h"

#include <set>

#include "app/model/planner_change.h"
#include "app/model/session_read.h"
#include "backend/auth_service.h"
#include "backend/exam_rows.h"
#include "model/exam.h"
#include "model/exam_store.h"
#include "model/schedule_store.h"
#include "platform/runtime/best_effort.h"
#include "platform/text/case_mapping.h"
#include "stores/card_store.h"
#include "stores/onboarding_store.h"
#include "stores/school_directory.h"

namespace quorvel {

void AppModel::uploadLocalOnlyExams() {
  const std::optional<std::string> account = signedInAccount();
  if (!isSignedIn() || !account) return;
  const std::set<std::string> pendingIDs = pendingExamIDs(*account);
  std::vector<Exam> localOnly;
  for (const Exam& exam : exams.items()) {
    // The id sets are searched in lower case, so an exam stored as "0C7A" is found only under
    // "0c7a".
    const std::string id = text::lowercased(exam.id);
    // One the backend cannot take, or refused, would only be refused again.
    if (exams.uploadedIDs().contains(id) || pendingIDs.contains(id) || refusedExamIDs.contains(id) ||
        !isUploadableExam(exam))
      continue;
    localOnly.push_back(exam);
  }
  if (!localOnly.empty()) enqueueExamWrite(PlannerChange::UpsertExams{std::move(localOnly)});
}

Awaitable<void> AppModel::bootstrapSession() { return bootstrapSessionOf(shared_from_this()); }

Awaitable<void> AppModel::bootstrapSessionOf(std::shared_ptr<AppModel> model) {
  if (!model->auth.userID().get()) {
    model->onboarding.setSession(false);
    // With an owner recorded, the local data is kept even though no user is signed in.
    if (!model->onboarding.owner()) model->resetLocalData();
    co_return;
  }
  // Each step ends its own failures, so the next one always runs.
  co_await model->ensureCardOnServer();
  // Queued before the pull, which lays waiting changes over the backend's answer and so keeps the
  // local classes on screen.
  co_await model->ensureClassesOnServer();
  co_await model->pullSchedule();
  co_await model->mergeExamsFromServer();
  co_await model->startLiveSync();
  co_await bestEffort(model->schools.refresh(model->auth));
  co_await model->refreshSchoolFromProfile();
}

Awaitable<void> AppModel::ensureCardOnServer() { return ensureCardOnServerOf(shared_from_this()); }

Awaitable<void> AppModel::ensureCardOnServerOf(std::shared_ptr<AppModel> model) {
  if (!model->isSignedIn() || !model->card.hasCardFlag() || !model->card.front()) co_return;
  const std::optional<bool> exists = co_await model->readOfSession(model->auth.cardExists());
  // No answer is not the same as no card: only a definite false queues the upload.
  if (!exists || *exists) co_return;
  model->enqueueCardJob(model->card.front(), model->card.back());
}

Awaitable<void> AppModel::ensureClassesOnServer() { return ensureClassesOnServerOf(shared_from_this()); }

Awaitable<void> AppModel::ensureClassesOnServerOf(std::shared_ptr<AppModel> model) {
  if (!model->isSignedIn() || model->schedule.classes().empty()) co_return;
  const std::optional<bool> backendHasClasses = co_await model->readOfSession(model->auth.hasClasses());
  if (!backendHasClasses || *backendHasClasses) co_return;
  // The session can be closed without a new epoch, as setSession(false) above does, and
  // readOfSession would not notice that.
  if (!model->isSignedIn()) co_return;
  model->enqueueScheduleWrite(PlannerChange::ReplaceSchedule{model->schedule.classes()});
}

Awaitable<void> AppModel::mergeExamsFromServer() { return mergeExamsOf(shared_from_this()); }

Awaitable<void> AppModel::mergeExamsOf(std::shared_ptr<AppModel> model) {
  // Before onboarding has finished nothing is uploaded yet: the exams the backend never
  // took stay on the device and go up once the user is signed in.
  co_await fetchAndShowExamsOf(std::move(model));
}

}  // namespace quorvel
