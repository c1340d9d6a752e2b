// A day's entries: what each source becomes, the order they are built and sorted in,
// and what each switch of the filter removes; the filter and layout as stored.
#include "screens/12-calendar/calendar_entries.h"

#include <gtest/gtest.h>

#include "app/model/testing/app_model_fixture.h"
#include "model/day_key.h"
#include "model/exam_store.h"
#include "model/schedule_store.h"
#include "platform/defaults/defaults.h"
#include "platform/foundation/json.h"
#include "platform/time/calendar.h"
#include "stores/meetup_store.h"
#include "ui/theme/theme.h"

namespace quorvel {
namespace {

// The three consecutive days share one event, and their dates reappear as text in the override
// data and in the expected ids, so moving a day here means changing those strings too. The parse
// result is dereferenced unchecked, which needs each literal to be a valid date.
const Date monday = *dayFormatter().parse("2025-03-10");
const Date tuesday = *dayFormatter().parse("2025-03-11");
const Date wednesday = *dayFormatter().parse("2025-03-12");

// `day` counts from Monday as 0, so the Statistics class with 2 falls on Wednesday. An empty
// `room` or `type` is meaningful: the entry's detail then leaves that part out.
ClassItem lesson(std::string id, std::string subject, int day, std::string start, std::string end, std::string room,
                 std::string type) {
  return ClassItem{.id = std::move(id),
                   .subject = std::move(subject),
                   .day = day,
                   .start = std::move(start),
                   .end = std::move(end),
                   .room = std::move(room),
                   .type = std::move(type)};
}

// The time is set in the current calendar, the same one the code under test reads, so the expected
// minutes hold in any time zone where that clock time exists on the day.
Date at(Date day, int hour, int minute) { return *Calendar::current().dateBySettingTime(hour, minute, 0, day); }

// `sortMinute` is given separately from `start`, and the two must agree: 600 goes with 10:00. A
// value of -1 makes an all-day event whatever times `start` and `end` carry.
ExternalEvent external(std::string id, std::string title, int sortMinute, Date start, Date end) {
  return ExternalEvent{.id = std::move(id),
                       .title = std::move(title),
                       .calendarName = "Personal",
                       .color = Color::hex(0x3366CC),
                       .location = "Café",
                       .sortMinute = sortMinute,
                       .start = start,
                       .end = end};
}

// Fills the model so that Monday carries one example of each class status plus an event, an exam
// and a meetup, Tuesday only the middle of the event, and Wednesday a day off over a class. The
// tests share these records, so a change to one shifts the expected lists in several of them.
class CalendarEntriesTest : public AppModelTest {
protected:
  void SetUp() override {
    AppModelTest::SetUp();
    // The filter lives in the standard defaults, so one saved by an earlier test would still be
    // there and break the check that nothing stored loads as the default.
    Defaults::standard().remove("calendarFilter");
    // The four Monday classes cover the forms of the detail text: room and type ("A1 · Lecture"),
    // type alone, room alone, and neither, which gives an empty detail.
    model->schedule.setClasses({
        lesson("C-ALG", "Algebra", 0, "09:00", "10:30", "A1", "Lecture"),
        lesson("C-PHY", "Physics", 0, "11:00", "12:00", "", "Lab"),
        lesson("C-CHE", "Chemistry", 0, "14:00", "15:00", "B2", ""),
        lesson("C-BIO", "Biology", 0, "16:00", "17:00", "", ""),
        lesson("C-WED", "Statistics", 2, "09:00", "10:00", "C3", "Seminar"),
    });
    // Moves Physics by half an hour for this Monday alone. Its entry must then read 690 to 750 and
    // carry the tag "Changed", while the stored class keeps 11:00.
    model->schedule.overrides.setModified("C-PHY", monday, "11:30", "12:30", std::nullopt);
    model->schedule.overrides.markCancelled("C-CHE", monday);
    model->schedule.overrides.markSkipped("C-BIO", monday);
    // The end time is earlier on the clock than the start, which is valid because `endDate` is two
    // days later. The event splits into three pieces: from 18:00 on Monday, the whole of Tuesday,
    // and until 10:00 on Wednesday.
    model->schedule.overrides.setEvents({CalendarEvent{.id = "E-TRIP",
                                                       .date = "2025-03-10",
                                                       .title = "Field trip",
                                                       .start = "18:00",
                                                       .end = "10:00",
                                                       .room = "Harbour",
                                                       .endDate = "2025-03-12"}});
    // Both ends of a range are inclusive, so equal dates cover exactly one day, the one that holds
    // the Statistics class.
    model->schedule.overrides.setRanges(
        {DayOffRange{.id = "R1", .start = "2025-03-12", .end = "2025-03-12", .label = "Dies academicus"}});
    // No end time is given, and the entry is expected to last 60 minutes, 780 to 840. The exam's
    // own subject differs from `classSubject`, so the colour check passes only through the latter.
    model->exams.setItems({Exam{.id = "X1",
                                .subject = "Algebra I",
                                .room = "Aula",
                                .date = "2025-03-10",
                                .start = "13:00",
                                .classSubject = "Algebra"}});
    // Runs over midnight. Monday's entry is cut at 24:00 (minute 1440), and Tuesday's expected
    // list has no entry for the remaining half hour.
    model->meetups.setItems({Meetup{.id = "M1",
                                    .place = "Mensa",
                                    .startsAt = at(monday, 23, 30),
                                    .endsAt = at(tuesday, 0, 30),
                                    .isMine = true,
                                    .invitees = {MeetInvitee{.userID = "U2", .status = MeetStatus::accepted}}}});
  }

  // Keeps the order of the entries, so comparing two id lists checks order as well as membership.
  std::vector<std::string> ids(const std::vector<DayEntry>& entries) {
    std::vector<std::string> ids;
    for (const DayEntry& entry : entries) ids.push_back(entry.id);
    return ids;
  }
};

// Checks Monday's entries field by field in build order, then sorts the same vector and checks the
// order again.
TEST_F(CalendarEntriesTest, BuildsEachSourceInTheBuildOrderAndSortsByTime) {
  std::vector<DayEntry> entries = dayEntries(*model, monday, CalendarFilter{});
  // An assertion that stops the test, because the code below indexes `entries` up to 6. Occurrence
  // ids are in lower case and carry the day, while exam and meetup ids keep their case after the
  // prefix.
  ASSERT_EQ(ids(entries),
            (std::vector<std::string>{"o-c-alg|2025-03-10", "o-c-phy|2025-03-10", "o-c-che|2025-03-10",
                                      "o-c-bio|2025-03-10", "o-event-e-trip|2025-03-10", "x-X1", "m-M1"}));
  struct Expected {
    DayEntry::Kind kind;
    std::string title, detail;
    int startMin, endMin;
    bool off;
    std::optional<std::string> tag, timeText;
    std::string timeLabel;
  };
  // Minutes count from midnight: 09:00 is 540 and 10:30 is 630. The event row takes its end from
  // the result itself, so that field is really checked by the lower bound after the loop.
  // Cancelled and skipped classes stay in the list with `off` set.
  const Expected expected[] = {
      {DayEntry::Kind::lesson, "Algebra", "A1 · Lecture", 540, 630, false, std::nullopt, std::nullopt, "09:00–10:30"},
      {DayEntry::Kind::lesson, "Physics", "Lab", 690, 750, false, "Changed", std::nullopt, "11:30–12:30"},
      {DayEntry::Kind::lesson, "Chemistry", "B2", 840, 900, true, "Cancelled", std::nullopt, "14:00–15:00"},
      {DayEntry::Kind::lesson, "Biology", "", 960, 1020, true, "Skipped", std::nullopt, "16:00–17:00"},
      // An event's detail is its room alone; its first day points at its end.
      {DayEntry::Kind::event, "Field trip", "Harbour", 1080, entries[4].endMin, false, "Until Wed 10:00", "18:00 →",
       "18:00 →"},
      {DayEntry::Kind::exam, "Algebra I", "Exam · Aula", 780, 840, false, std::nullopt, std::nullopt, "13:00–14:00"},
      {DayEntry::Kind::meetup, "Mensa", "Meetup", 1410, 1440, false, std::nullopt, std::nullopt, "23:30–24:00"},
  };
  for (std::size_t index = 0; index < std::size(expected); ++index) {
    const DayEntry& entry = entries[index];
    EXPECT_EQ(entry.kind, expected[index].kind) << entry.id;
    EXPECT_EQ(entry.title, expected[index].title) << entry.id;
    EXPECT_EQ(entry.detail, expected[index].detail) << entry.id;
    EXPECT_EQ(entry.startMin, expected[index].startMin) << entry.id;
    EXPECT_EQ(entry.endMin, expected[index].endMin) << entry.id;
    EXPECT_EQ(entry.off, expected[index].off) << entry.id;
    EXPECT_EQ(entry.tag, expected[index].tag) << entry.id;
    EXPECT_EQ(entry.timeText, expected[index].timeText) << entry.id;
    EXPECT_EQ(entry.timeLabel(), expected[index].timeLabel) << entry.id;
  }
  // The first piece of the event has no end of its own on Monday, so only a minimum length of 15
  // minutes is required of it: 1095 or later.
  EXPECT_GE(entries[4].endMin, 1080 + 15);
  EXPECT_EQ(entries[0].color, DynamicColor(model->schedule.classes()[0].displayColor()));
  EXPECT_EQ(entries[5].color, model->examColor("Algebra")) << "the exam takes its class's colour";
  EXPECT_EQ(entries[6].color, Theme::shared().accentColor());
  EXPECT_TRUE(std::holds_alternative<Exam>(entries[5].source));
  // The source holds the occurrence with its override applied, so a view that opens it sees the
  // changed start and not the class's 11:00.
  EXPECT_EQ(std::get<Occurrence>(entries[1].source).item.start, "11:30");

  sortDayEntries(entries);
  // Only the exam moves: its 780 falls between Physics at 690 and Chemistry at 840. The other
  // entries were already built in time order.
  EXPECT_EQ(ids(entries),
            (std::vector<std::string>{"o-c-alg|2025-03-10", "o-c-phy|2025-03-10", "x-X1", "o-c-che|2025-03-10",
                                      "o-c-bio|2025-03-10", "o-event-e-trip|2025-03-10", "m-M1"}));
}

// Follows the event through its later pieces and checks that a day off stands in for the classes
// it takes, in the list and in the count alike.
TEST_F(CalendarEntriesTest, TheMiddleAndLastDayOfAnEventAndADayOffStandForTheirDays) {
  const std::vector<DayEntry> tuesdayEntries = dayEntries(*model, tuesday, CalendarFilter{});
  ASSERT_EQ(ids(tuesdayEntries), (std::vector<std::string>{"o-event-e-trip|2025-03-11"}));
  EXPECT_EQ(tuesdayEntries[0].startMin, -1) << "a middle day has no time";
  EXPECT_EQ(tuesdayEntries[0].endMin, -1);
  // With no `timeText` and a negative start, the label falls through to "All day".
  EXPECT_EQ(tuesdayEntries[0].timeLabel(), "All day");

  // Wednesday: the day off replaces its class, the event's last piece ends at 10:00.
  const std::vector<DayEntry> wednesdayEntries = dayEntries(*model, wednesday, CalendarFilter{});
  // The Statistics class is gone and one entry, named after the date rather than the range, takes
  // its place ahead of the event.
  ASSERT_EQ(ids(wednesdayEntries), (std::vector<std::string>{"off-2025-03-12", "o-event-e-trip|2025-03-12"}));
  const DayEntry& off = wednesdayEntries[0];
  EXPECT_EQ(off.kind, DayEntry::Kind::dayOff);
  EXPECT_EQ(off.title, "Dies academicus");
  EXPECT_EQ(off.tag, "No class");
  EXPECT_TRUE(off.off);
  EXPECT_EQ(off.startMin, -1);
  EXPECT_EQ(off.endMin, -1);
  EXPECT_EQ(off.color, Theme::mutedColor());
  // The text wins over the minutes in the label, so the last piece shows where it ends instead of
  // a range from midnight.
  EXPECT_EQ(wednesdayEntries[1].timeText, "→ 10:00");
  EXPECT_EQ(wednesdayEntries[1].timeLabel(), "→ 10:00");

  // However many classes the day off takes, the count has one entry for them, as the list has.
  std::vector<ClassItem> classes = model->schedule.classes();
  // A second class on the day off. Counting one entry per class would now give 3 with the event;
  // the right answer stays 2.
  classes.push_back(lesson("C-WED2", "Ethics", 2, "11:00", "12:00", "", ""));
  model->schedule.setClasses(classes);
  ASSERT_EQ(dayEntries(*model, wednesday, CalendarFilter{}).size(), 2u);
  EXPECT_EQ(dayEntryCount(*model, wednesday, CalendarFilter{}, model->schedule.overrides.snapshot()), 2u);

  // The same range with its label left out: the title falls back to the text the tag uses.
  model->schedule.overrides.setRanges({DayOffRange{.id = "R1", .start = "2025-03-12", .end = "2025-03-12"}});
  EXPECT_EQ(dayEntries(*model, wednesday, CalendarFilter{})[0].title, "No class") << "a range without a label";
}

// Turns one switch at a time away from its default and compares the ids and the counts of Monday
// and Wednesday with the expected lists.
TEST_F(CalendarEntriesTest, EachSwitchOfTheFilterRemovesItsSourcesOnly) {
  struct Case {
    const char* name;
    // A pointer to member lets one loop set a different switch for each row.
    bool CalendarFilter::* field;
    bool value;
    std::vector<std::string> monday, wednesday;
  };
  const std::vector<std::string> allMonday = {"o-c-alg|2025-03-10",
                                              "o-c-phy|2025-03-10",
                                              "o-c-che|2025-03-10",
                                              "o-c-bio|2025-03-10",
                                              "o-event-e-trip|2025-03-10",
                                              "x-X1",
                                              "m-M1"};
  const std::vector<std::string> allWednesday = {"off-2025-03-12", "o-event-e-trip|2025-03-12"};
  // The day-off entry goes with the classes switch and with `hideNotGoing`, but stays under
  // `hideCancelled` although its `off` flag is set. `hideCancelled` drops the cancelled Chemistry
  // and keeps the skipped Biology; `hideNotGoing` does the reverse. The fixture has no device
  // events, so that row expects full lists.
  const Case cases[] = {
      {"classes off",
       &CalendarFilter::classes,
       false,
       {"o-event-e-trip|2025-03-10", "x-X1", "m-M1"},
       {"o-event-e-trip|2025-03-12"}},
      {"events off",
       &CalendarFilter::events,
       false,
       {"o-c-alg|2025-03-10", "o-c-phy|2025-03-10", "o-c-che|2025-03-10", "o-c-bio|2025-03-10", "x-X1", "m-M1"},
       {"off-2025-03-12"}},
      {"exams off",
       &CalendarFilter::exams,
       false,
       {"o-c-alg|2025-03-10", "o-c-phy|2025-03-10", "o-c-che|2025-03-10", "o-c-bio|2025-03-10",
        "o-event-e-trip|2025-03-10", "m-M1"},
       allWednesday},
      {"meetups off",
       &CalendarFilter::meetups,
       false,
       {"o-c-alg|2025-03-10", "o-c-phy|2025-03-10", "o-c-che|2025-03-10", "o-c-bio|2025-03-10",
        "o-event-e-trip|2025-03-10", "x-X1"},
       allWednesday},
      {"device calendar off", &CalendarFilter::apple, false, allMonday, allWednesday},
      {"cancelled hidden",
       &CalendarFilter::hideCancelled,
       true,
       {"o-c-alg|2025-03-10", "o-c-phy|2025-03-10", "o-c-bio|2025-03-10", "o-event-e-trip|2025-03-10", "x-X1", "m-M1"},
       allWednesday},
      {"not going hidden",
       &CalendarFilter::hideNotGoing,
       true,
       {"o-c-alg|2025-03-10", "o-c-phy|2025-03-10", "o-c-che|2025-03-10", "o-event-e-trip|2025-03-10", "x-X1", "m-M1"},
       {"o-event-e-trip|2025-03-12"}},
  };
  for (const Case& check : cases) {
    // A fresh filter for each row, so that no switch carries over from the one before.
    CalendarFilter filter;
    filter.*check.field = check.value;
    EXPECT_EQ(ids(dayEntries(*model, monday, filter)), check.monday) << check.name;
    EXPECT_EQ(ids(dayEntries(*model, wednesday, filter)), check.wednesday) << check.name;
    // The year view's count of the same days.
    const PlanSnapshot plan = model->schedule.overrides.snapshot();
    // The count takes its own path without making entries, so it is held to the same expected
    // lists; a rule changed in one path alone fails here.
    EXPECT_EQ(dayEntryCount(*model, monday, filter, plan), check.monday.size()) << check.name;
    EXPECT_EQ(dayEntryCount(*model, wednesday, filter, plan), check.wednesday.size()) << check.name;
  }
}

// Calls `buildDayEntries` directly with hand-made sources, which needs no device calendar behind
// the model.
TEST_F(CalendarEntriesTest, DeviceCalendarEventsComeLastAndOnlyWhenShown) {
  // The three events cover a length under the minimum, an all-day event and one that ends on a
  // later day.
  DaySources sources{.exams = model->exams.examsOn(monday),
                     .external = {
                         external("ev1|1|2025-03-10", "Dentist", 600, at(monday, 10, 0), at(monday, 10, 5)),
                         external("ev2|1|2025-03-10", "Conference", -1, at(monday, 0, 0), at(wednesday, 0, 0)),
                         external("ev3|1|2025-03-10", "Night shift", 1380, at(monday, 23, 0), at(tuesday, 6, 0)),
                     }};
  // The exam gets the same times as the Dentist event, which sets up the tie sorted further down.
  // Its type replaces the word "Exam" in the detail, and the empty room adds nothing.
  sources.exams[0].start = "10:00";
  sources.exams[0].end = "10:05";
  sources.exams[0].type = "Oral";
  sources.exams[0].room = "";
  const auto accent = [](const std::optional<std::string>&) { return DynamicColor(Color::hex(0x112233)); };
  std::vector<DayEntry> entries = buildDayEntries(monday, sources, CalendarFilter{}, accent);
  ASSERT_EQ(ids(entries),
            (std::vector<std::string>{"x-X1", "a-ev1|1|2025-03-10", "a-ev2|1|2025-03-10", "a-ev3|1|2025-03-10"}));
  EXPECT_EQ(entries[0].detail, "Oral");
  // 10:00 to 10:05 would end at 605; the minimum length moves the end to 600 + 15 = 615. The
  // device event below is stretched the same way.
  EXPECT_EQ(entries[0].endMin, 615) << "at least 15 minutes";
  EXPECT_EQ(entries[1].kind, DayEntry::Kind::apple);
  EXPECT_EQ(entries[1].detail, "Personal · Café");
  EXPECT_EQ(entries[1].endMin, 615);
  EXPECT_EQ(entries[1].color, DynamicColor(Color::hex(0x3366CC)));
  // The event has real start and end dates, but its negative `sortMinute` decides, and both
  // minutes become -1.
  EXPECT_EQ(entries[2].startMin, -1);
  EXPECT_EQ(entries[2].endMin, -1);
  EXPECT_EQ(entries[3].endMin, 1440) << "ends on a later day";

  // Equal in start, end and title: the build order stays (the exam before the device event).
  entries[1].title = entries[0].title;
  // The all-day event comes first with -1, the two entries at 600 to 615 tie on all three keys,
  // and the night shift follows at 1380.
  sortDayEntries(entries);
  EXPECT_EQ(ids(entries),
            (std::vector<std::string>{"a-ev2|1|2025-03-10", "x-X1", "a-ev1|1|2025-03-10", "a-ev3|1|2025-03-10"}));

  CalendarFilter hidden;
  hidden.apple = false;
  EXPECT_EQ(ids(buildDayEntries(monday, sources, hidden, accent)), (std::vector<std::string>{"x-X1"}));
}

// The lambda sets just the id and the sort keys; the other fields keep their defaults, as they
// play no part in the order.
TEST_F(CalendarEntriesTest, SortsByStartThenEndThenPlainTitleAndKeepsTies) {
  const auto entry = [](std::string id, int start, int end, std::string title) {
    return DayEntry{.id = std::move(id), .title = std::move(title), .startMin = start, .endMin = end};
  };
  std::vector<DayEntry> entries = {entry("1", 600, 660, "Physics"), entry("2", 600, 660, "Algebra"),
                                   entry("3", 600, 630, "Zoology"), entry("4", -1, -1, "Holiday"),
                                   entry("5", 600, 660, "algebra"), entry("6", 600, 660, "Algebra")};
  // Entry 4 leads with -1, and 3 beats the rest by its earlier end, 630, despite its title. Among
  // those ending at 660, the equal titles 2 and 6 keep their input order, then come "Physics" and,
  // last, the small "algebra".
  sortDayEntries(entries);
  EXPECT_EQ(ids(entries), (std::vector<std::string>{"4", "3", "2", "6", "1", "5"})) << "capitals before small letters";
}

// Loading is all or nothing: a stored value that fails in one field must not change the others.
TEST_F(CalendarEntriesTest, TheFilterLoadsOnlyWhenAllSevenBooleansAreStored) {
  EXPECT_EQ(CalendarFilter::load(), CalendarFilter{});
  // The first two rows store `classes` as false and still expect the default, which would expose a
  // partial load: one lacks a key, the other has the number 1 where a Boolean belongs. The third
  // shows that extra keys and key order do not matter. The last two are invalid JSON and JSON that
  // is not an object.
  const struct {
    const char* stored;
    CalendarFilter expected;
  } cases[] = {
      {R"({"classes":false,"events":true,"exams":true,"meetups":true,"apple":true,"hideCancelled":true})", {}},
      {R"({"classes":false,"events":true,"exams":true,"meetups":true,"apple":true,"hideCancelled":true,"hideNotGoing":1})",
       {}},
      {R"({"extra":3,"hideNotGoing":true,"classes":false,"events":true,"exams":false,"meetups":true,"apple":true,"hideCancelled":true})",
       {.classes = false, .exams = false, .hideCancelled = true, .hideNotGoing = true}},
      {"not json", {}},
      {"[true]", {}},
  };
  for (const auto& check : cases) {
    // Written as raw data, past `save`, which could not produce these malformed values.
    Defaults::standard().setData("calendarFilter", check.stored);
    EXPECT_EQ(CalendarFilter::load(), check.expected) << check.stored;
  }

  const CalendarFilter chosen{.meetups = false, .hideNotGoing = true};
  CalendarFilter::save(chosen);
  EXPECT_EQ(CalendarFilter::load(), chosen);
  CalendarFilter::save(CalendarFilter{});
  // Saving the defaults must still write all seven keys, since `load` rejects a value with one
  // missing. Comparing parsed JSON keeps key order and spacing out of the test.
  EXPECT_EQ(
      nlohmann::json::parse(*Defaults::standard().data("calendarFilter")),
      nlohmann::json::parse(
          R"({"classes":true,"events":true,"exams":true,"meetups":true,"apple":true,"hideCancelled":false,"hideNotGoing":false})"));
}

TEST_F(CalendarEntriesTest, ViewKindsReadOnlyTheirExactRawValues) {
  EXPECT_EQ(calendarViewKindFromRawValue("full"), CalendarViewKind::full);
  EXPECT_EQ(calendarViewKindFromRawValue("year"), CalendarViewKind::year);
  EXPECT_EQ(calendarViewKindFromRawValue("Month"), std::nullopt);
  // The round trip covers each listed kind, so a kind whose text does not read back fails here.
  for (CalendarViewKind kind : allCalendarViewKinds) EXPECT_EQ(calendarViewKindFromRawValue(rawValue(kind)), kind);
  EXPECT_EQ(rawValue(allCalendarViewKinds[0]), "month");
  EXPECT_EQ(rawValue(allCalendarViewKinds[5]), "year");
}

}  // namespace
}  // namespace quorvel
