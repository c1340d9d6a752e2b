// Render plus diff of the calendar's two heaviest layouts, as one tick of the app clock
// costs them: the year view (twelve months of about 365 day tiles, each counting its
// day's entries) and the full month of March, over a term of weekly classes and 40
// events built into entries by the real app model. Goal: under 2 ms each.

#include <benchmark/benchmark.h>

#include "bench/render_counters.h"

#include <cstdio>
#include <memory>

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "bench/comparing_reporter.h"
#include "model/app_clock.h"
#include "model/day_key.h"
#include "model/schedule_store.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/runtime/main_queue.h"
#include "platform/time/calendar.h"
#include "platform/time/device_settings.h"
#include "platform/ui/host/view_session.h"
#include "screens/12-calendar/calendar_entries.h"
#include "screens/12-calendar/calendar_full_month.h"
#include "screens/12-calendar/calendar_year_view.h"

namespace quorvel {
namespace {

constexpr double goalMilliseconds = 2;

// Fifteen classes a week from 24 February to 11 July, and 40 events in March and April.
void seedTerm(AppModel& model) {
  const char* subjects[] = {"Algebra", "Physics", "Chemistry", "Statistics", "Biology"};
  std::vector<ClassItem> classes;
  for (int index = 0; index < 15; ++index)
    classes.push_back(ClassItem{.id = "C-" + std::to_string(index),
                                .subject = subjects[index % 5],
                                .day = index % 5,
                                .start = std::to_string(8 + index / 5 * 2) + ":00",
                                .end = std::to_string(9 + index / 5 * 2) + ":30",
                                .room = "R" + std::to_string(100 + index),
                                .type = "Lecture"});
  model.schedule.setClasses(std::move(classes));
  model.schedule.overrides.setTerm(Term{.start = "2025-02-24", .end = "2025-07-11"});
  std::vector<CalendarEvent> events;
  const Calendar calendar = Calendar::current();
  for (int index = 0; index < 40; ++index)
    events.push_back(CalendarEvent{
        .id = "E-" + std::to_string(index),
        .date = dayFormatter().format(calendar.addingDays(index * 3 / 2, *dayFormatter().parse("2025-03-01"))),
        .title = "Event " + std::to_string(index),
        .start = "17:00",
        .end = "18:30",
        .room = "Hall"});
  model.schedule.overrides.setEvents(std::move(events));
}

class CalendarBench {
public:
  CalendarBench() {
    model = AppModel::create(AppModelSettings{.home = home.path(), .calendarRoot = home.path() / "calendars"});
    seedTerm(*model);
    model->clock->setDate(*Calendar::current().dateBySettingTime(12, 0, 0, *dayFormatter().parse("2025-03-12")));
    environment.set<AppModelKey>(model.get());
    environment.windowSize = {1024, 768};
  }

  // Renders once, then once per iteration after the clock ticked.
  void run(benchmark::State& state, ViewSession::RootBody body) {
    ViewSession session(std::move(body), environment);
    std::size_t bytes = 0;
    session.onFrame = [&](const ViewFrame& frame) {
      if (frame.page) bytes = frame.page->app.size();
    };
    session.render();
    MainQueue::shared().runReady();
    int tick = 0;
    for (auto _ : state) {
      model->clock->setDate(model->clock->date() + 20 * (++tick % 2 ? 1 : -1));
      session.render();
      MainQueue::shared().runReady();
    }
    reportRenderSize(state, session.tree(), bytes);
  }

  TemporaryContainer home;
  std::shared_ptr<AppModel> model;
  Environment environment;
};

void RenderAndDiffYearView(benchmark::State& state) {
  CalendarBench bench;
  AppModel& model = *bench.model;
  bench.run(state, [&model](ViewContext&) {
    // As the calendar screen counts them: one snapshot of the plan per render.
    auto plan = std::make_shared<const PlanSnapshot>(model.schedule.overrides.snapshot());
    return CalendarYearView(
        2025, [&model, plan](Date day) { return static_cast<int>(dayEntryCount(model, day, CalendarFilter{}, *plan)); },
        [](Date) {}, [](Date) {});
  });
}
BENCHMARK(RenderAndDiffYearView)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The same tiles with nothing to count: what the view layer costs apart from the entries.
void RenderAndDiffYearViewWithoutEntries(benchmark::State& state) {
  CalendarBench bench;
  bench.run(state,
            [](ViewContext&) { return CalendarYearView(2025, [](Date) { return 0; }, [](Date) {}, [](Date) {}); });
}
BENCHMARK(RenderAndDiffYearViewWithoutEntries)->Unit(benchmark::kMillisecond)->Repetitions(5);

void RenderAndDiffFullMonth(benchmark::State& state) {
  CalendarBench bench;
  AppModel& model = *bench.model;
  bench.run(state, [&model](ViewContext&) {
    const Date today = model.clock->dayStart(0);
    auto plan = std::make_shared<const PlanSnapshot>(model.schedule.overrides.snapshot());
    return CalendarFullMonth(
        *dayFormatter().parse("2025-03-01"), today, today,
        [&model, plan](Date day) { return dayEntries(model, day, CalendarFilter{}, *plan); }, [](Date) {});
  });
}
BENCHMARK(RenderAndDiffFullMonth)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace
}  // namespace quorvel

int main(int argc, char** argv) {
  quorvel::setDeviceTimeZoneAndLocale("Europe/Berlin", "en_US");
  benchmark::Initialize(&argc, argv);
  quorvel::ComparingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* name : {"RenderAndDiffYearView", "RenderAndDiffYearViewWithoutEntries", "RenderAndDiffFullMonth"}) {
    const auto found = reporter.fastestNanoseconds.find(name);
    if (found == reporter.fastestNanoseconds.end()) continue;
    std::printf("%s (fastest of 5): %.2f ms, goal under %.0f ms: %s\n", name, found->second / 1e6,
                quorvel::goalMilliseconds, found->second / 1e6 < quorvel::goalMilliseconds ? "met" : "missed");
  }
  benchmark::Shutdown();
  return 0;
}
