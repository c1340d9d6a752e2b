/*
 * Checks the stored form of an event, including defaults and failures, and the day-span helpers.
 */
#include "model/calendar_event.h"

#include <gtest/gtest.h>

#include "platform/foundation/json.h"

namespace quorvel {
namespace {

using Json = nlohmann::ordered_json;

// Holds just the seven required keys; other tests remove or add one key at a time from here.
constexpr const char* minimalEvent =
    R"({"id":"E1","date":"2025-03-10","title":"Career fair","start":"10:00","end":"16:00","room":"Main hall","color":"amber"})";

TEST(CalendarEventJson, FillsNotesAndStatusAndWritesThemBack) {
  const CalendarEvent event = Json::parse(minimalEvent).get<CalendarEvent>();
  EXPECT_EQ(event.notes, "");
  EXPECT_EQ(event.status, "planned");
  EXPECT_EQ(event.customHex, std::nullopt);
  EXPECT_EQ(event.reminderLeads, std::nullopt);
  EXPECT_EQ(event.endDate, std::nullopt);
  // Notes and status appear although the input lacked them, while the unset optionals write no
  // key.
  EXPECT_EQ(Json(event).dump(),
            R"({"id":"E1","date":"2025-03-10","title":"Career fair","start":"10:00","end":"16:00","room":"Main hall",)"
            R"("color":"amber","notes":"","status":"planned"})");
}

TEST(CalendarEventJson, RoundTripsEveryField) {
  // Compared as text, so the keys must stand in the order to_json writes them. The end time is
  // earlier than the start time, which is accepted: they belong to different days.
  const char* stored = R"({"id":"E2","date":"2025-03-10","title":"Trip","start":"18:00","end":"10:00","room":"",)"
                       R"("color":"rose","customHex":"#112233","notes":"Pack","status":"skipped",)"
                       R"("reminderLeads":[1440],"endDate":"2025-03-12"})";
  EXPECT_EQ(Json(Json::parse(stored).get<CalendarEvent>()).dump(), stored);
}

TEST(CalendarEventJson, RequiresTheCoreFields) {
  for (const char* key : {"id", "date", "title", "start", "end", "room", "color"}) {
    Json stored = Json::parse(minimalEvent);
    stored.erase(key);
    EXPECT_THROW(stored.get<CalendarEvent>(), std::exception) << key;
  }
  // Status may be missing, but a value of the wrong type throws instead of falling back to
  // "planned".
  Json wrongStatus = Json::parse(minimalEvent);
  wrongStatus["status"] = true;
  EXPECT_THROW(wrongStatus.get<CalendarEvent>(), std::exception);
}

TEST(CalendarEventJson, OneBadEventMakesTheListUnreadable) {
  Json broken = Json::parse(minimalEvent);
  broken.erase("color");
  // Two objects in braces build a JSON array, and the bad second one fails the whole conversion,
  // so the good first event is not returned either.
  EXPECT_THROW((Json{Json::parse(minimalEvent), broken}).get<std::vector<CalendarEvent>>(), std::exception);
}

TEST(CalendarEvent, LastDayAndExtraDays) {
  CalendarEvent event = Json::parse(minimalEvent).get<CalendarEvent>();
  // An end before the first day is ignored. 10 March to 1 April is 21 days to the 31st plus one,
  // 22, whatever the clock change does to the hours. The last key sorts after `date` and so
  // becomes lastDay, but it does not parse and counts 0 days.
  const struct {
    std::optional<std::string> endDate;
    std::string lastDay;
    int extraDays;
  } cases[] = {
      {std::nullopt, "2025-03-10", 0},       {"2025-03-12", "2025-03-12", 2},  {"2025-03-10", "2025-03-10", 0},
      {"2025-03-09", "2025-03-10", 0},       {"2025-04-01", "2025-04-01", 22},  // across the spring DST change
      {"2025-03-12T00", "2025-03-12T00", 0},                                    // later as text, but no day key
  };
  for (const auto& [endDate, lastDay, extraDays] : cases) {
    event.endDate = endDate;
    EXPECT_EQ(event.lastDay(), lastDay) << endDate.value_or("none");
    EXPECT_EQ(event.extraDays(), extraDays) << endDate.value_or("none");
  }
}

}  // namespace
}  // namespace quorvel
