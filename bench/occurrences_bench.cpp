// The occurrence engine over a whole term, beside libical's recurrence iterator
// expanding the same weekly classes as RRULEs over the same weeks. The engine does
// more (term, day-off ranges, overrides, events, sorting) yet should stay well ahead
// of libical's bare expansion; the ratio is printed at the end.

#include <benchmark/benchmark.h>
#include <libical/ical.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/comparing_reporter.h"
#include "model/clock_time.h"
#include "model/day_key.h"
#include "model/occurrences.h"
#include "platform/time/calendar.h"
#include "platform/time/device_settings.h"

namespace quorvel {
namespace {

constexpr int termWeeks = 20;
constexpr int classCount = 30;
constexpr int overrideCount = 200;
// Monday 3 March 2025; the term runs twenty whole weeks, across the spring DST change.
constexpr int termYear = 2025;
constexpr int termMonth = 3;
constexpr int termDay = 3;

// Formats minutes since midnight as HH:MM without wrapping at 24 hours. The latest value built
// here is 1040, the last event's end, giving 17:20.
std::string clock(int minutes) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
  return text;
}

// The index into days counts from the term's Monday, so week * 7 + weekday finds a class's date.
struct Term20 {
  std::vector<ClassItem> classes;
  PlanSnapshot plan;
  std::vector<Date> days;  // noon of every day of the term
};

// Six classes on each weekday from Monday to Friday, every 90 minutes from 08:00.
std::vector<ClassItem> weeklyClasses() {
  std::vector<ClassItem> classes;
  for (int index = 0; index < classCount; ++index) {
    ClassItem item;
    // The twelve-digit base keeps every id the same length when the index is added.
    item.id = "C1F0A2B4-1D2E-4F00-9A8B-" + std::to_string(100000000000 + index);
    item.subject = "Subject number " + std::to_string(index);
    // Day 0 is Monday. The remainder picks the weekday and the quotient the slot: index 12 is
    // Wednesday, third slot, 11:00 to 12:15.
    item.day = index % 5;
    item.start = clock(8 * 60 + (index / 5) * 90);
    item.end = clock(8 * 60 + (index / 5) * 90 + 75);
    item.room = "Building B, room " + std::to_string(200 + index);
    item.type = "Lecture";
    item.color = allSubjectColors[static_cast<std::size_t>(index % 6)];
    item.teacher = "Dr. Example";
    item.skipByDefault = index % 7 == 0;
    classes.push_back(std::move(item));
  }
  return classes;
}

Term20 makeTerm() {
  Term20 term;
  term.classes = weeklyClasses();
  const Calendar calendar = Calendar::current();
  // Starting at noon leaves hours to spare on both sides, so a one-hour clock change cannot push a
  // day onto a neighbouring date.
  const Date firstDay = *calendar.date(termYear, termMonth, termDay, 12);
  for (int day = 0; day < termWeeks * 7; ++day) term.days.push_back(calendar.addingDays(day, firstDay));
  const auto key = [&](int day) { return dayFormatter().format(term.days[static_cast<std::size_t>(day)]); };

  term.plan.term = Term{key(0), key(termWeeks * 7 - 1)};
  const char* kinds[] = {"skipped", "cancelled", "modified", "attending"};
  for (int index = 0; index < overrideCount; ++index) {
    // Since 7 shares no factor with 30, nor 3 with 20, the steps reach every class and every week.
    // Index 2 gives class 14, a Friday, in week 6: day 46, inside the first day-off range. Class,
    // week and kind together repeat after 60 entries, so O-60 differs from O-0 only in its id.
    const ClassItem& item = term.classes[static_cast<std::size_t>((index * 7) % classCount)];
    const int week = (index * 3) % termWeeks;
    ClassOverride change{"O-" + std::to_string(index),
                         item.id,
                         key(week * 7 + item.day),
                         kinds[index % 4],
                         std::nullopt,
                         std::nullopt,
                         std::nullopt};
    if (change.kind == "modified") {
      change.start = "13:00";
      change.room = "Aula";
    }
    term.plan.overrides.push_back(std::move(change));
  }
  for (int index = 0; index < 12; ++index) {
    CalendarEvent event;
    event.id = "EVENT-" + std::to_string(index);
    // Events fall on days 2 to 123, all inside the 140-day term.
    event.date = key(index * 11 + 2);
    event.title = "Event " + std::to_string(index);
    event.start = clock(9 * 60 + index * 40);
    event.end = clock(10 * 60 + index * 40);
    event.room = "Hall";
    // Events 0, 3, 6 and 9 end 1, 4, 3 and 2 days after they start.
    if (index % 3 == 0) event.endDate = key(index * 11 + 2 + 1 + index % 4);  // some span several days
    if (index % 5 == 4) event.status = "skipped";
    term.plan.events.push_back(std::move(event));
  }
  // Days 42 to 53 run from a Monday to the Friday of the following week. The one-day holiday names
  // the same day as both ends.
  term.plan.ranges = {{"R1", key(42), key(53), "Easter break"},
                      {"R2", key(88), key(88), "Public holiday"},
                      {"R3", key(100), key(102), "Bridge days"}};
  return term;
}

const Term20& term() {
  // Built on the first call, which comes from a running benchmark, so main has set the time zone
  // by then. Later calls share the same data.
  static const Term20 shared = makeTerm();
  return shared;
}

void ExpandOccurrencesPerDay(benchmark::State& state) {
  const Term20& data = term();
  std::size_t day = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(expandOccurrences(data.days[day], data.classes, data.plan));
    // Cycling through all the days averages weekdays, weekends and days off instead of timing one
    // kind of day.
    day = (day + 1) % data.days.size();
  }
}
BENCHMARK(ExpandOccurrencesPerDay)->Repetitions(5);

void ExpandOccurrencesPerTerm(benchmark::State& state) {
  const Term20& data = term();
  std::size_t occurrences = 0;
  for (auto _ : state) {
    for (Date date : data.days) occurrences += expandOccurrences(date, data.classes, data.plan).size();
    benchmark::ClobberMemory();
  }
  // The total covers all iterations, so dividing by their number gives the occurrences of one
  // term.
  state.counters["occurrences"] =
      benchmark::Counter(static_cast<double>(occurrences) / static_cast<double>(state.iterations()));
}
// main looks the result up by this function's name, so a rename must change the string there too.
BENCHMARK(ExpandOccurrencesPerTerm)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// The same 30 weekly classes as RRULEs from their first day, over the same 20 weeks:
// only the iteration is timed, the rules are parsed beforehand.
void LibicalWeeklyRecurrencesPerTerm(benchmark::State& state) {
  // Indexed by a class's day, so it covers only 0 to 4, the days weeklyClasses assigns.
  static const char* byDay[] = {"MO", "TU", "WE", "TH", "FR"};
  struct Rule {
    icalrecurrencetype recurrence;
    icaltimetype start;
  };
  std::vector<Rule> rules;
  for (const ClassItem& item : term().classes) {
    const std::string text =
        std::string("FREQ=WEEKLY;COUNT=") + std::to_string(termWeeks) + ";BYDAY=" + byDay[item.day];
    // This literal repeats the term's first day and the 08:00 of the first slot; it must change
    // together with the term constants and the 8 * 60 below.
    icaltimetype start = icaltime_from_string("20250303T080000");
    // Moves the start to the class's own first lesson: for class 12, two days and 180 minutes
    // later, Wednesday 5 March at 11:00.
    icaltime_adjust(&start, item.day, 0, static_cast<int>(minutesSinceMidnight(item.start)) - 8 * 60, 0);
    rules.push_back({icalrecurrencetype_from_string(text.c_str()), start});
  }
  std::size_t occurrences = 0;
  for (auto _ : state) {
    for (const Rule& rule : rules) {
      icalrecur_iterator* iterator = icalrecur_iterator_new(rule.recurrence, rule.start);
      // COUNT bounds the rule, so the iterator returns a null time after 20 dates; 30 rules give
      // 600 a pass.
      for (icaltimetype next = icalrecur_iterator_next(iterator); !icaltime_is_null_time(next);
           next = icalrecur_iterator_next(iterator))
        ++occurrences;
      icalrecur_iterator_free(iterator);
    }
    benchmark::ClobberMemory();
  }
  state.counters["occurrences"] =
      benchmark::Counter(static_cast<double>(occurrences) / static_cast<double>(state.iterations()));
}
BENCHMARK(LibicalWeeklyRecurrencesPerTerm)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace
}  // namespace quorvel

int main(int argc, char** argv) {
  // Must run before the benchmarks, because the term's dates are computed in the current time zone
  // on first use.
  quorvel::setDeviceTimeZoneAndLocale("Europe/Berlin", "en_US");
  benchmark::Initialize(&argc, argv);
  quorvel::ComparingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto& times = reporter.fastestNanoseconds;
  const auto ours = times.find("ExpandOccurrencesPerTerm");
  const auto peer = times.find("LibicalWeeklyRecurrencesPerTerm");
  // A benchmark filter can leave either result out; the summary needs both. The ratio divides
  // libical's time by the engine's, so 500 us against 200 us prints 2.50x.
  if (ours != times.end() && peer != times.end())
    std::printf(
        "\nTerm of %d weeks (fastest of 5): occurrence engine %.1f us (%.2f us a day), "
        "libical bare weekly expansion %.1f us: engine %.2fx as fast\n",
        quorvel::termWeeks, ours->second / 1e3, ours->second / 1e3 / (quorvel::termWeeks * 7), peer->second / 1e3,
        peer->second / ours->second);
  benchmark::Shutdown();
  return 0;
}
