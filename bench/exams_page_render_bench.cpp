// Render plus diff of the exams page with 150 rows on the real app model: 100 upcoming
// exams over four months, 50 past ones with the past section expanded, and a timetable
// whose classes colour the rows. Each iteration moves the app clock by a minute, as its
// tick does: the page is drawn again and each row is checked, and kept unless what it
// shows changed. Goal: under 2 ms. RedrawEveryExamRow switches the appearance instead,
// which every row's body must run again for; it has no goal and shows that path's cost.

#include <benchmark/benchmark.h>

#include "bench/render_counters.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "bench/comparing_reporter.h"
#include "model/app_clock.h"
#include "model/day_key.h"
#include "model/exam_store.h"
#include "model/schedule_store.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/main_queue.h"
#include "platform/time/calendar.h"
#include "platform/ui/host/view_session.h"
#include "platform/ui/testing/view_tester.h"
#include "platform/ui/view/views.h"
#include "screens/15-exams/exams_page.h"

namespace quorvel {
namespace {

const char* const subjects[] = {"Analysis I", "Linear Algebra", "Physics", "Programming", "Statistics", "Algorithms"};

void seedExams(AppModel& model, Date today) {
  std::vector<ClassItem> classes;
  for (int index = 0; index < 6; ++index)
    classes.push_back(ClassItem{.id = "C" + std::to_string(index),
                                .subject = subjects[index],
                                .day = index % 5,
                                .start = "10:00",
                                .end = "12:00"});
  model.schedule.setClasses(classes);
  const Calendar calendar = Calendar::current();
  std::vector<Exam> exams;
  for (int index = 0; index < 150; ++index) {
    const int offset = index < 100 ? index + 1 : -(index - 99);
    exams.push_back(Exam{.id = "E" + std::to_string(index),
                         .code = "C" + std::to_string(100 + index),
                         .subject = subjects[index % 6],
                         .type = index % 3 ? "Written" : "Oral",
                         .room = "Room " + std::to_string(index % 20),
                         .date = dayFormatter().format(calendar.addingDays(offset, today)),
                         .start = "09:00",
                         .end = "11:00",
                         .classSubject = std::string(subjects[index % 6]),
                         .grade = index >= 100 && index % 2 ? std::optional<std::string>("15") : std::nullopt});
  }
  model.exams.setItems(exams);
}

// Renders the page with 150 rows and times `iterate` (one change and its render) in `state`.
template <class Iterate>
void timeTheExamsPage(benchmark::State& state, Iterate iterate) {
  TemporaryContainer home;
  const std::filesystem::path config = home.path() / "config";
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quorvel-no-bus", 1);
  const Date monday = *Calendar::current().date(2025, 3, 10, 10, 15);
  ScopedManualClock clock(monday);
  AppModelSettings settings;
  settings.home = home.path();
  settings.backend = BackendConfiguration{"http://127.0.0.1:9", "bench-key", {"app.quorvel.session", "bench"}};
  settings.clock = &*clock;
  {
    std::shared_ptr<AppModel> model = AppModel::create(settings);
    seedExams(*model, monday);
    Environment environment = Environment::forDevice({1440, 900}, Pointer::present);
    environment.set<AppModelKey>(model.get());
    ViewTester tester([](ViewContext&) { return views::ScrollView(Axis::vertical, {ExamsPage()}); }, environment);
    // The student opened the past exams: 150 rows on the page.
    tester.tap(ViewTester::text("Past exams (50)"));
    ViewSession& session = tester.viewSession();

    for (auto _ : state) {
      iterate(*model, session);
      session.render();
      MainQueue::shared().runReady();
    }
    reportRenderSize(state, session.tree(), tester.page().app.size());
  }
  MainQueue::shared().runReady();
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

void RenderAndDiffTheExamsPage(benchmark::State& state) {
  timeTheExamsPage(state, [](AppModel& model, ViewSession&) { model.clock->setDate(model.clock->date() + 60.0); });
}
BENCHMARK(RenderAndDiffTheExamsPage)->Unit(benchmark::kMillisecond)->Repetitions(5);

void RedrawEveryExamRow(benchmark::State& state) {
  timeTheExamsPage(state, [](AppModel&, ViewSession& session) {
    Environment switched = session.environment();
    switched.colorScheme = switched.colorScheme == ColorScheme::dark ? ColorScheme::light : ColorScheme::dark;
    session.setEnvironment(std::move(switched));
  });
}
BENCHMARK(RedrawEveryExamRow)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace
}  // namespace quorvel

int main(int argc, char** argv) {
  return quorvel::runRenderBenchmark(argc, argv, "RenderAndDiffTheExamsPage", "exams page, 150 rows");
}
