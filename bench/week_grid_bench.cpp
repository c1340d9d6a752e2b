// Render plus diff of the week grid with 30 classes (some overlapping, so lanes are
// laid out) and 10 per-day overrides in the planner: one app clock minute later, the
// grid is resolved with its cards' state, rendered to HTML and compared with the last
// frame, as the 20 s tick costs. The goal is under 2 ms a render.

#include <benchmark/benchmark.h>

#include "bench/render_counters.h"

#include <cstdio>
#include <functional>
#include <string>

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "model/app_clock.h"
#include "model/day_key.h"
#include "model/schedule_store.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/main_queue.h"
#include "platform/time/device_settings.h"
#include "platform/ui/host/view_session.h"
#include "screens/11-week/timeline_grid.h"

namespace quorvel {
namespace {

ClassItem benchClass(int index) {
  ClassItem item;
  item.id = "class-" + std::to_string(index);
  item.subject = index % 3 ? "Microeconomics " + std::to_string(index) : "Statistics";
  item.day = index % 5;
  // Six classes a day from 08:00, every third one overlapping the one before.
  const int slot = index / 5;
  const int start = 8 * 60 + slot * 90 - (slot % 3 == 2 ? 45 : 0);
  char times[2][8];
  std::snprintf(times[0], sizeof times[0], "%02d:%02d", start / 60, start % 60);
  std::snprintf(times[1], sizeof times[1], "%02d:%02d", (start + 90) / 60, (start + 90) % 60);
  item.start = times[0];
  item.end = times[1];
  item.room = index % 4 ? "Room " + std::to_string(100 + index) : "";
  item.color = allSubjectColors[static_cast<std::size_t>(index) % allSubjectColors.size()];
  item.flagged = index % 7 == 0;
  return item;
}

void RenderAndDiffWeekGrid(benchmark::State& state) {
  setDeviceTimeZoneAndLocale("Europe/Berlin", "en_US");
  TemporaryContainer home;
  // Monday 2025-03-10 09:00 in Berlin.
  ScopedManualClock clock(Date::fromUnixSeconds(1741593600));
  AppModelSettings settings;
  settings.home = home.path();
  std::shared_ptr<AppModel> model = AppModel::create(settings);
  for (int index = 0; index < 30; ++index) model->schedule.upsert(benchClass(index));
  const Date monday = *dayFormatter().parse("2025-03-10");
  for (int index = 0; index < 10; ++index) {
    const char* kinds[] = {"skipped", "cancelled", "attending"};
    if (index % 4 == 3) {
      model->schedule.overrides.setModified(benchClass(index).id, monday + 86400.0 * (index % 5), "12:00", "13:00",
                                            "B1");
    } else {
      model->schedule.overrides.setOverride(benchClass(index).id, monday + 86400.0 * 7 * index, kinds[index % 3]);
    }
  }

  ViewSession session(
      [&](ViewContext&) {
        View grid = WeekGrid(model->schedule.classes(), model->schedule.visibleWeekdays(), 0, std::nullopt,
                             [](const ClassItem&) {});
        grid.environment<AppModelKey>(model.get());
        return grid;
      },
      Environment{});
  session.render();
  // The page's measurements: the grid's frame and each card's subject width.
  std::uint64_t sequence = 0;
  for (const auto& [path, node] : session.tree().byPath) {
    if (!node->node->handlers) continue;
    UiEvent event;
    event.sequence = ++sequence;
    event.target = path;
    if (node->node->handlers->frame) {
      event.kind = UiEventKind::frame;
      event.size = {350, 600};
    } else if (node->node->handlers->geometry) {
      event.kind = UiEventKind::geometry;
      event.size = {60, 20};
    } else {
      continue;
    }
    session.handle(event);
  }
  session.render();
  MainQueue::shared().runReady();

  std::size_t bytes = 0;
  session.onFrame = [&](const ViewFrame& frame) {
    if (frame.page) bytes = frame.page->app.size();
  };
  for (auto _ : state) {
    model->clock->setDate(model->clock->date() + 60);
    session.render();
    MainQueue::shared().runReady();
  }
  reportRenderSize(state, session.tree(), bytes);
}
BENCHMARK(RenderAndDiffWeekGrid)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace
}  // namespace quorvel

BENCHMARK_MAIN();
