#include "app/model/app_model.h"

#include <algorithm>

#include "backend/schedule_channel.h"
#include "backend/schedule_rows.h"
#include "platform/runtime/best_effort.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/task_join.h"

namespace quorvel {

namespace {

constexpr double liveRefreshDelaySeconds = 0.5;

std::vector<ClassItem> sortedByID(std::vector<ClassItem> classes) {
  std::stable_sort(classes.begin(), classes.end(), [](const ClassItem& first, const ClassItem& second) {
    return first.id < second.id;
  });
  return classes;
}

// Order and repetitions do not count.
bool sameExams(const std::vector<Exam>& first, const std::vector<Exam>& second) {
  const auto containsAll = [](const std::vector<Exam>& list, const std::vector<Exam>& wanted) {
    return std::all_of(wanted.begin(), wanted.end(), [&](const Exam& exam) {
      return std::find(list.begin(), list.end(), exam) != list.end();
    });
  };
  return containsAll(first, second) && containsAll(second, first);
}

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

Awaitable<void> AppModel::pullScheduleOf(std::shared_ptr<AppModel> model) {
  if (!model->isSignedIn()) co_return;
  co_await waitForEnd(model->scheduleQueue.get());
  const std::int64_t before = model->scheduleWrites.get();
  const std::optional<std::vector<ClassItem>> classes = co_await bestEffort(model->auth.fetchClasses());
  const std::optional<CalendarDownload> plan = co_await bestEffort(model->auth.fetchPlan());
  // The queue may hold a newer write now; it lands first, and moves the counter.
  co_await waitForEnd(model->scheduleQueue.get());
  if (model->scheduleWrites.get() != before) co_return;

  // An empty answer never empties the device's timetable.
  if (classes && !classes->empty() && sortedByID(*classes) != sortedByID(model->schedule.classes()))
    model->schedule.setClasses(*classes);
  if (plan) {
    model->schedule.overrides.setItems(plan->overrides);
    model->schedule.overrides.setEvents(plan->events);
    model->schedule.overrides.setRanges(plan->ranges);
    model->schedule.overrides.setTerm(plan->term);
  }
}

Awaitable<void> AppModel::pullExams() { return pullExamsOf(shared_from_this()); }

Awaitable<void> AppModel::pullExamsOf(std::shared_ptr<AppModel> model) {
  if (!model->isSignedIn()) co_return;
  co_await waitForEnd(model->examQueue.get());
  const std::int64_t before = model->examWrites.get();
  const std::optional<std::vector<Exam>> fetched = co_await bestEffort(model->auth.fetchExams());
  if (!fetched) co_return;
  co_await waitForEnd(model->examQueue.get());
  if (model->examWrites.get() != before) co_return;
  // Unlike the timetable, an empty answer empties the device's exams, but for those the
  // backend never took: they stay and go up.
  std::vector<Exam> merged = model->reconciledExams(*fetched);
  if (sameExams(merged, model->exams.items())) merged = model->exams.items();
  model->adoptFetchedExams(*fetched, std::move(merged));
}

}  // namespace quorvel
