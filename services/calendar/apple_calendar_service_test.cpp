/*
 * Runs the calendar service against calendar folders written into a temporary container, and
 * checks what it lists, caches, stores and accepts as a marker. Most tests write folders and .ics
 * files, build a service over them, change its settings or load a range, and settle before they
 * look, because the reads end later on the worker pool. Settings and the digest go through the
 * shared defaults, so a second service built in the same test sees what the first one stored. The
 * tests of day pieces and markers call static functions and need no store.
 */
#include "services/calendar/apple_calendar_service.h"

#include <gtest/gtest.h>

#include <ctime>

#include "model/day_key.h"
#include "model/shared_storage.h"
#include "platform/container/container.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/foundation/json.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/runtime/worker_pool.h"
#include "platform/time/calendar.h"
#include "services/calendar/w_external.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

class AppleCalendarServiceTest : public testing::Test {
protected:
  // Members are initialised in this order: `root` needs the container's path and `today` needs
  // `calendar`. The container is also destroyed last.
  TemporaryContainer home;
  fs::path root = home.path() / "calendars";
  Calendar calendar = Calendar::current();
  // Taken once per test, so the events written, the range loaded and the day asked for agree.
  Date today = calendar.startOfDay(Date::fromUnixSeconds(static_cast<double>(std::time(nullptr))));

  // The second folder bears the title of the app's own calendar, so each test starts with one
  // calendar to show and one that must stay out of the list.
  void SetUp() override {
    folder("personal", "Personal", "#FF0000");
    folder("own", "Quorvel", "#FFFFFF");
  }

  // An existing folder is accepted, so a second call with the same name just replaces its title
  // and colour.
  void folder(const std::string& name, const std::string& title, const std::string& color) {
    fs::create_directories(root / name);
    container::writeFileAtomically(root / name / "displayname", title);
    container::writeFileAtomically(root / name / "color", color);
  }

  // Writes the UTC form that iCalendar marks with a final Z, such as 20250310T090000Z: 16
  // characters and the closing zero, which fit the 20 bytes. Fractions of a second are dropped.
  static std::string stamp(Date date) {
    const std::time_t seconds = static_cast<std::time_t>(date.unixSeconds());
    char text[20];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", std::gmtime(&seconds));
    return text;
  }

  // The file is named after `uid`, so the same uid in the same calendar replaces the earlier
  // event. `extra` goes in as it is before END:VEVENT and must hold whole lines, each with its own
  // "\r\n".
  void event(const std::string& calendarName, const std::string& uid, const std::string& title, Date start, Date end,
             const std::string& extra = "") {
    container::writeFileAtomically(root / calendarName / (uid + ".ics"),
                                   "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:" + uid +
                                       "\r\nSUMMARY:" + title + "\r\nDTSTART:" + stamp(start) +
                                       "\r\nDTEND:" + stamp(end) + "\r\n" + extra + "END:VEVENT\r\nEND:VCALENDAR\r\n");
  }

  // The status is set before the service takes the store, so the service meets it from the start.
  // Settling before the return keeps work begun during construction out of the test's own steps.
  std::unique_ptr<AppleCalendarService> service(
      EventAuthorizationStatus status = EventAuthorizationStatus::fullAccess) {
    auto store = std::make_unique<EventStore>(root, home.path() / "calendar-access.json");
    store->setAuthorizationStatus(status);
    auto made = std::make_unique<AppleCalendarService>(std::move(store), [] { return Color::hex(0x3366CC); });
    settle(*made);
    return made;
  }

  // Waits for the reads and writes the service started: the store makes them on the worker pool.
  static void settle(const AppleCalendarService& service) {
    // Both counts matter: the service may be waiting with no job in the pool, or the pool may
    // still be busy when the service has no work left.
    const auto idle = [&] { return service.workRunning() == 0 && WorkerPool::shared().workInFlight() == 0; };
    // A callback left on the main queue can start new work after the first idle moment, so the
    // wait ends only when a pass ran nothing and everything is still idle.
    do runMainQueueUntil(idle);
    while (MainQueue::shared().runReady() > 0 || !idle());
  }

  // Asks the calendar instead of adding seconds to midnight, so 9 means nine o'clock also on a day
  // of 23 or 25 hours. The time must be one the calendar can find on that day.
  Date at(Date day, int hour, int minute = 0) const { return *calendar.dateBySettingTime(hour, minute, 0, day); }

  // No stored list and an empty one both come back empty here; tests that must tell them apart
  // read the raw data.
  std::vector<WExternal> digest() const {
    return loadStoredArray<WExternal>("quorvel.applecache.v1").value_or(std::vector<WExternal>{});
  }
};

TEST_F(AppleCalendarServiceTest, ReadsStoredSettingsOnlyWhenAllSixKeysAreThere) {
  EXPECT_EQ(service()->settings(), AppleCalendarSettings{});
  // Five of the six keys: "bannerDismissed" is left out, so even the valid values beside it are
  // ignored.
  sharedDefaults().setData(
      "quorvel.applecal.v1",
      R"({"showApple":true,"calendarChoices":{"a":false},"exportEvents":true,"exportSchedule":true,"eventOverrides":{}})");
  EXPECT_EQ(service()->settings(), AppleCalendarSettings{});
  // All six keys are there, but "exportEvents" is the number 1 and not a boolean, which is refused
  // as well.
  sharedDefaults().setData(
      "quorvel.applecal.v1",
      R"({"showApple":true,"calendarChoices":{"a":false},"exportEvents":1,"exportSchedule":true,"eventOverrides":{},"bannerDismissed":false})");
  EXPECT_EQ(service()->settings(), AppleCalendarSettings{});

  auto first = service();
  first->mutateSettings([](AppleCalendarSettings& settings) {
    settings.showApple = true;
    settings.calendarChoices["personal"] = false;
  });
  settle(*first);
  // The second service can know these two changes only from storage; the fields not named here
  // must still have their defaults.
  EXPECT_EQ(service()->settings(),
            (AppleCalendarSettings{.showApple = true, .calendarChoices = {{"personal", false}}}));
}

TEST_F(AppleCalendarServiceTest, WithoutFullAccessShowsNothingAndDropsTheDigest) {
  event("personal", "a", "Lecture", at(today, 9), at(today, 10));
  // Stored beforehand, so its absence at the end shows a removal and not merely that nothing was
  // written.
  sharedDefaults().setData("quorvel.applecache.v1", "[]");
  // Showing is switched on, so only the denied access can be what keeps the event away.
  sharedDefaults().setData("quorvel.applecal.v1",
                           nlohmann::ordered_json(AppleCalendarSettings{.showApple = true}).dump());
  auto denied = service(EventAuthorizationStatus::denied);
  denied->load(today);
  settle(*denied);
  EXPECT_TRUE(denied->calendars().empty());
  EXPECT_TRUE(denied->events(today).empty());
  EXPECT_FALSE(sharedDefaults().data("quorvel.applecache.v1"));
}

TEST_F(AppleCalendarServiceTest, CachesTheShownCalendarsByDayWithoutTheExport) {
  event("personal", "z", "Z", today, calendar.addingDays(1, today));
  // B is written before A and both start at 9:00, so the expected order A, B cannot come from the
  // order of creation. A also ends later, which rules out the earlier end as the tie-break.
  event("personal", "b", "B", at(today, 9), at(today, 10));
  event("personal", "a", "A", at(today, 9), at(today, 11));
  // Lies in a shown calendar but carries the app's marker, so it must be left out; the next event
  // has no marker and is left out for its calendar.
  event("personal", "marked", "Moved export", at(today, 8), at(today, 9), "URL:quorvel://calendar?ref=event/x&v=1\r\n");
  event("own", "mine", "Hand-made", at(today, 7), at(today, 8));
  auto reader = service();
  reader->setSettings(AppleCalendarSettings{.showApple = true});
  settle(*reader);
  ASSERT_EQ(reader->calendars().size(), 1u);
  EXPECT_EQ(reader->calendars()[0].title, "Personal");

  reader->load(today);
  settle(*reader);
  std::vector<std::string> titles;
  for (const ExternalEvent& piece : reader->events(today)) titles.push_back(piece.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"Z", "A", "B"}));
  EXPECT_EQ(reader->events(today)[1].sortMinute, 9 * 60);

  // The digest holds the same days for the widgets.
  const std::vector<WExternal> records = digest();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1].title, "A");
  // Minutes since midnight: 9 × 60 = 540, and the end at 11:00 gives 660.
  EXPECT_EQ(records[1].start, 540);
  EXPECT_EQ(records[1].end, 660);
  EXPECT_EQ(records[1].colorHex, "#FF0000");
  // Z runs from midnight to midnight: a timed event that ends with its day.
  EXPECT_EQ(records[0].start, 0);
  // The closing midnight counts as 24 × 60 = 1440 of the same day, not as minute 0 of the next.
  EXPECT_EQ(records[0].end, 1440);

  // Hiding the calendar empties the cache and the digest, which stays as an empty list.
  reader->setCalendarShown(reader->calendars()[0], false);
  settle(*reader);
  EXPECT_TRUE(reader->events(today).empty());
  EXPECT_EQ(sharedDefaults().data("quorvel.applecache.v1"), "[]");
}

TEST_F(AppleCalendarServiceTest, OrdersCalendarsBySourceAndHidesBirthdaysAndSubscriptionsUntilChosen) {
  // Each calendar folder: its source and kind, as a sync program or the student wrote them.
  const struct {
    const char* folder;
    const char* title;
    // A null source or type means that the file is not written, which tests the fallback.
    const char* source;
    const char* type;
  } folders[] = {{"team", "Team", "Uni", nullptr},
                 {"holidays", "Holidays", "Uni", "subscription"},
                 {"lower", "Work", "uni", nullptr},
                 {"birthdays", "Birthdays", nullptr, "birthdays"},
                 {"odd", "Odd", nullptr, "something else"}};
  for (const auto& each : folders) {
    folder(each.folder, each.title, "#00AA00");
    // The line break must not become part of the source's name: the order below expects plain
    // "Uni".
    if (each.source) container::writeFileAtomically(root / each.folder / "source", std::string(each.source) + "\n");
    if (each.type) container::writeFileAtomically(root / each.folder / "type", each.type);
  }
  event("birthdays", "ana", "Ana's birthday", at(today, 8), at(today, 9));
  event("holidays", "fair", "Fair", at(today, 10), at(today, 11));
  event("team", "standup", "Standup", at(today, 12), at(today, 13));

  auto reader = service();
  reader->setSettings(AppleCalendarSettings{.showApple = true});
  settle(*reader);
  std::vector<std::string> order;
  std::vector<bool> shown;
  for (const EventCalendar& each : reader->calendars()) {
    order.push_back(each.source.title + "/" + each.title);
    shown.push_back(reader->isShown(each));
  }
  // Ordinal: capitals before small letters, so "Uni" and "uni" are two sources in that order.
  EXPECT_EQ(order, (std::vector<std::string>{"On My Computer/Birthdays", "On My Computer/Odd",
                                             "On My Computer/Personal", "Uni/Holidays", "Uni/Team", "uni/Work"}));
  // In the order above: only Birthdays and Holidays are off while no choice is stored for them.
  EXPECT_EQ(shown, (std::vector<bool>{false, true, true, false, true, true}));
  const auto typeOf = [&](const std::string& title) {
    for (const EventCalendar& each : reader->calendars())
      if (each.title == title) return each.type;
    // Fails the test by name when the calendar is missing, as there is no type to return.
    throw std::runtime_error("no calendar " + title);
  };
  EXPECT_EQ(typeOf("Birthdays"), EventCalendarType::birthday);
  EXPECT_EQ(typeOf("Holidays"), EventCalendarType::subscription);
  // Team has a source but no type file. Odd has an unknown type and no source, and counts as
  // local.
  EXPECT_EQ(typeOf("Team"), EventCalendarType::calDAV);
  EXPECT_EQ(typeOf("Odd"), EventCalendarType::local);

  const auto titlesToday = [&](const AppleCalendarService& service) {
    std::vector<std::string> titles;
    for (const ExternalEvent& piece : service.events(today)) titles.push_back(piece.title);
    return titles;
  };
  reader->load(today);
  settle(*reader);
  EXPECT_EQ(titlesToday(*reader), (std::vector<std::string>{"Standup"}));
  // Returns a copy, so the calendar passed on does not depend on the service's list staying the
  // same.
  const auto calendarTitled = [&](const std::string& title) {
    for (const EventCalendar& each : reader->calendars())
      if (each.title == title) return each;
    throw std::runtime_error("no calendar " + title);
  };
  reader->setCalendarShown(calendarTitled("Birthdays"), true);
  // Follows the other change without settling between them, so the result must reflect both
  // choices although two reloads were started.
  reader->setCalendarShown(calendarTitled("Team"), false);
  settle(*reader);
  EXPECT_EQ(titlesToday(*reader), (std::vector<std::string>{"Ana's birthday"}));

  // A restart reads the choices back: the birthdays stay on and the team calendar off.
  reader.reset();
  // The first service is already gone, so the choices can come from storage alone. The new one
  // needs its own load before it has events to show.
  auto restarted = service();
  restarted->load(today);
  settle(*restarted);
  EXPECT_EQ(titlesToday(*restarted), (std::vector<std::string>{"Ana's birthday"}));
}

TEST_F(AppleCalendarServiceTest, ReloadsWhenAnotherProgramAddsAnEvent) {
  auto reader = service();
  reader->setSettings(AppleCalendarSettings{.showApple = true});
  reader->load(today);
  settle(*reader);
  // Must be empty first, so that the event found later can only be the one added below.
  EXPECT_TRUE(reader->events(today).empty());
  // No load follows: the store's notice has to start the reload. Settling would not do, since
  // nothing counts as running until that notice arrives.
  event("personal", "late", "Late", at(today, 18), at(today, 19));
  while (reader->events(today).empty()) MainQueue::shared().runReady();
  EXPECT_EQ(reader->events(today)[0].title, "Late");
}

TEST_F(AppleCalendarServiceTest, CutsEventsIntoDayPieces) {
  const Date monday = *calendar.date(2025, 3, 10);
  // Takes the event by value to give it an identifier, and reduces each piece to its day key and
  // start minute.
  const auto piecesOf = [&](StoreEvent event) {
    event.eventIdentifier = "E";
    std::vector<std::pair<std::string, int>> pieces;
    for (const auto& [day, piece] : AppleCalendarService::dayPieces(std::make_shared<const StoreEvent>(event)))
      pieces.emplace_back(dayFormatter().format(day), piece.sortMinute);
    return pieces;
  };
  using Pieces = std::vector<std::pair<std::string, int>>;
  struct Case {
    const char* name;
    Date start;
    Date end;
    bool allDay;
    Pieces expected;
  };
  // The end is exclusive: 22:00 to midnight gives one piece, at 22 × 60 = 1320. Two hours more add
  // a second day with −1, as the event did not start there. With an end before the start, a timed
  // event keeps its start day, while an all-day one has no piece.
  const Case cases[] = {
      {"ends at midnight", at(monday, 22), calendar.addingDays(1, monday), false, {{"2025-03-10", 1320}}},
      {"over midnight",
       at(monday, 22),
       at(calendar.addingDays(1, monday), 2),
       false,
       {{"2025-03-10", 1320}, {"2025-03-11", -1}}},
      {"zero length", at(monday, 9), at(monday, 9), false, {{"2025-03-10", 540}}},
      {"all day, two days", monday, calendar.addingDays(2, monday), true, {{"2025-03-10", -1}, {"2025-03-11", -1}}},
      {"all day ending before it starts", monday, calendar.addingDays(-2, monday), true, {}},
      {"timed ending before it starts",
       at(monday, 9),
       at(calendar.addingDays(-2, monday), 9),
       false,
       {{"2025-03-10", 540}}},
  };
  for (const Case& test : cases)
    EXPECT_EQ(piecesOf({.startDate = test.start, .endDate = test.end, .isAllDay = test.allDay}), test.expected)
        << test.name;
  // Forty days are cut to the limit of 31 pieces.
  EXPECT_EQ(piecesOf({.startDate = monday, .endDate = calendar.addingDays(40, monday), .isAllDay = true}).size(), 31u);

  auto event = std::make_shared<const StoreEvent>(StoreEvent{
      .eventIdentifier = "E", .startDate = at(monday, 22), .endDate = at(calendar.addingDays(1, monday), 2)});
  const auto pieces = AppleCalendarService::dayPieces(event);
  // The day key at the end tells the pieces of one event apart, which share the identifier and the
  // start second.
  EXPECT_EQ(pieces[0].second.id,
            "E|" + std::to_string(static_cast<long long>(at(monday, 22).unixSeconds())) + "|2025-03-10");
  EXPECT_EQ(pieces[1].second.title, "Untitled");
  // Compares pointers: both days must hold the very same event, not equal copies.
  EXPECT_EQ(pieces[0].second.event, pieces[1].second.event);
}

TEST_F(AppleCalendarServiceTest, RecognisesOnlyItsOwnMarkers) {
  struct Case {
    std::optional<std::string> url;
    std::optional<CalendarMarker> expected;
  };
  // The first case goes through `markerURL` and back, so the slash and the space must survive. A
  // missing `v` reads as empty, but a missing `ref` is no marker. The order of the parameters is
  // free, the first `ref` wins, and the scheme must match in its exact case.
  const Case cases[] = {
      {AppleCalendarService::markerURL("event/a b", "1f"), CalendarMarker{"event/a b", "1f"}},
      {"quorvel://calendar?ref=class/x", CalendarMarker{"class/x", ""}},
      {"quorvel://calendar?v=1&ref=k&ref=later", CalendarMarker{"k", "1"}},
      {"quorvel://calendar?v=1", std::nullopt},
      {"quorvel://calendar", std::nullopt},
      {"Quorvel://calendar?ref=k", std::nullopt},
      {"quorvel://friend?ref=k", std::nullopt},
      {"https://calendar?ref=k", std::nullopt},
      {"not a url at all", std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const Case& test : cases)
    EXPECT_EQ(AppleCalendarService::parseMarker(test.url), test.expected) << test.url.value_or("none");
}

TEST_F(AppleCalendarServiceTest, KeepsAnExportOverrideOnlyWhereItDiffersFromTheDefault) {
  auto exporter = service();
  // Event export is off by default, so true differs from it and is kept.
  exporter->setExportOverride("event/a", true);
  EXPECT_TRUE(exporter->isExportOn("event/a"));
  exporter->mutateSettings([](AppleCalendarSettings& settings) { settings.exportEvents = true; });
  // The default is now on, so the same choice says nothing new and its entry is removed.
  exporter->setExportOverride("event/a", true);
  EXPECT_TRUE(exporter->settings().eventOverrides.empty());
  exporter->setExportOverride("event/b", false);
  EXPECT_FALSE(exporter->isExportOn("event/b"));
  // Has no entry of its own and follows `exportEvents`.
  EXPECT_TRUE(exporter->isExportOn("event/c"));
}

}  // namespace
}  // namespace quorvel
