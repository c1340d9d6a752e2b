#include "app/model/app_model.h"

#include "platform/runtime/best_effort.h"
#include "platform/runtime/task_join.h"

namespace quorvel {

namespace {

constexpr std::string_view scheduleFailureText = "Your schedule is saved on this device but could not be synced.";
constexpr std::string_view examFailureText = "Your exams are saved on this device but could not be synced.";

// Runs a write with the model's service, held for the write's length; a model already
// gone makes the write moot, which counts as success. Tells whether it failed.
Awaitable<bool> failedWrite(const AppModel::ServiceWrite& write, const std::weak_ptr<AppModel>& weakModel) {
  const std::shared_ptr<AppModel> model = weakModel.lock();
  if (!model) co_return false;
  const bool written = co_await succeeded(write(model->auth));
  co_return !written;
}

}  // namespace

void AppModel::showFailureToast(const std::weak_ptr<AppModel>& weakModel, std::string text) {
  if (const std::shared_ptr<AppModel> model = weakModel.lock()) model->flashToast(std::move(text), failureToastSeconds);
}

// Every queue task first waits for the one queued before it, however that one ended, so
// writes reach the backend one at a time in the order they were queued, and a failed
// write never holds back the next. Queue tasks are never cancelled.

void AppModel::enqueueScheduleWrite(ServiceWrite write) {
  const Task previous = scheduleQueue.get();
  scheduleWrites.set(scheduleWrites.get() + 1);
  scheduleQueue.set(Task::start(runScheduleWrite(previous, std::move(write), weak_from_this())));
}

Awaitable<void> AppModel::runScheduleWrite(Task previous, ServiceWrite write, std::weak_ptr<AppModel> weakModel) {
  co_await waitForEnd(previous);
  // In a local: g++ 12 mishandles a co_await in a condition.
  const bool failed = co_await failedWrite(write, weakModel);
  if (failed) showFailureToast(weakModel, std::string(scheduleFailureText));
}

void AppModel::enqueueExamWrite(ServiceWrite write) {
  if (!isSignedIn()) return;
  const Task previous = examQueue.get();
  examWrites.set(examWrites.get() + 1);
  examQueue.set(Task::start(runExamWrite(previous, std::move(write), weak_from_this())));
}

Awaitable<void> AppModel::runExamWrite(Task previous, ServiceWrite write, std::weak_ptr<AppModel> weakModel) {
  co_await waitForEnd(previous);
  const bool failed = co_await failedWrite(write, weakModel);
  if (failed) showFailureToast(weakModel, std::string(examFailureText));
}

void AppModel::queueCardJob(CardJob job, std::optional<std::string> failureText) {
  const Task previous = cardQueue.get();
  cardQueue.set(Task::start(runCardJob(previous, std::move(job), std::move(failureText), weak_from_this())));
}

Awaitable<void> AppModel::runCardJob(Task previous, CardJob job, std::optional<std::string> failureText,
                                     std::weak_ptr<AppModel> weakModel) {
  co_await waitForEnd(previous);
  const std::shared_ptr<AppModel> model = weakModel.lock();
  if (!model) co_return;
  const bool done = co_await succeeded(job(*model));
  if (!done && failureText) showFailureToast(weakModel, *failureText);
}

}  // namespace quorvel
