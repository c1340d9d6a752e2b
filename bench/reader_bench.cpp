// The picture readers over the drawn fixture set: timetables (weekly grids and lists
// in several languages, plain and coloured) and exam tables, clean and made to look
// photographed. Counters: the share of fields read right (subject, weekday, start,
// end and room of each class; date, times, code, subject and room of each exam) and
// the seconds per page. Goals: 95 % of timetable fields on the clean set, 85 % on
// the photographed one, a few seconds per page.

#include <benchmark/benchmark.h>

#include <chrono>

#include "server/reader/scan_reader.h"
#include "server/reader/testing/fixture_pictures.h"

namespace quorvel::server::reader {
namespace {

using testing::Wear;

Wear wearOf(const benchmark::State& state) { return state.range(0) == 0 ? Wear::Clean : Wear::Photo; }

void setCounters(benchmark::State& state, const testing::FieldScore& score, double seconds, int pages) {
  state.counters["fields_right"] = score.share();
  state.counters["fields"] = score.total;
  state.counters["s_per_page"] = seconds / pages;
  state.SetLabel(wearOf(state) == Wear::Clean ? "clean" : "photo");
}

void BM_ReadTimetables(benchmark::State& state) {
  std::vector<testing::TimetableFixture> fixtures = testing::timetableFixtures(wearOf(state));
  testing::FieldScore score;
  double seconds = 0;
  int pages = 0;
  for (auto _ : state) {
    for (const testing::TimetableFixture& fixture : fixtures) {
      auto start = std::chrono::steady_clock::now();
      TimetableReading reading = readTimetable(fixture.image);
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      ++pages;
      score += testing::scoreTimetable(reading.classes, fixture.truth);
    }
  }
  setCounters(state, score, seconds, pages);
}
BENCHMARK(BM_ReadTimetables)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

void BM_ReadExamPages(benchmark::State& state) {
  std::vector<testing::ExamFixture> fixtures = testing::examFixtures(wearOf(state));
  testing::FieldScore score;
  double seconds = 0;
  int pages = 0;
  for (auto _ : state) {
    for (const testing::ExamFixture& fixture : fixtures) {
      auto start = std::chrono::steady_clock::now();
      ExamReading reading = readExamPages({fixture.image});
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      pages += reading.pages;
      score += testing::scoreExams(reading.exams, fixture.truth);
    }
  }
  setCounters(state, score, seconds, pages);
}
BENCHMARK(BM_ReadExamPages)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace quorvel::server::reader

BENCHMARK_MAIN();
