/*
 * Moves the planner's tables between the app's model and the backend: single writes and deletes,
 * the replacement of the whole timetable, and the downloads. Writes filter out items the tables
 * cannot take before a payload is built, and reads decode rows and then convert them to model
 * values. Some operations throw without a signed-in user, while the writes of overrides, events
 * and day-off ranges return quietly. The plan download runs its four requests together, yet
 * reports a failure as if they had been awaited one after another.
 */
#include <memory>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/deferred.hpp>
#include <boost/asio/experimental/parallel_group.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "backend/auth_service.h"
#include "backend/backend_client.h"
#include "backend/row_fields.h"
#include "backend/schedule_rows.h"
#include "model/calendar_event.h"
#include "model/class_item.h"
#include "model/class_override.h"
#include "model/clock_time.h"
#include "model/day_off_range.h"
#include "model/term.h"
#include "platform/foundation/uuid.h"

namespace quorvel {

namespace asio = boost::asio;

namespace {

// Counts the days after the first one: an event with 30 extra days is sent, one with 31 is not.
constexpr int longestEventSpan = 30;

// The result can be empty though `classes` is not, because `uploadableClasses` leaves some out;
// callers must test the payloads, not their input.
json::Json classPayloads(const std::vector<ClassItem>& classes, const std::string& user) {
  json::Json payloads = json::Json::array();
  for (const ClassItem& item : uploadableClasses(classes)) payloads.push_back(classPayload(item, user));
  return payloads;
}

bool isSendableEvent(const CalendarEvent& event) {
  if (!isUUID(event.id)) return false;
  // Over several days the end may be earlier on the clock than the start, as from 18:00 on one day
  // to 10:00 two days later, so only the length is checked.
  if (event.date < event.lastDay()) return event.extraDays() <= longestEventSpan;
  // On a single day the end must be strictly later; 10:00 to 10:00 is not sent.
  return minutesSinceMidnight(event.start) < minutesSinceMidnight(event.end);
}

template <class Row, class Value, class Decode, class Convert>
std::vector<Value> converted(const json::Json& reply, std::string_view what, Decode decode, Convert convert) {
  // The whole reply is decoded before the first row is converted, so a row that does not decode
  // throws before `convert` has run at all.
  std::vector<Value> values;
  for (const Row& row : json::decodeRows<Row>(reply, what, decode)) values.push_back(convert(row));
  return values;
}

// One table of the plan: its rows become their part of the download.
struct PlanTable {
  // The entries hold lambdas without captures, which convert to plain function pointers; that is
  // what lets the table be constexpr.
  const char* name;
  void (*apply)(const json::Json& rows, CalendarDownload& download);
};

// Awaited in this order: the term first.
constexpr PlanTable planTables[] = {
    {"schedule_terms",
     [](const json::Json& rows, CalendarDownload& download) {
       // The first row is the one used; without rows `download.term` keeps its default of no
       // dates.
       const std::vector<TermRow> terms = json::decodeRows<TermRow>(rows, "the terms", decodeTermRow);
       if (!terms.empty()) download.term = Term{terms.front().startDate, terms.front().endDate};
     }},
    {"class_overrides",
     [](const json::Json& rows, CalendarDownload& download) {
       // Each entry assigns its own member of the download, so the requests can share one object
       // whatever order they finish in.
       download.overrides =
           converted<OverrideRow, ClassOverride>(rows, "the overrides", decodeOverrideRow, overrideFromRow);
     }},
    {"calendar_events",
     [](const json::Json& rows, CalendarDownload& download) {
       download.events = converted<EventRow, CalendarEvent>(rows, "the events", decodeEventRow, eventFromRow);
     }},
    {"day_off_ranges",
     [](const json::Json& rows, CalendarDownload& download) {
       download.ranges = converted<RangeRow, DayOffRange>(rows, "the day-off ranges", decodeRangeRow, rangeFromRow);
     }},
};

// How one request of the plan download ended: a row that does not decode fails it too.
struct PlanRequest {
  // Position in `planTables`, carried along because the requests may finish in a different order.
  std::size_t index = 0;
  std::exception_ptr failure;
};

// Ends normally even on failure: the exception travels in the outcome, where `FirstFailureInOrder`
// can weigh it against the others. `backend` and `download` are held by reference and must outlive
// the request.
Awaitable<PlanRequest> readPlanTable(BackendClient& backend, std::size_t index, CalendarDownload& download) {
  PlanRequest outcome{index, nullptr};
  try {
    const json::Json rows = co_await backend.from(planTables[index].name).select("*").fetch();
    planTables[index].apply(rows, download);
  } catch (...) {
    outcome.failure = std::current_exception();
  }
  co_return outcome;
}

// The requests are awaited in their order: once the earliest one that has not succeeded
// has failed, the later ones are cancelled, and that failure is the one thrown.
class FirstFailureInOrder {
public:
  // The record is shared, so copies of this condition made by the library keep adding to the same
  // outcomes.
  explicit FirstFailureInOrder(std::size_t count) : outcomes(std::make_shared<std::vector<int>>(count, pending)) {}

  asio::cancellation_type operator()(const std::exception_ptr&, const PlanRequest& request) const {
    (*outcomes)[request.index] = request.failure ? failed : succeeded;
    // Stops at the first entry that has not succeeded. If table 1 fails while table 0 is pending,
    // nothing is cancelled yet; once table 0 succeeds, the walk reaches the failure and cancels
    // the rest. If table 0 fails instead, its failure is the one that counts.
    for (const int outcome : *outcomes) {
      if (outcome == pending) return asio::cancellation_type::none;
      if (outcome == failed) return asio::cancellation_type::terminal;
    }
    return asio::cancellation_type::none;
  }

private:
  static constexpr int pending = 0, succeeded = 1, failed = 2;
  std::shared_ptr<std::vector<int>> outcomes;
};

}  // namespace

Awaitable<void> AuthService::upsertClasses(std::vector<ClassItem> classes) {
  // Comes before the filtering, so a signed-out caller gets the error even for a list with nothing
  // to send.
  const std::string user = requireUser();
  const json::Json payloads = classPayloads(classes, user);
  // Nothing uploadable means no request at all, and the stored classes stay as they are.
  if (payloads.empty()) co_return;
  co_await backend.from("classes").upsert(payloads).execute();
}

Awaitable<void> AuthService::deleteClass(std::string classID) {
  // Text that is not a UUID is dropped here without an error, as in the other deletes below.
  if (!isUUID(classID)) co_return;
  co_await backend.from("classes").remove().eq("id", platformUUIDText(classID)).execute();
}

Awaitable<void> AuthService::upsertOverride(ClassOverride change) {
  const std::optional<std::string> user = signedInUser.get();
  if (!user || !isUUID(change.classID)) co_return;
  // The conflict columns make one row per class and date: a second change for the same day
  // replaces the first, even if its own id differs.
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
  // Equal dates pass, because a single day off is a range that starts and ends on the same day.
  if (!user || !isUUID(range.id) || range.end < range.start) co_return;
  co_await backend.from("day_off_ranges").upsert(rangePayload(range, *user)).execute();
}

Awaitable<void> AuthService::deleteRange(std::string rangeID) {
  if (!isUUID(rangeID)) co_return;
  co_await backend.from("day_off_ranges").remove().eq("id", platformUUIDText(rangeID)).execute();
}

Awaitable<void> AuthService::saveTerm(Term term) {
  const std::string user = requireUser();
  // One date is enough to keep a term; with neither, the row is deleted instead of being stored
  // empty.
  if (!term.start && !term.end) {
    co_await backend.from("schedule_terms").remove().eq("user_id", platformUUIDText(user)).execute();
    co_return;
  }
  co_await backend.from("schedule_terms").upsert(termPayload(term, user)).execute();
}

Awaitable<std::vector<ClassItem>> AuthService::fetchClasses() {
  requireUser();
  // Sorted by the server, by day and then by start within the day; rows are converted in the order
  // received.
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
  // The row is decoded, not just counted, so a malformed one throws instead of answering true.
  co_return !json::decodeRows<ClassRow>(reply, "the classes", decodeClassRow).empty();
}

Awaitable<void> AuthService::replaceSchedule(std::vector<ClassItem> classes) {
  const std::string user = requireUser();
  json::Json parameters = json::Json::object();
  // Sent even when empty, unlike in `upsertClasses`: an empty list is how the timetable is
  // cleared.
  parameters["items"] = classPayloads(classes, user);
  co_await backend.rpc("replace_schedule", std::move(parameters));
}

Awaitable<CalendarDownload> AuthService::fetchPlan() {
  requireUser();
  // All four under way together.
  CalendarDownload download;
  const auto executor = co_await asio::this_coro::executor;
  using Request = decltype(asio::co_spawn(executor, readPlanTable(backend, 0, download), asio::deferred));
  // A deferred operation does not start when it is made; the requests begin together when the
  // group is awaited.
  std::vector<Request> requests;
  for (std::size_t index = 0; index < std::size(planTables); ++index)
    requests.push_back(asio::co_spawn(executor, readPlanTable(backend, index, download), asio::deferred));
  // `outcomes` follows the order of `requests`, not the order of completion. The group resumes
  // this coroutine once all requests have ended, cancelled ones included, so none can still be
  // writing to `download`.
  const auto [order, spawnErrors, outcomes] =
      co_await asio::experimental::make_parallel_group(std::move(requests))
          .async_wait(FirstFailureInOrder(std::size(planTables)), asio::use_awaitable);
  // In the tables' order; only requests after the first failure were cancelled.
  for (const PlanRequest& outcome : outcomes)
    if (outcome.failure) std::rethrow_exception(outcome.failure);
  co_return download;
}

}  // namespace quorvel
