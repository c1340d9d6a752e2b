// Filling a new event from an event read off a picture: days, times across midnight,
// notes and the review note, case by case.
#include <gtest/gtest.h>

#include "backend/event_scan_fill.h"

namespace quorvel {
namespace {

// These values reappear in the expectations wherever the picture gives nothing: the day
// 2025-03-10, the times 09:00 to 10:00 and the notes "kept". No room is set, so it is expected to
// stay empty.
CalendarEvent baseEvent() {
  CalendarEvent event;
  event.id = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F";
  event.date = "2025-03-10";
  event.title = "New event";
  event.start = "09:00";
  event.end = "10:00";
  event.notes = "kept";
  return event;
}

// A row with nothing but a title, which leaves both the day and the time to be reported as
// missing.
ScanEventRow titled(std::string title) {
  ScanEventRow row;
  row.title = std::move(title);
  return row;
}

TEST(EventScanFill, DaysAndTimes) {
  // `row` is what was read off the picture, the other fields are what the filled event and its
  // note must hold, and `what` names the case when an expectation fails.
  struct Case {
    const char* what;
    ScanEventRow row;
    std::string date, start, end;
    std::optional<std::string> endDate;
    std::string note;
  };
  // Starts each case from a fresh row titled "Concert" and applies `change` to it, so a case
  // spells out only the fields that matter to it.
  auto with = [](auto change) {
    ScanEventRow row = titled("Concert");
    change(row);
    return row;
  };
  // The expected ends follow from the minutes of the day. A start at "9:5" is minute 545, and an
  // hour later is 605, written "10:05", while the start keeps its spelling. From 23:00 to 01:00 on
  // an unknown day, the next day is counted from the base's day, which gives 2025-03-11. Over
  // several days equal times stay as they are, 08:00 to 08:00, instead of gaining an hour, and
  // without any times the event runs from 00:00 to 23:59.
  const Case cases[] = {
      {"only a title", titled("Talk"), "2025-03-10", "09:00", "10:00", std::nullopt,
       "We could not find the day and the time. Set it before saving."},
      {"a start without an end", with([](auto& r) { r.date = "2025-04-02", r.start = "09:00"; }), "2025-04-02", "09:00",
       "10:00", std::nullopt, "Filled in from your picture. Check it before saving."},
      {"a late start", with([](auto& r) { r.date = "2025-04-02", r.start = "23:30"; }), "2025-04-02", "23:30", "23:59",
       std::nullopt, "Filled in from your picture. Check it before saving."},
      {"past midnight", with([](auto& r) { r.date = "2025-04-02", r.start = "22:00", r.end = "02:00"; }), "2025-04-02",
       "22:00", "02:00", "2025-04-03", "Filled in from your picture. Check it before saving."},
      {"an end date not after the day", with([](auto& r) { r.date = "2025-04-02", r.endDate = "2025-04-02"; }),
       "2025-04-02", "09:00", "10:00", std::nullopt, "We could not find the time. Set it before saving."},
      {"several days without times", with([](auto& r) { r.date = "2025-04-02", r.endDate = "2025-04-04"; }),
       "2025-04-02", "00:00", "23:59", "2025-04-04", "Filled in from your picture. Check it before saving."},
      {"one-digit clock parts", with([](auto& r) { r.date = "2025-04-02", r.start = "9:5"; }), "2025-04-02", "9:5",
       "10:05", std::nullopt, "Filled in from your picture. Check it before saving."},
      {"several days ending at a time",
       with([](auto& r) { r.date = "2025-04-02", r.endDate = "2025-04-04", r.end = "15:00"; }), "2025-04-02", "00:00",
       "15:00", "2025-04-04", "Filled in from your picture. Check it before saving."},
      {"several days starting and ending at one time",
       with([](auto& r) { r.date = "2025-04-02", r.endDate = "2025-04-04", r.start = "08:00", r.end = "08:00"; }),
       "2025-04-02", "08:00", "08:00", "2025-04-04", "Filled in from your picture. Check it before saving."},
      {"past midnight on an unknown day", with([](auto& r) { r.start = "23:00", r.end = "01:00"; }), "2025-03-10",
       "23:00", "01:00", "2025-03-11", "We could not find the day. Set it before saving."},
      {"a day that is no day key", with([](auto& r) { r.date = "next friday", r.start = "18:00", r.end = "20:00"; }),
       "2025-03-10", "18:00", "20:00", std::nullopt, "Filled in from your picture. Check it before saving."},
      {"uncertain with a reason", with([](auto& r) {
         // 18:00 without an end gives 19:00, as for a certain row: doubt changes the note and not
         // the times.
         r.date = "2025-04-02", r.start = "18:00", r.uncertain = true, r.uncertainReason = "the year";
       }),
       "2025-04-02", "18:00", "19:00", std::nullopt, "Check this before saving: the year"},
      {"uncertain without a reason",
       with([](auto& r) { r.date = "2025-04-02", r.start = "18:00", r.uncertain = true; }), "2025-04-02", "18:00",
       "19:00", std::nullopt, "Check the details before saving."},
      {"a missing day outranks uncertainty", with([](auto& r) { r.start = "18:00", r.uncertain = true; }), "2025-03-10",
       "18:00", "19:00", std::nullopt, "We could not find the day. Set it before saving."},
  };
  for (const Case& expected : cases) {
    // Each case gets a new base event, so nothing carries over from the case before.
    const FilledEvent filled = applyScannedEvent(expected.row, baseEvent());
    EXPECT_EQ(filled.event.date, expected.date) << expected.what;
    EXPECT_EQ(filled.event.start, expected.start) << expected.what;
    EXPECT_EQ(filled.event.end, expected.end) << expected.what;
    // Compared as an optional, so an end day that appears where none is expected fails as well.
    EXPECT_EQ(filled.event.endDate, expected.endDate) << expected.what;
    EXPECT_EQ(filled.note, expected.note) << expected.what;
    // The picture has no say in the id, which must come through from the base.
    EXPECT_EQ(filled.event.id, baseEvent().id) << expected.what;
  }
}

TEST(EventScanFill, TitleRoomAndNotes) {
  // A row in which nothing was read: the empty title, room and notes must not overwrite what the
  // base holds.
  ScanEventRow row = titled("");
  const FilledEvent empty = applyScannedEvent(row, baseEvent());
  EXPECT_EQ(empty.event.title, "New event");
  EXPECT_EQ(empty.event.room, "");
  EXPECT_EQ(empty.event.notes, "kept");

  row = titled("Fair");
  row.location = "Aula Magna";
  row.description = "Stands and talks";
  // Description and URL both go into the notes, in this order and with a line break between them.
  row.url = "https://fair.example";
  const FilledEvent both = applyScannedEvent(row, baseEvent());
  EXPECT_EQ(both.event.title, "Fair");
  EXPECT_EQ(both.event.room, "Aula Magna");
  EXPECT_EQ(both.event.notes, "Stands and talks\nhttps://fair.example");

  // 700 plain letters are 700 graphemes, so the limit leaves exactly 500 of them, which here are
  // also 500 bytes.
  row.description = std::string(700, 'x');
  // With the URL gone the description stands alone, and no line break is added to it.
  row.url.clear();
  EXPECT_EQ(applyScannedEvent(row, baseEvent()).event.notes, std::string(500, 'x'));
}

}  // namespace
}  // namespace quorvel
