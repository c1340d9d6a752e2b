#include <boost/asio/experimental/awaitable_operators.hpp>

#include "backend/auth_service.h"
#include "backend/row_fields.h"
#include "model/clock_time.h"
#include "platform/foundation/uuid.h"

namespace quorvel {

using namespace boost::asio::experimental::awaitable_operators;

namespace {

constexpr int longestEventSpan = 30;

json::Json classPayloads(const std::vector<ClassItem>& classes, const std::string& user) {
  json::Json payloads = json::Json::array();
  for (const ClassItem& item : uploadableClasses(classes)) payloads.push_back(classPayload(item, user));
  return payloads;
}

bool isSendableEvent(const CalendarEvent& event) {
  if (!isUUID(event.id)) return false;
  if (event.date < event.lastDay()) return event.extraDays() <= longestEventSpan;
  return minutesSinceMidnight(event.start) < minutesSinceMidnight(event.end);
}

Awaitable<json::Json> everyRow(BackendClient& backend, std::string table) {
  co_return co_await backend.from(std::move(table)).select("*").fetch();
}

template <class Row, class Value, class Decode, class Convert>
std::vector<Value> converted(const json::Json& reply, std::string_view what, Decode decode, Convert convert) {
  std::vector<Value> values;
  for (const Row& row : json::decodeRows<Row>(reply, what, decode)) values.push_back(convert(row));
  return values;
}

CalendarDownload downloadFrom(const json::Json& termRows, const json::Json& overrideRows, const json::Json& eventRows,
                              const json::Json& rangeRows) {
  CalendarDownload download;
  const std::vector<TermRow> terms = json::decodeRows<TermRow>(termRows, "the terms", decodeTermRow);
  if (!terms.empty()) download.term = Term{terms.front().startDate, terms.front().endDate};
  download.overrides = converted<OverrideRow, ClassOverride>(overrideRows, "the overrides", decodeOverrideRow,
                                                             overrideFromRow);
  download.events = converted<EventRow, CalendarEvent>(eventRows, "the events", decodeEventRow, eventFromRow);
  download.ranges = converted<RangeRow, DayOffRange>(rangeRows, "the day-off ranges", decodeRangeRow, rangeFromRow);
  return download;
}

}  // namespace

Awaitable<void> AuthService::upsertClasses(std::vector<ClassItem> classes) {
  const std::string user = requireUser();
  const json::Json payloads = classPayloads(classes, user);
  if (payloads.empty()) co_return;
  co_await backend.from("classes").upsert(payloads).execute();
}

Awaitable<void> AuthService::deleteClass(std::string classID) {
  if (!isUUID(classID)) co_return;
  co_await backend.from("classes").remove().eq("id", platformUUIDText(classID)).execute();
}

Awaitable<void> AuthService::upsertOverride(ClassOverride change) {
  const std::optional<std::string> user = signedInUser.get();
  if (!user || !isUUID(change.classID)) co_return;
  co_await backend.from("class_overrides").upsert(overridePayload(change, *user), "class_id,date").execute();
}

Awaitable<void> AuthService::deleteOverride(std::string classID, std::string date) {
  if (!isUUID(classID)) co_return;
  co_await backend.from("class_overrides")
      .remove()
      .eq("class_id", platformUUIDText(classID))
      .eq("date", date)
      .execute();
}

Awaitable<void> AuthService::upsertEvent(CalendarEvent event) {
  const std::optional<std::string> user = signedInUser.get();
  if (!user || !isSendableEvent(event)) co_return;
  co_await backend.from("calendar_events").upsert(eventPayload(event, *user)).execute();
}

Awaitable<void> AuthService::deleteEvent(std::string eventID) {
  if (!isUUID(eventID)) co_return;
  co_await backend.from("calendar_events").remove().eq("id", platformUUIDText(eventID)).execute();
}

Awaitable<void> AuthService::upsertRange(DayOffRange range) {
  const std::optional<std::string> user = signedInUser.get();
  if (!user || !isUUID(range.id) || range.end < range.start) co_return;
  co_await backend.from("day_off_ranges").upsert(rangePayload(range, *user)).execute();
}

Awaitable<void> AuthService::deleteRange(std::string rangeID) {
  if (!isUUID(rangeID)) co_return;
  co_await backend.from("day_off_ranges").remove().eq("id", platformUUIDText(rangeID)).execute();
}

Awaitable<void> AuthService::saveTerm(Term term) {
  const std::string user = requireUser();
  if (!term.start && !term.end) {
    co_await backend.from("schedule_terms").remove().eq("user_id", platformUUIDText(user)).execute();
    co_return;
  }
  co_await backend.from("schedule_terms").upsert(termPayload(term, user)).execute();
}

Awaitable<std::vector<ClassItem>> AuthService::fetchClasses() {
  requireUser();
  const json::Json reply = co_await backend.from("classes")
                               .select("*")
                               .order("day", SortOrder::ascending, NullsPlacement::last)
                               .order("start_time", SortOrder::ascending, NullsPlacement::last)
                               .fetch();
  co_return converted<ClassRow, ClassItem>(reply, "the classes", decodeClassRow, classFromRow);
}

Awaitable<bool> AuthService::hasClasses() {
  requireUser();
  const json::Json reply = co_await backend.from("classes").select("*").limit(1).fetch();
  co_return !json::decodeRows<ClassRow>(reply, "the classes", decodeClassRow).empty();
}

Awaitable<void> AuthService::replaceSchedule(std::vector<ClassItem> classes) {
  const std::string user = requireUser();
  json::Json parameters = json::Json::object();
  parameters["items"] = classPayloads(classes, user);
  co_await backend.rpc("replace_schedule", std::move(parameters));
}

Awaitable<CalendarDownload> AuthService::fetchPlan() {
  requireUser();
  // Together: the first failure cancels the other requests and is thrown once they have ended.
  auto all = everyRow(backend, "schedule_terms") && everyRow(backend, "class_overrides") &&
             everyRow(backend, "calendar_events") && everyRow(backend, "day_off_ranges");
  const auto [terms, overrides, events, ranges] = co_await std::move(all);
  co_return downloadFrom(terms, overrides, events, ranges);
}

}  // namespace quorvel
