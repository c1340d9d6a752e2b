#include "app/model/app_model.h"

#include "app/model/planner_change.h"
#include "backend/auth_service.h"
#include "backend/schedule_channel.h"
#include "backend/schedule_rows.h"
#include "platform/runtime/best_effort.h"
#include "platform/runtime/main_queue.h"

namespace quorvel {

namespace {

constexpr double liveRefreshDelaySeconds = 0.5;

}  // namespace

void AppModel::startScheduleLive() {
  if (scheduleLive.get() || !isSignedIn()) return;
  const std::weak_ptr<AppModel> weakModel = weak_from_this();
  scheduleLive.set(Task::start([weakModel]() -> Awaitable<void> {
    std::shared_ptr<AppModel> model = weakModel.lock();
    if (!model) co_return;
    Awaitable<void> channel = runScheduleChannel(model->auth.client(), [weakModel] {
      MainQueue::shared().post([weakModel] {
        if (const std::shared_ptr<AppModel> live = weakModel.lock()) live->scheduleLiveRefresh();
      });
    });
    // The channel keeps the client only until it has joined; the subscription does not keep the model.
    model.reset();
    co_await std::move(channel);
  }));
}

void AppModel::scheduleLiveRefresh() {
  scheduleLiveRefreshTask.get().cancel();
  scheduleLiveRefreshTask.set(Task::start(refreshAfterLiveChange(weak_from_this(), delays)));
}

Awaitable<void> AppModel::refreshAfterLiveChange(std::weak_ptr<AppModel> weakModel, Clock& clock) {
  // A newer change cancels this sleep, so a burst of changes ends in one pull.
  co_await clock.sleep(liveRefreshDelaySeconds);
  const std::shared_ptr<AppModel> model = weakModel.lock();
  if (!model) co_return;
  co_await model->pullSchedule();
  co_await model->pullExams();
}

void AppModel::stopLiveUpdates() {
  for (Observed<Task>* live : {&scheduleLive, &scheduleLiveRefreshTask, &chatLive, &friendsLive, &friendsRefresh}) {
    live->get().cancel();
    live->set(Task());
  }
  disconnectPushRelay();
}

Awaitable<void> AppModel::pullSchedule() { return pullScheduleOf(shared_from_this()); }

// What is shown is the backend's answer with the changes still waiting laid over it, so
// a pull never undoes an edit, whenever it was made. An answer the backend gave before
// it took one of this device's writes is older than that write and is not used: the
// write's own change report pulls again.
Awaitable<void> AppModel::pullScheduleOf(std::shared_ptr<AppModel> model) {
  if (!model->isSignedIn()) co_return;
  const std::optional<std::string> account = model->signedInAccount();
  const std::uint64_t session = model->sessionEpoch;
  const std::int64_t landedBefore = model->scheduleWriteQueue.landed;
  const std::optional<std::vector<ClassItem>> classes = co_await bestEffort(model->auth.fetchClasses());
  const std::optional<CalendarDownload> plan = co_await bestEffort(model->auth.fetchPlan());
  if (model->sessionEpoch != session || model->signedInAccount() != account || !model->isSignedIn()) co_return;
  if (model->scheduleWriteQueue.landed != landedBefore) co_return;
  // An empty answer never empties the device's timetable.
  const bool classesFetched = classes && !classes->empty();
  if (!classesFetched && !plan) co_return;

  PlannerState shown = model->shownPlanner();
  if (classesFetched) shown.classes = *classes;
  if (plan) {
    shown.overrides = plan->overrides;
    shown.events = plan->events;
    shown.ranges = plan->ranges;
    shown.term = plan->term;
  }
  model->layPendingOver(shown, *account, WriteQueueKind::schedule);
  model->showSchedule(std::move(shown));
}

Awaitable<void> AppModel::pullExams() { return pullExamsOf(shared_from_this()); }

Awaitable<void> AppModel::pullExamsOf(std::shared_ptr<AppModel> model) {
  if (!model->isSignedIn()) co_return;
  co_await fetchAndShowExamsOf(std::move(model));
}

Awaitable<void> AppModel::fetchAndShowExamsOf(std::shared_ptr<AppModel> model) {
  const std::optional<std::string> account = model->signedInAccount();
  if (!account) co_return;
  const std::uint64_t session = model->sessionEpoch;
  const std::int64_t landedBefore = model->examWriteQueue.landed;
  const std::optional<std::vector<Exam>> fetched = co_await bestEffort(model->auth.fetchExams());
  if (!fetched || model->sessionEpoch != session || model->signedInAccount() != account) co_return;
  if (model->examWriteQueue.landed != landedBefore) co_return;
  model->showFetchedExams(*fetched, *account);
}

}  // namespace quorvel
