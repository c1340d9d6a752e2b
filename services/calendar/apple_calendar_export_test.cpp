/*
 * Runs the calendar export end to end against an event store on disk in a temporary folder and
 * checks the `.ics` files it leaves. The fixture builds a term around the current week, turns it
 * into export items and hands them to the service. The tests then compare file texts, file
 * identities or the events read back. The planner's own occurrence engine gives the expected
 * lessons, and a separate Python reader expands the written files for comparison. Most checks
 * export twice, because an unchanged second export must leave the files alone.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include <sys/stat.h>

#include "model/day_key.h"
#include "model/occurrences.h"
#include "platform/container/container.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/time/calendar.h"
#include "services/calendar/apple_calendar_export_items.h"
#include "services/calendar/apple_calendar_service.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// A term of eight weeks from this week's Monday, three classes, and a skipped and a
// moved lesson among the overrides, exported into the own calendar of a fresh root.
class AppleCalendarExportTest : public testing::Test {
protected:
  // The members below are initialised in the order they are declared, and later ones build on
  // earlier ones: `monday` needs `calendar` and `today`, and `plan` calls `key()`, which reads
  // `calendar` and `monday`. Moving `plan` above them would read values that are not set yet.
  TemporaryContainer home;
  fs::path root = home.path() / "calendars";
  Calendar calendar = Calendar::current();
  Date now = Clock::shared().now();
  Date today = calendar.startOfDay(now);
  // Counts the days back to Monday: weekday 2 gives (2 + 5) % 7 = 0 days, weekday 4 gives 2, and
  // weekday 1 gives 6, so a Sunday still belongs to the week that began six days earlier.
  Date monday = calendar.addingDays(-((calendar.weekday(today) + 5) % 7), today);
  std::vector<ClassItem> classes{
      {.id = "A1", .subject = "Algebra", .day = 0, .start = "09:00", .end = "10:30", .room = "R1", .type = "Lecture"},
      {.id = "B2", .subject = "", .day = 2, .start = "14:00", .end = "15:00", .room = "", .type = ""},
      {.id = "C3", .subject = "Chemistry", .day = 4, .start = "08:15", .end = "09:45", .room = "Lab", .type = "Lab"}};
  // Both overrides lie in the second week, since today is at most day 6 and a change in the first
  // week could already be past. Day 7 is the second Monday, matching Algebra's day 0, and day 11
  // is the second Friday, 7 + 4 for Chemistry's day 4. Day 55 is the last Sunday of eight weeks, 8
  // * 7 - 1.
  PlanSnapshot plan{.overrides = {{.id = "O1", .classID = "A1", .date = key(7), .kind = "skipped"},
                                  {.id = "O2",
                                   .classID = "C3",
                                   .date = key(11),
                                   .kind = "modified",
                                   .start = "10:00",
                                   .end = "11:30",
                                   .room = "Lab 2"}},
                    .term = Term{key(0), key(55)}};
  std::unique_ptr<AppleCalendarService> service;

  // Access is granted before the service takes the store, as its constructor reads the status and
  // starts a refresh. Waiting until no work is running keeps that first refresh from overlapping
  // with the test's own calls.
  void SetUp() override {
    auto store = std::make_unique<EventStore>(root, home.path() / "calendar-access.json");
    store->setAuthorizationStatus(EventAuthorizationStatus::fullAccess);
    service = std::make_unique<AppleCalendarService>(std::move(store), [] { return Color::hex(0x3366CC); });
    runMainQueueUntil([&] { return service->workRunning() == 0; });
  }

  std::string key(int days) const { return dayFormatter().format(calendar.addingDays(days, monday)); }

  // Reads `classes` and `plan` anew on every call, so a test can change a class and export again.
  // `ExportSources` holds references, which is enough here because the result is returned by
  // value.
  std::vector<ExportItem> items() const {
    const std::vector<Meetup> meetups;
    return appleCalendarExportItems(AppleCalendarSettings{.exportSchedule = true}, {classes, plan, meetups}, now);
  }

  // Every exported file with its contents.
  std::map<std::string, std::string> files() const {
    // Iterating a folder that does not exist throws, so this and `identities()` are for use after
    // an export that has created the own calendar.
    std::map<std::string, std::string> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(root / "Quorvel"))
      if (entry.path().extension() == ".ics")
        found[entry.path().filename().string()] = *container::readFile(entry.path());
    return found;
  }

  // The identity of each exported file: every write replaces the file (atomically, by
  // renaming a new one over it), so a file that keeps its identity was not written again.
  std::map<std::string, ino_t> identities() const {
    std::map<std::string, ino_t> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(root / "Quorvel")) {
      struct stat status{};
      if (entry.path().extension() == ".ics" && ::stat(entry.path().c_str(), &status) == 0)
        found[entry.path().filename().string()] = status.st_ino;
    }
    return found;
  }

  // The classes the occurrence engine says take place, from the export's first day to
  // the term's end, at the times they take place that day, as "title start end" lines:
  // a skipped lesson is missing and a moved one at its new time.
  std::multiset<std::string> engineOccurrences() const {
    std::multiset<std::string> lines;
    // The days are compared as text, which works because the keys put year, month and day in that
    // order with fixed widths. The term's last day is included. Starting at today matches the
    // export, which does not reach back into earlier days of the week.
    for (Date day = std::max(today, monday); dayFormatter().format(day) <= *plan.term.end;
         day = calendar.addingDays(1, day))
      for (const Occurrence& occurrence : expandOccurrences(day, classes, plan)) {
        if (occurrence.skipped) continue;
        const ClassItem& held = occurrence.item;
        // Expects two digits, a separator and two digits: "08:15" gives hour 8 and minute 15.
        // Seconds since the epoch let the lines be compared with another reader's output
        // regardless of how it prints times.
        const auto atClock = [&](const std::string& clock) {
          return *calendar.dateBySettingTime(std::stoi(clock.substr(0, 2)), std::stoi(clock.substr(3, 2)), 0, day);
        };
        // A class without a subject is exported under the title "Class", so the expected line has
        // to use the same word.
        lines.insert((held.subject.empty() ? "Class" : held.subject) + " " +
                     std::to_string(static_cast<long long>(atClock(held.start).unixSeconds())) + " " +
                     std::to_string(static_cast<long long>(atClock(held.end).unixSeconds())));
      }
    return lines;
  }
};

TEST_F(AppleCalendarExportTest, WritesEachClassOnceAndLeavesUnchangedOnesAlone) {
  runTask(service->exportItems(items()));
  const std::map<std::string, std::string> first = files();
  const std::map<std::string, ino_t> firstIdentities = identities();
  EXPECT_EQ(first.size(), 3u);

  runTask(service->exportItems(items()));
  EXPECT_EQ(files(), first);
  EXPECT_EQ(identities(), firstIdentities) << "a second export writes no file";

  classes[0].room = "R9";
  runTask(service->exportItems(items()));
  const std::map<std::string, std::string> changed = files();
  const std::map<std::string, ino_t> changedIdentities = identities();
  ASSERT_GE(changed.size(), 3u);
  int kept = 0;
  // A series counts as kept when its name, text and inode are all the same as before. Of the
  // three, Chemistry and the untitled class pass and Algebra fails, which makes 2.
  for (const auto& [name, text] : first)
    kept +=
        changed.contains(name) && changed.at(name) == text && changedIdentities.at(name) == firstIdentities.at(name);
  EXPECT_EQ(kept, 2);  // only Algebra's series was rewritten
  int withNewRoom = 0;
  for (const auto& [name, text] : changed) withNewRoom += text.find("LOCATION:R9") != std::string::npos;
  EXPECT_EQ(withNewRoom, 1);
}

// The app's clock pinned to a day long before the machine's: items and the export
// window both follow it.
struct PinnedClock2025 {
  ScopedManualClock clock{Date::fromUnixSeconds(1741600800)};  // Monday 10 March 2025, 11:00 in Berlin
};

// The order of the bases matters: the clock is pinned before the fixture's members are
// initialised, and they read `Clock::shared()` for `now`. With the bases swapped, the term would
// be laid out around the machine's date.
class PinnedClockExportTest : private PinnedClock2025, public AppleCalendarExportTest {};

// If the service took its window from the machine's clock, lessons of spring 2025 would fall
// before it, the second export would not find them, and each class would be written again.
TEST_F(PinnedClockExportTest, UnderAPinnedClockAnExportFindsWhatTheLastOneWrote) {
  runTask(service->exportItems(items()));
  const std::map<std::string, std::string> first = files();
  ASSERT_EQ(first.size(), 3u);
  runTask(service->exportItems(items()));
  EXPECT_EQ(files(), first) << "no second copy of any class";
}

TEST_F(AppleCalendarExportTest, TheExportShowsTheDaysAsThePlannerDoes) {
  runTask(service->exportItems(items()));
  const Date skippedDay = calendar.addingDays(7, monday);
  const Date movedDay = calendar.addingDays(11, monday);
  std::vector<std::string> onThoseDays;
  const std::vector<StoreEvent> skipped =
      runTask(service->store().events(skippedDay, calendar.addingDays(1, skippedDay), {"Quorvel"}));
  // Collects titles instead of a count, so a failure names the event that should not be there.
  // Algebra is the one class on Mondays, hence the empty list.
  for (const StoreEvent& event : skipped) onThoseDays.push_back(event.title);
  EXPECT_EQ(onThoseDays, std::vector<std::string>{}) << "the skipped Algebra lesson is left out";
  const std::vector<StoreEvent> moved =
      runTask(service->store().events(movedDay, calendar.addingDays(1, movedDay), {"Quorvel"}));
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].title, "Chemistry");
  EXPECT_EQ(moved[0].location, "Lab 2");
  EXPECT_EQ(*moved[0].startDate, *calendar.dateBySettingTime(10, 0, 0, movedDay)) << "at its new time";
  EXPECT_EQ(*moved[0].endDate, *calendar.dateBySettingTime(11, 30, 0, movedDay));
  EXPECT_TRUE(moved[0].hasRecurrenceRules) << "still an occurrence of the series";

  // The series keeps its marker: a second export writes nothing, and one file per class.
  const std::map<std::string, ino_t> first = identities();
  EXPECT_EQ(first.size(), 3u);
  runTask(service->exportItems(items()));
  EXPECT_EQ(identities(), first);
}

TEST_F(AppleCalendarExportTest, SignOutRemovesEveryExportedEventFromTodayOn) {
  runTask(service->exportItems(items()));
  // Day 30 is ahead of today whatever the weekday, so the event lies inside the window that the
  // export clears. An all-day `DTSTART` takes eight digits without hyphens. The file has no URL
  // and therefore no marker, which is what must protect it from removal.
  std::string handMadeDay = key(30);
  std::erase(handMadeDay, '-');
  container::writeFileAtomically(root / "Quorvel" / "hand-made.ics",
                                 "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:hand\r\nSUMMARY:Mine\r\n"
                                 "DTSTART;VALUE=DATE:" +
                                     handMadeDay + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
  // An empty list means that nothing is wanted any more: marked events go, while the calendar
  // folder itself stays.
  runTask(service->exportItems({}));
  std::vector<StoreEvent> left = runTask(service->store().events(today, calendar.addingYears(2, today), {"Quorvel"}));
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].title, "Mine");
  EXPECT_TRUE(fs::is_directory(root / "Quorvel"));
}

TEST_F(AppleCalendarExportTest, WithoutAccessOrItemsNothingIsCreated) {
  runTask(service->exportItems({}));
  EXPECT_FALSE(fs::exists(root / "Quorvel"));
  service->store().setAuthorizationStatus(EventAuthorizationStatus::denied);
  // The export consults the service's copy of the access status, so the change in the store has to
  // be taken over first.
  runTask(service->refreshAccess());
  runTask(service->exportItems(items()));
  EXPECT_FALSE(fs::exists(root / "Quorvel"));
}

TEST_F(AppleCalendarExportTest, AnotherReaderExpandsTheFilesToTheEnginesOccurrences) {
  runTask(service->exportItems(items()));
  const fs::path script = home.path() / "expand.py";
  container::writeFileAtomically(script,
                                 "import sys, pathlib, datetime, icalendar, recurring_ical_events\n"
                                 "start = datetime.datetime.fromtimestamp(int(sys.argv[2]), datetime.timezone.utc)\n"
                                 "end = datetime.datetime.fromtimestamp(int(sys.argv[3]), datetime.timezone.utc)\n"
                                 "for path in sorted(pathlib.Path(sys.argv[1]).glob('*.ics')):\n"
                                 "    calendar = icalendar.Calendar.from_ical(path.read_bytes())\n"
                                 "    for event in recurring_ical_events.of(calendar).between(start, end):\n"
                                 "        print(str(event['SUMMARY']), int(event['DTSTART'].dt.timestamp()),\n"
                                 "              int(event['DTEND'].dt.timestamp()))\n");
  // Day 56 is the midnight after the term's last day, so lessons on day 55 would still fall inside
  // the range.
  const Date end = calendar.addingDays(56, monday);
  const std::string command = "/usr/bin/python3 " + script.string() + " " + (root / "Quorvel").string() + " " +
                              std::to_string(static_cast<long long>(today.unixSeconds())) + " " +
                              std::to_string(static_cast<long long>(end.unixSeconds()));
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::multiset<std::string> read;
  char line[512];
  while (std::fgets(line, sizeof line, pipe)) {
    std::string text = line;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    read.insert(text);
  }
  // A missing interpreter or Python package ends the command with a non-zero status and fails
  // here, before the output is compared.
  ASSERT_EQ(::pclose(pipe), 0);
  EXPECT_EQ(read, engineOccurrences());
  // Two empty sets would also be equal, so the comparison needs at least one lesson to mean
  // something.
  EXPECT_FALSE(read.empty());
}

}  // namespace
}  // namespace quorvel
