#include "app/model/app_model.h"

#include <algorithm>

#include "app/model/planner_change.h"
#include "app/model/write_outbox.h"
#include "backend/auth_service.h"
#include "backend/backend_errors.h"
#include "backend/exam_rows.h"
#include "model/exam_store.h"
#include "platform/runtime/best_effort.h"
#include "platform/runtime/task_join.h"
#include "platform/text/case_mapping.h"

namespace quorvel {

namespace {

constexpr std::string_view scheduleFailureText = "Your schedule is saved on this device but could not be synced.";
constexpr std::string_view examFailureText = "Your exams are saved on this device but could not be synced.";
constexpr std::string_view notStoredText =
    "Your change could not be saved on this device. Free some space and try again.";

// A backend out of reach is asked again after 1 s, then twice as long each time, up to a minute.
constexpr double firstRetrySeconds = 1.0;
constexpr double longestRetrySeconds = 60.0;

enum class WriteOutcome { landed, refused, unreachable, parked };

// Whether the backend took the write, refused it for good (a check or a permission: the
// same write would be refused again), or could not be asked (no network, a service that
// is down or busy, a session being renewed), in which case it is sent again later.
WriteOutcome outcomeOf(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const RestError& error) {
    const bool passing = error.status == 401 || error.status == 408 || error.status == 429 || error.status >= 500;
    return passing ? WriteOutcome::unreachable : WriteOutcome::refused;
  } catch (const BackendError&) {
    return WriteOutcome::parked;
  } catch (...) {
    return WriteOutcome::unreachable;
  }
}

Awaitable<WriteOutcome> attemptWrite(const PlannerChange& change, AuthService& auth) {
  std::exception_ptr failure;
  try {
    co_await sendChange(change, auth);
  } catch (...) {
    failure = std::current_exception();
    if (isCancellation(failure)) throw;
  }
  co_return failure ? outcomeOf(failure) : WriteOutcome::landed;
}

}  // namespace

std::optional<std::string> AppModel::signedInAccount() const {
  const std::optional<std::string>& user = auth.userID().get();
  if (!user) return std::nullopt;
  return text::uppercased(*user);
}

void AppModel::showFailureToast(const std::weak_ptr<AppModel>& weakModel, std::string text) {
  if (const std::shared_ptr<AppModel> model = weakModel.lock()) model->flashToast(std::move(text), failureToastSeconds);
}

AppModel::WriteQueue& AppModel::writeQueue(WriteQueueKind kind) {
  return kind == WriteQueueKind::schedule ? scheduleWriteQueue : examWriteQueue;
}

Observed<Task>& AppModel::queueTask(WriteQueueKind kind) {
  return kind == WriteQueueKind::schedule ? scheduleQueue : examQueue;
}

void AppModel::enqueueScheduleWrite(PlannerChange change) { enqueueWrite(std::move(change)); }

void AppModel::enqueueExamWrite(PlannerChange change) { enqueueWrite(std::move(change)); }

// The change is on the device's storage before the backend is asked, with the account
// it was made in; the queue's one task sends the account's changes oldest first.
void AppModel::enqueueWrite(PlannerChange change) {
  const std::optional<std::string> account = signedInAccount();
  if (!isSignedIn() || !account) return;
  const WriteQueueKind kind = change.queue();
  const WriteOutbox::Appended appended = outbox.append(*account, std::move(change), [weakModel = weak_from_this()] {
    showFailureToast(weakModel, std::string(notStoredText));
  });
  Observed<std::int64_t>& writes = kind == WriteQueueKind::schedule ? scheduleWrites : examWrites;
  writes.set(writes.get() + 1);
  if (appended.durability == WriteOutbox::Durability::inMemoryOnly)
    flashToast(std::string(notStoredText), failureToastSeconds);
  resumeWrites(kind);
}

void AppModel::resumePendingWrites() {
  resumeWrites(WriteQueueKind::schedule);
  resumeWrites(WriteQueueKind::exams);
}

void AppModel::resumeWrites(WriteQueueKind kind) {
  const std::optional<std::string> account = signedInAccount();
  if (!isSignedIn() || !account || isSigningOut()) return;
  Observed<Task>& task = queueTask(kind);
  if (task.get() && !task.get().isFinished()) return;
  if (!outbox.first(*account, kind)) return;
  task.set(Task::start(drainWrites(weak_from_this(), delays, kind, *account)));
}

void AppModel::beginExit() {
  exiting = true;
  stopLiveUpdates();
  for (const WriteQueueKind kind : {WriteQueueKind::schedule, WriteQueueKind::exams})
    if (!writeQueue(kind).sending) queueTask(kind).get().cancel();
}

bool AppModel::workSettled() const {
  for (const Task* task : {&scheduleQueue.get(), &examQueue.get()})
    if (*task && !task->isFinished()) return false;
  return screenTasks.running() == 0;
}

void AppModel::abandonWork() {
  pauseWrites();
  screenTasks.cancelAll();
}

void AppModel::pauseWrites() {
  for (const WriteQueueKind kind : {WriteQueueKind::schedule, WriteQueueKind::exams}) {
    queueTask(kind).get().cancel();
    writeQueue(kind).failing = false;
  }
}

// Sends the account's changes of one queue one at a time, in the order made. A change
// the backend could not be asked about is sent again after a pause; one it refused is
// dropped with the queue's toast. The task ends when nothing waits, when another
// account (or none) is signed in, or when it is cancelled: the change in flight then
// stays and goes up with the next start.
Awaitable<void> AppModel::drainWrites(std::weak_ptr<AppModel> weakModel, Clock& clock, WriteQueueKind kind,
                                      std::string account) {
  double pause = firstRetrySeconds;
  while (true) {
    std::shared_ptr<AppModel> model = weakModel.lock();
    if (!model || !model->isSignedIn() || model->signedInAccount() != account || model->isSigningOut() ||
        model->exiting)
      co_return;
    const std::optional<WriteOutbox::Entry> next = model->outbox.first(account, kind);
    if (!next) co_return;
    WriteQueue& queue = model->writeQueue(kind);
    queue.sending = true;
    WriteOutcome outcome = WriteOutcome::parked;
    try {
      outcome = co_await attemptWrite(next->change, model->auth);
    } catch (...) {
      queue.sending = false;
      throw;
    }
    queue.sending = false;
    const std::string failureText(kind == WriteQueueKind::schedule ? scheduleFailureText : examFailureText);
    switch (outcome) {
      case WriteOutcome::landed:
      case WriteOutcome::refused:
        model->outbox.remove(account, next->sequence);
        ++queue.landed;
        model->recordWriteEnd(next->change, outcome == WriteOutcome::landed);
        if (outcome == WriteOutcome::refused) model->flashToast(failureText, failureToastSeconds);
        queue.failing = false;
        pause = firstRetrySeconds;
        break;
      case WriteOutcome::unreachable:
        // Told once per stretch without the backend, not at every try.
        if (!queue.failing) model->flashToast(failureText, failureToastSeconds);
        queue.failing = true;
        if (model->exiting) co_return;
        model.reset();
        co_await clock.sleep(pause);
        pause = std::min(pause * 2, longestRetrySeconds);
        break;
      case WriteOutcome::parked: co_return;
    }
  }
}

void AppModel::recordWriteEnd(const PlannerChange& change, bool taken) {
  if (const auto* upload = std::get_if<PlannerChange::UpsertExams>(&change.value)) {
    std::vector<std::string> ids;
    for (const Exam& exam : upload->exams)
      if (isUploadableExam(exam)) ids.push_back(exam.id);
    // An exam the backend cannot take stays unrecorded, so no pull mistakes it for one
    // deleted elsewhere; one it refused is not offered again by every pull.
    if (taken) exams.markUploaded(ids);
    else
      for (const std::string& id : ids) refusedExamIDs.insert(text::lowercased(id));
  } else if (const auto* removal = std::get_if<PlannerChange::DeleteExams>(&change.value)) {
    if (taken) exams.markNoLongerUploaded(removal->ids);
  }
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
