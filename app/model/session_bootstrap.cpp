#include "app/model/app_model.h"

#include <set>

#include "backend/exam_rows.h"
#include "model/exam.h"
#include "platform/runtime/best_effort.h"
#include "platform/text/case_mapping.h"

namespace quorvel {

namespace {

std::set<std::string> lowercasedIDs(const std::vector<Exam>& exams) {
  std::set<std::string> ids;
  for (const Exam& exam : exams) ids.insert(text::lowercased(exam.id));
  return ids;
}

Awaitable<void> uploadAndRecord(AuthService& auth, std::vector<Exam> exams, std::weak_ptr<AppModel> weakModel) {
  co_await auth.upsertExams(exams);
  // An exam the backend cannot take stays unrecorded, so no pull mistakes it for one deleted elsewhere.
  std::vector<std::string> taken;
  for (const Exam& exam : exams)
    if (isUploadableExam(exam)) taken.push_back(exam.id);
  if (const std::shared_ptr<AppModel> model = weakModel.lock()) model->exams.markUploaded(taken, true);
}

Awaitable<void> deleteAndRecord(AuthService& auth, std::vector<std::string> ids, std::weak_ptr<AppModel> weakModel) {
  co_await auth.deleteExams(ids);
  if (const std::shared_ptr<AppModel> model = weakModel.lock()) model->exams.markUploaded(ids, false);
}

}  // namespace

AppModel::ServiceWrite AppModel::examUpload(std::vector<Exam> changed) {
  return [changed = std::move(changed), weakModel = weak_from_this()](AuthService& auth) {
    return uploadAndRecord(auth, changed, weakModel);
  };
}

AppModel::ServiceWrite AppModel::examRemoval(std::vector<std::string> ids) {
  return [ids = std::move(ids), weakModel = weak_from_this()](AuthService& auth) {
    return deleteAndRecord(auth, ids, weakModel);
  };
}

std::vector<Exam> AppModel::reconciledExams(const std::vector<Exam>& fetched) const {
  // The fetched version of an exam wins, whatever the case of its id.
  const std::set<std::string> fetchedIDs = lowercasedIDs(fetched);
  std::vector<Exam> result = fetched;
  for (const Exam& local : exams.items()) {
    const std::string id = text::lowercased(local.id);
    // Missing from the backend after it held it: deleted on another device.
    if (fetchedIDs.contains(id) || exams.uploadedIDs().contains(id)) continue;
    result.push_back(local);
  }
  return result;
}

void AppModel::adoptFetchedExams(const std::vector<Exam>& fetched, std::vector<Exam> merged) {
  if (merged != exams.items()) exams.setItems(std::move(merged));
  exams.setUploadedIDs(lowercasedIDs(fetched));
  uploadLocalOnlyExams();
}

void AppModel::uploadLocalOnlyExams() {
  if (!isSignedIn()) return;
  std::vector<Exam> localOnly;
  for (const Exam& exam : exams.items())
    if (!exams.uploadedIDs().contains(text::lowercased(exam.id))) localOnly.push_back(exam);
  if (!localOnly.empty()) enqueueExamWrite(examUpload(std::move(localOnly)));
}

Awaitable<void> AppModel::bootstrapSession() { return bootstrapSessionOf(shared_from_this()); }

Awaitable<void> AppModel::bootstrapSessionOf(std::shared_ptr<AppModel> model) {
  if (!model->auth.userID().get()) {
    model->onboarding.setSession(false);
    if (!model->onboarding.owner()) model->resetLocalData();
    co_return;
  }
  // Each step ends its own failures, so the next one always runs.
  co_await model->ensureCardOnServer();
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
  const std::optional<bool> exists = co_await bestEffort(model->auth.cardExists());
  if (!exists || *exists) co_return;
  model->enqueueCardJob(model->card.front(), model->card.back());
}

Awaitable<void> AppModel::ensureClassesOnServer() { return ensureClassesOnServerOf(shared_from_this()); }

Awaitable<void> AppModel::ensureClassesOnServerOf(std::shared_ptr<AppModel> model) {
  if (!model->isSignedIn() || model->schedule.classes().empty()) co_return;
  const std::optional<bool> backendHasClasses = co_await bestEffort(model->auth.hasClasses());
  if (!backendHasClasses || *backendHasClasses) co_return;
  if (!model->isSignedIn()) co_return;
  model->enqueueScheduleWrite([classes = model->schedule.classes()](AuthService& auth) {
    return auth.replaceSchedule(classes);
  });
}

Awaitable<void> AppModel::mergeExamsFromServer() { return mergeExamsOf(shared_from_this()); }

Awaitable<void> AppModel::mergeExamsOf(std::shared_ptr<AppModel> model) {
  const std::optional<std::vector<Exam>> fetched = co_await bestEffort(model->auth.fetchExams());
  if (!fetched) co_return;
  // Before onboarding has finished nothing is uploaded yet: the exams the backend never
  // took stay on the device and go up once the user is signed in.
  model->adoptFetchedExams(*fetched, model->reconciledExams(*fetched));
}

}  // namespace quorvel
