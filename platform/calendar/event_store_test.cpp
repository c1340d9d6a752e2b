#include "platform/calendar/event_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/container/container.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/runtime/blocking_call.h"
#include "platform/runtime/log.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/testing/held_workers.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/runtime/worker_pool.h"
#include "platform/time/calendar.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// A calendar root of fixture folders in a fresh container (the tests run in Europe/Berlin).
class EventStoreTest : public testing::Test {
protected:
  TemporaryContainer home;
  fs::path root = home.path() / "calendars";
  fs::path accessFile = home.path() / "calendar-access.json";
  Calendar calendar = Calendar::current();

  void SetUp() override {
    addCalendar("personal", "Personal", "#FF0000\n");
    addCalendar("uni", "University", "#00FF00");
  }

  void addCalendar(const std::string& name, const std::string& title, const std::string& color) {
    fs::create_directories(root / name);
    container::writeFileAtomically(root / name / "displayname", title);
    container::writeFileAtomically(root / name / "color", color);
  }

  void addEvent(const std::string& calendarName, const std::string& file, const std::string& vevent,
                const std::string& timezones = "") {
    container::writeFileAtomically(
        root / calendarName / file,
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Fixture//EN\r\n" + timezones + vevent + "END:VCALENDAR\r\n");
  }

  Date at(int year, int month, int day, int hour = 0, int minute = 0) const {
    return *calendar.date(year, month, day, hour, minute);
  }

  std::vector<StoreEvent> read(EventStore& store, Date start, Date end,
                               std::vector<std::string> calendars = {"personal"}) {
    return runTask(store.events(start, end, calendars));
  }
};

const std::string berlinZone =
    "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n"
    "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nTZNAME:CEST\r\nDTSTART:19700329T020000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\n"
    "BEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nTZNAME:CET\r\nDTSTART:19701025T030000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";

// The child runs the test program afresh for this test alone, so it starts the worker
// pool's threads of its own even when the parent's pool runs already (a repeated run, or
// another test first); a plain fork would wait forever for the parent's threads.
class EventStoreDeathTest : public EventStoreTest {
protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EventStoreTest::SetUp();
  }
};

// A commit and an access answer of the page's work, handed to the worker pool and awaited by
// nobody, are on disk once the program has ended as the app ends.
TEST_F(EventStoreDeathTest, ChangesOfTheMainQueuesWorkAreWrittenOnTheWorkerPoolAndLandBeforeTheEnd) {
  const auto commitAndQuit = [&] {
    EventStore store(root, accessFile);
    runMainQueueUntil([] { return WorkerPool::shared().workInFlight() == 0; });
    std::optional<bool> committed;
    std::promise<void> release = holdTheWorkers();
    const std::size_t before = blockingCallsInMainQueueWork();
    {
      const MainQueue::WorkScope pageWork;
      store.save(
          {.calendarIdentifier = "uni", .title = "Algebra", .start = at(2025, 3, 17, 9), .end = at(2025, 3, 17, 10)});
      (void)Task::start(storeResult(store.commit(), committed));
      store.setAuthorizationStatus(EventAuthorizationStatus::fullAccess);
    }
    const auto written = [&] {
      for (const fs::directory_entry& entry : fs::directory_iterator(root / "uni"))
        if (entry.path().extension() == ".ics") return true;
      return fs::exists(accessFile);
    };
    // The main queue turns no more, as after the app's loop ended: the commit's awaiter never
    // gets to it, and what the worker pool was handed is all that writes it.
    if (blockingCallsInMainQueueWork() != before || written()) std::exit(1);
    release.set_value();
    WorkerPool::shared().finish();
    // What the next start reads: the child's home is its own, so it reads it itself.
    EventStore restarted(root, accessFile);
    if (restarted.authorizationStatus() != EventAuthorizationStatus::fullAccess) {
      std::cerr << "the access answer was not kept\n";
      std::exit(2);
    }
    // The pool has finished, so the calendar's file is read here rather than through the store.
    std::vector<std::string> eventFiles;
    for (const fs::directory_entry& entry : fs::directory_iterator(root / "uni"))
      if (entry.path().extension() == ".ics") eventFiles.push_back(container::readFile(entry.path()).value_or(""));
    if (eventFiles.size() != 1 || eventFiles[0].find("SUMMARY:Algebra") == std::string::npos) {
      std::cerr << eventFiles.size() << " event files in the calendar, not Algebra alone\n";
      std::exit(3);
    }
    fs::remove_all(home.path());
    std::exit(0);
  };
  EXPECT_EXIT(commitAndQuit(), ::testing::ExitedWithCode(0), "");
}

// What the page's work asks of the store runs on the worker pool, none of it there, and in
// the order asked: the event goes into the calendar made just before it, and the read after
// the commit finds it. A broken file is still named in the log.
TEST_F(EventStoreTest, InTheMainQueuesWorkTheFilesAreReadAndWrittenOnTheWorkerPoolInTheOrderAsked) {
  std::vector<std::string> lines;
  Log::setSink([&](LogLevel, std::string_view, std::string_view message) { lines.emplace_back(message); });
  container::writeFileAtomically(root / "uni" / "broken.ics", "this is not a calendar\n");
  EventStore store(root, accessFile);
  runMainQueueUntil([] { return WorkerPool::shared().workInFlight() == 0; });

  std::optional<std::optional<EventCalendar>> made;
  std::optional<bool> committed;
  std::optional<std::vector<StoreEvent>> lectures;
  std::optional<std::vector<StoreEvent>> uni;
  std::optional<std::vector<EventCalendar>> calendars;
  std::promise<void> release = holdTheWorkers();
  const std::size_t before = blockingCallsInMainQueueWork();
  {
    const MainQueue::WorkScope pageWork;
    (void)Task::start(storeResult(store.saveCalendar("Lectures", Color::hex(0x3366CC)), made));
    store.save({.calendarIdentifier = "Lectures",
                .title = "Algebra",
                .start = at(2025, 3, 17, 9),
                .end = at(2025, 3, 17, 10)});
    (void)Task::start(storeResult(store.commit(), committed));
    (void)Task::start(storeResult(store.events(at(2025, 3, 1), at(2025, 4, 1), {"Lectures"}), lectures));
    (void)Task::start(storeResult(store.events(at(2025, 3, 1), at(2025, 4, 1), {"uni"}), uni));
    (void)Task::start(storeResult(store.calendars(), calendars));
    store.setAuthorizationStatus(EventAuthorizationStatus::fullAccess);
  }
  EXPECT_EQ(blockingCallsInMainQueueWork(), before) << "read or written in the main queue's own work";
  EXPECT_FALSE(fs::exists(root / "Lectures"));
  EXPECT_FALSE(fs::exists(accessFile));
  release.set_value();
  runMainQueueUntil([&] { return made && committed && lectures && uni && calendars; });
  Log::setSink({});

  ASSERT_TRUE(*made);
  EXPECT_EQ((*made)->calendarIdentifier, "Lectures");
  EXPECT_TRUE(*committed);
  ASSERT_EQ(lectures->size(), 1u);
  EXPECT_EQ((*lectures)[0].title, "Algebra");
  EXPECT_EQ((*lectures)[0].calendar.title, "Lectures");
  EXPECT_TRUE(uni->empty());
  ASSERT_EQ(calendars->size(), 3u);
  EXPECT_EQ((*calendars)[0].calendarIdentifier, "Lectures");
  EXPECT_EQ(lines, std::vector<std::string>{"skipped uni/broken.ics: not a calendar event"});
  runMainQueueUntil([] { return WorkerPool::shared().workInFlight() == 0; });
  EXPECT_EQ(blockingCallsInMainQueueWork(), before) << "read or written where the awaiting tasks resumed";
  EXPECT_EQ(container::readFile(accessFile), R"({"authorizationStatus":3})") << "as earlier versions wrote it";
}

TEST_F(EventStoreTest, ListsCalendarFoldersWithTheirTitleAndColour) {
  fs::create_directories(root / "untitled");
  EventStore store(root, accessFile);
  const std::vector<EventCalendar> calendars = runTask(store.calendars());
  ASSERT_EQ(calendars.size(), 3u);
  EXPECT_EQ(calendars[0].calendarIdentifier, "personal");
  EXPECT_EQ(calendars[0].title, "Personal");
  EXPECT_EQ(calendars[0].color, Color::rgb(1, 0, 0));
  EXPECT_TRUE(calendars[0].allowsContentModifications);
  EXPECT_EQ(calendars[1].calendarIdentifier, "uni");
  EXPECT_EQ(calendars[1].color, Color::rgb(0, 1, 0));
  // Without a `displayname` the folder names the calendar.
  EXPECT_EQ(calendars[2].title, "untitled");
}

TEST_F(EventStoreTest, ExpandsAWeeklyEventWithAnExceptionAcrossTheChangeToSummerTime) {
  // Mondays 09:00-10:30 Berlin time from 17 March 2025, four weeks, 24 March left out;
  // summer time starts on 30 March, and the lesson stays at 09:00 local time.
  addEvent("personal", "weekly.ics",
           "BEGIN:VEVENT\r\nUID:weekly-1\r\nSUMMARY:Algebra\r\nLOCATION:Room 4\r\n"
           "DTSTART;TZID=Europe/Berlin:20250317T090000\r\nDTEND;TZID=Europe/Berlin:20250317T103000\r\n"
           "RRULE:FREQ=WEEKLY;INTERVAL=1;UNTIL=20250407T235959Z\r\nEXDATE;TZID=Europe/Berlin:20250324T090000\r\n"
           "END:VEVENT\r\n",
           berlinZone);
  EventStore store(root, accessFile);
  const std::vector<StoreEvent> events = read(store, at(2025, 3, 1), at(2025, 5, 1));
  std::vector<Date> starts;
  for (const StoreEvent& event : events) {
    starts.push_back(*event.startDate);
    EXPECT_EQ(event.eventIdentifier, "weekly-1");
    EXPECT_EQ(event.title, "Algebra");
    EXPECT_EQ(event.location, "Room 4");
    EXPECT_TRUE(event.hasRecurrenceRules);
    EXPECT_FALSE(event.isAllDay);
    EXPECT_EQ(*event.endDate - *event.startDate, 90 * 60);
    EXPECT_EQ(event.calendar.title, "Personal");
  }
  EXPECT_EQ(starts, (std::vector<Date>{at(2025, 3, 17, 9), at(2025, 3, 31, 9), at(2025, 4, 7, 9)}));

  // A window that starts inside the series holds only the occurrences it overlaps.
  const std::vector<StoreEvent> later = read(store, at(2025, 3, 31, 10), at(2025, 4, 7, 9));
  ASSERT_EQ(later.size(), 1u);
  EXPECT_EQ(*later[0].startDate, at(2025, 3, 31, 9));
}

TEST_F(EventStoreTest, ASeriesFileWithMovedAndCancelledOccurrencesIsReadWhole) {
  // Mondays 09:00-10:30 from 17 March 2025, four times; another program moved the 24 March
  // lesson to Tuesday 14:00 in room 9 and cancelled the 31 March one, in the same file, and
  // a second event of its own shares the file.
  addEvent(
      "personal", "series.ics",
      "BEGIN:VEVENT\r\nUID:weekly-2\r\nSUMMARY:Algebra\r\nLOCATION:Room 4\r\n"
      "DTSTART;TZID=Europe/Berlin:20250317T090000\r\nDTEND;TZID=Europe/Berlin:20250317T103000\r\n"
      "RRULE:FREQ=WEEKLY;COUNT=4\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:weekly-2\r\nRECURRENCE-ID;TZID=Europe/Berlin:20250324T090000\r\nSUMMARY:Algebra\r\n"
      "LOCATION:Room 9\r\nDTSTART;TZID=Europe/Berlin:20250325T140000\r\nDTEND;TZID=Europe/Berlin:20250325T153000\r\n"
      "END:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:weekly-2\r\nRECURRENCE-ID;TZID=Europe/Berlin:20250331T090000\r\nSTATUS:CANCELLED\r\n"
      "DTSTART;TZID=Europe/Berlin:20250331T090000\r\nDTEND;TZID=Europe/Berlin:20250331T103000\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:party-1\r\nSUMMARY:Party\r\n"
      "DTSTART;TZID=Europe/Berlin:20250322T200000\r\nDTEND;TZID=Europe/Berlin:20250322T230000\r\nEND:VEVENT\r\n",
      berlinZone);
  EventStore store(root, accessFile);
  std::vector<std::string> seen;
  for (const StoreEvent& event : read(store, at(2025, 3, 1), at(2025, 5, 1))) {
    EXPECT_EQ(event.calendarItemIdentifier, "personal/series.ics");
    seen.push_back(event.title + " " + event.location + " " +
                   std::to_string(static_cast<long long>(event.startDate->unixSeconds())) + "+" +
                   std::to_string(static_cast<long long>(*event.endDate - *event.startDate)));
  }
  const auto line = [&](const std::string& what, Date start, int minutes) {
    return what + " " + std::to_string(static_cast<long long>(start.unixSeconds())) + "+" +
           std::to_string(minutes * 60);
  };
  EXPECT_EQ(seen, (std::vector<std::string>{
                      line("Algebra Room 4", at(2025, 3, 17, 9), 90), line("Party ", at(2025, 3, 22, 20), 180),
                      line("Algebra Room 9", at(2025, 3, 25, 14), 90), line("Algebra Room 4", at(2025, 4, 7, 9), 90)}));
}

TEST_F(EventStoreTest, ReadsAllDayMultiDayAndForeignZoneEvents) {
  addEvent("personal", "allday.ics",
           "BEGIN:VEVENT\r\nUID:allday\r\nSUMMARY:Holiday\r\nDTSTART;VALUE=DATE:20250501\r\n"
           "DTEND;VALUE=DATE:20250502\r\nEND:VEVENT\r\n");
  addEvent("personal", "trip.ics",
           "BEGIN:VEVENT\r\nUID:trip\r\nSUMMARY:Field trip\r\nDTSTART;TZID=Europe/Berlin:20250505T180000\r\n"
           "DTEND;TZID=Europe/Berlin:20250507T120000\r\nEND:VEVENT\r\n",
           berlinZone);
  // 09:00 in New York is 15:00 in Berlin; a UTC time is placed the same way.
  addEvent("uni", "call.ics",
           "BEGIN:VEVENT\r\nUID:call\r\nSUMMARY:Call\r\nDTSTART;TZID=America/New_York:20250512T090000\r\n"
           "DTEND;TZID=America/New_York:20250512T093000\r\nEND:VEVENT\r\n");
  addEvent("uni", "utc.ics",
           "BEGIN:VEVENT\r\nUID:utc\r\nSUMMARY:Deadline\r\nDTSTART:20250513T220000Z\r\nDTEND:20250513T230000Z\r\n"
           "END:VEVENT\r\n");
  EventStore store(root, accessFile);

  const std::vector<StoreEvent> holiday = read(store, at(2025, 5, 1), at(2025, 5, 2));
  ASSERT_EQ(holiday.size(), 1u);
  EXPECT_TRUE(holiday[0].isAllDay);
  EXPECT_EQ(*holiday[0].startDate, at(2025, 5, 1));
  EXPECT_EQ(*holiday[0].endDate, at(2025, 5, 2));
  EXPECT_TRUE(read(store, at(2025, 5, 2), at(2025, 5, 3)).empty());

  // The middle day of the trip finds the trip, with its whole span.
  const std::vector<StoreEvent> trip = read(store, at(2025, 5, 6), at(2025, 5, 7));
  ASSERT_EQ(trip.size(), 1u);
  EXPECT_EQ(*trip[0].startDate, at(2025, 5, 5, 18));
  EXPECT_EQ(*trip[0].endDate, at(2025, 5, 7, 12));

  const std::vector<StoreEvent> uni = read(store, at(2025, 5, 12), at(2025, 5, 15), {"uni"});
  ASSERT_EQ(uni.size(), 2u);
  EXPECT_EQ(*uni[0].startDate, at(2025, 5, 12, 15));
  EXPECT_EQ(*uni[1].startDate, at(2025, 5, 14, 0));
}

TEST_F(EventStoreTest, SkipsAMalformedFileLogsItOnceAndReadsTheRest) {
  std::vector<std::string> lines;
  Log::setSink([&](LogLevel, std::string_view, std::string_view message) { lines.emplace_back(message); });
  container::writeFileAtomically(root / "personal" / "broken.ics", "this is not a calendar\n");
  addEvent("personal", "empty.ics", "BEGIN:VEVENT\r\nUID:no-start\r\nSUMMARY:No start\r\nEND:VEVENT\r\n");
  addEvent("personal", "fine.ics",
           "BEGIN:VEVENT\r\nUID:fine\r\nSUMMARY:Fine\r\nDTSTART:20250601T080000Z\r\nDTEND:20250601T090000Z\r\n"
           "END:VEVENT\r\n");
  EventStore store(root, accessFile);
  for (int pass = 0; pass < 2; ++pass) {
    const std::vector<StoreEvent> events = read(store, at(2025, 6, 1), at(2025, 6, 2));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].title, "Fine");
  }
  Log::setSink({});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("personal/broken.ics"), std::string::npos);
  EXPECT_NE(lines[1].find("personal/empty.ics"), std::string::npos);
}

TEST_F(EventStoreTest, StagedChangesAppearTogetherOnCommitAndAreAnnounced) {
  EventStore store(root, accessFile);
  int announced = 0;
  const Subscription watch = store.observeChanges([&] { ++announced; });
  store.save({.calendarIdentifier = "uni",
              .title = "Algebra",
              .location = "Room 4",
              .start = at(2025, 3, 17, 9),
              .end = at(2025, 3, 17, 10, 30),
              .url = "quorvel://calendar?ref=class/a&v=1",
              .weeklyUntil = at(2025, 4, 7, 23, 59)});
  store.save({.calendarIdentifier = "uni", .title = "Talk", .start = at(2025, 3, 18, 12), .end = at(2025, 3, 18, 13)});
  EXPECT_TRUE(read(store, at(2025, 3, 1), at(2025, 5, 1), {"uni"}).empty());

  EXPECT_TRUE(runTask(store.commit()));
  const std::vector<StoreEvent> events = read(store, at(2025, 3, 1), at(2025, 5, 1), {"uni"});
  ASSERT_EQ(events.size(), 5u);
  int weekly = 0;
  for (const StoreEvent& event : events) {
    if (event.title != "Algebra") {
      EXPECT_EQ(event.title, "Talk");
      EXPECT_FALSE(event.hasRecurrenceRules);
      EXPECT_EQ(event.location, "");
      EXPECT_EQ(event.url, std::nullopt);
      continue;
    }
    ++weekly;
    EXPECT_EQ(event.url, "quorvel://calendar?ref=class/a&v=1");
    EXPECT_EQ(calendar.components(*event.startDate).hour, 9);
  }
  EXPECT_EQ(weekly, 4);
  runMainQueueUntil([&] { return announced == 1; });
  MainQueue::shared().runReady();
  EXPECT_EQ(announced, 1);  // the folder's own inotify events are not announced again
}

TEST_F(EventStoreTest, RemovesOneOccurrenceOrTheRestOfASeries) {
  EventStore store(root, accessFile);
  store.save({.calendarIdentifier = "uni",
              .title = "Algebra",
              .start = at(2025, 3, 17, 9),
              .end = at(2025, 3, 17, 10),
              .weeklyUntil = at(2025, 4, 14, 23, 59)});
  runTask(store.commit());
  const auto starts = [&] {
    std::vector<Date> list;
    for (const StoreEvent& event : read(store, at(2025, 3, 1), at(2025, 5, 1), {"uni"}))
      list.push_back(*event.startDate);
    return list;
  };
  std::vector<StoreEvent> events = read(store, at(2025, 3, 1), at(2025, 5, 1), {"uni"});
  ASSERT_EQ(events.size(), 5u);

  store.remove(events[1], RemovalSpan::thisEvent);
  runTask(store.commit());
  EXPECT_EQ(starts(),
            (std::vector<Date>{at(2025, 3, 17, 9), at(2025, 3, 31, 9), at(2025, 4, 7, 9), at(2025, 4, 14, 9)}));

  store.remove(events[3], RemovalSpan::futureEvents);
  runTask(store.commit());
  EXPECT_EQ(starts(), (std::vector<Date>{at(2025, 3, 17, 9), at(2025, 3, 31, 9)}));

  // From the first occurrence on, nothing of the series is left.
  store.remove(events[0], RemovalSpan::futureEvents);
  runTask(store.commit());
  EXPECT_TRUE(starts().empty());
  for (const fs::directory_entry& entry : fs::directory_iterator(root / "uni"))
    EXPECT_NE(entry.path().extension(), ".ics");
}

// An edit rewrites the event's own file: same file, same identifier, and what this
// store does not show (an alarm, the organiser) stays as the other program wrote it.
TEST_F(EventStoreTest, AnEditChangesTitleAndLocationInPlaceAndKeepsTheRestOfTheFile) {
  addEvent("personal", "dentist.ics",
           "BEGIN:VEVENT\r\nUID:dentist-1\r\nDTSTAMP:20250301T090000Z\r\nSUMMARY:Dentist\r\nLOCATION:Main Street 4\r\n"
           "ORGANIZER:mailto:clinic@example.com\r\nDTSTART:20250310T140000Z\r\nDTEND:20250310T150000Z\r\n"
           "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Dentist\r\nTRIGGER:-PT30M\r\nEND:VALARM\r\nEND:VEVENT\r\n");
  EventStore store(root, accessFile);
  std::vector<StoreEvent> events = read(store, at(2025, 3, 10), at(2025, 3, 11));
  ASSERT_EQ(events.size(), 1u);

  StoreEvent edited = events[0];
  edited.title = "Dentist (check-up)";
  edited.location = "Market Square 1";
  store.save(edited);
  EXPECT_EQ(read(store, at(2025, 3, 10), at(2025, 3, 11))[0].title, "Dentist") << "staged until the commit";
  EXPECT_TRUE(runTask(store.commit()));
  events = read(store, at(2025, 3, 10), at(2025, 3, 11));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], edited);
  const std::string text = container::readFile(root / "personal" / "dentist.ics").value_or("");
  EXPECT_NE(text.find("ORGANIZER:mailto:clinic@example.com"), std::string::npos);
  EXPECT_NE(text.find("TRIGGER:-PT30M"), std::string::npos);

  // An empty location takes the property away.
  edited.location = "";
  store.save(edited);
  EXPECT_TRUE(runTask(store.commit()));
  EXPECT_EQ(read(store, at(2025, 3, 10), at(2025, 3, 11)), std::vector<StoreEvent>{edited});
  EXPECT_EQ(container::readFile(root / "personal" / "dentist.ics").value_or("").find("LOCATION"), std::string::npos);

  // Gone meanwhile: nothing is written and the commit says so.
  fs::remove(root / "personal" / "dentist.ics");
  store.save(edited);
  EXPECT_FALSE(runTask(store.commit()));
  EXPECT_FALSE(fs::exists(root / "personal" / "dentist.ics"));
}

TEST_F(EventStoreTest, NeverTouchesFilesOutsideItsCalendarFolders) {
  container::writeFileAtomically(root / "outside.ics", "keep");
  EventStore store(root, accessFile);
  StoreEvent forged{
      .calendarItemIdentifier = "personal/../outside.ics", .startDate = at(2025, 1, 1), .endDate = at(2025, 1, 1)};
  store.remove(forged, RemovalSpan::thisEvent);
  EXPECT_FALSE(runTask(store.commit()));
  EXPECT_TRUE(fs::exists(root / "outside.ics"));
  store.save(forged);
  EXPECT_FALSE(runTask(store.commit()));
  EXPECT_EQ(container::readFile(root / "outside.ics"), "keep");
  EXPECT_TRUE(read(store, at(2025, 1, 1), at(2025, 2, 1), {"..", "../calendars/personal"}).empty());
  store.save({.calendarIdentifier = "..", .title = "x", .start = at(2025, 1, 1), .end = at(2025, 1, 1, 1)});
  EXPECT_FALSE(runTask(store.commit()));
  EXPECT_EQ(std::distance(fs::directory_iterator(home.path()), fs::directory_iterator()), 1);
}

TEST_F(EventStoreTest, NoticesAFileWrittenByAnotherProgram) {
  EventStore store(root, accessFile);
  int announced = 0;
  const Subscription watch = store.observeChanges([&] { ++announced; });
  // The store watches its folders from its first look at them, which it takes on the worker
  // pool: what is written before that look is what it starts from, no change to announce.
  runMainQueueUntil([] { return WorkerPool::shared().workInFlight() == 0; });
  addEvent(
      "personal", "new.ics",
      "BEGIN:VEVENT\r\nUID:new\r\nSUMMARY:New\r\nDTSTART:20250601T080000Z\r\nDTEND:20250601T090000Z\r\nEND:VEVENT\r\n");
  runMainQueueUntil([&] { return announced > 0; });
  EXPECT_EQ(read(store, at(2025, 6, 1), at(2025, 6, 2)).size(), 1u);

  // A calendar folder made later is watched too.
  const int before = announced;
  addCalendar("later", "Later", "#0000FF");
  runMainQueueUntil([&] { return announced > before; });
  const int afterFolder = announced;
  addEvent(
      "later", "edit.ics",
      "BEGIN:VEVENT\r\nUID:edit\r\nSUMMARY:Edit\r\nDTSTART:20250601T080000Z\r\nDTEND:20250601T090000Z\r\nEND:VEVENT\r\n");
  runMainQueueUntil([&] { return announced > afterFolder; });
  EXPECT_EQ(read(store, at(2025, 6, 1), at(2025, 6, 2), {"later"})[0].title, "Edit");
}

TEST_F(EventStoreTest, KeepsTheAccessAnswerAndAsksOnlyWhileUndecided) {
  {
    EventStore store(root, accessFile);
    EXPECT_EQ(store.authorizationStatus(), EventAuthorizationStatus::notDetermined);
    bool finished = false;
    (void)Task::start(store.requestFullAccessToEvents(), [&](std::exception_ptr) { finished = true; });
    runMainQueueUntil([&] { return store.isAskingForAccess(); });
    EXPECT_FALSE(finished);
    store.answerAccessPrompt(true);
    runMainQueueUntil([&] { return finished; });
    EXPECT_EQ(store.authorizationStatus(), EventAuthorizationStatus::fullAccess);
    EXPECT_FALSE(store.isAskingForAccess());
  }
  EventStore reopened(root, accessFile);
  EXPECT_EQ(reopened.authorizationStatus(), EventAuthorizationStatus::fullAccess);
  runTask(reopened.requestFullAccessToEvents());
  EXPECT_FALSE(reopened.isAskingForAccess());

  reopened.setAuthorizationStatus(EventAuthorizationStatus::denied);
  EXPECT_EQ(EventStore(root, accessFile).authorizationStatus(), EventAuthorizationStatus::denied);
}

TEST_F(EventStoreTest, MakesACalendarFolderForANewCalendar) {
  EventStore store(root, accessFile);
  const std::optional<EventCalendar> own = runTask(store.saveCalendar("Quorvel", Color::hex(0x3366CC)));
  ASSERT_TRUE(own);
  EXPECT_EQ(own->calendarIdentifier, "Quorvel");
  EXPECT_EQ(container::readFile(root / "Quorvel" / "color"), "#3366CC");
  // A second one with the title taken gets a folder of its own.
  const std::optional<EventCalendar> second = runTask(store.saveCalendar("Quorvel", Color::hex(0x3366CC)));
  ASSERT_TRUE(second);
  EXPECT_NE(second->calendarIdentifier, "Quorvel");
  EXPECT_EQ(second->title, "Quorvel");
  EXPECT_EQ(runTask(store.calendars()).size(), 4u);
}

}  // namespace
}  // namespace quorvel
