/*
 * Carries the account's smaller requests: the Fast Track link, the cafeteria menu, meetup
 * reminders and the school choice. All but saveMeetupReminder start with requireUser, which throws
 * before anything is sent. Table rows are decoded into records, and the two function calls turn an
 * HTTP refusal into their feature's own error, while other failures reach the caller unchanged.
 */
#include <map>

#include "backend/auth_service.h"
#include "backend/backend_client.h"
#include "backend/fast_track.h"
#include "backend/meetup_reminder_records.h"
#include "backend/menu_row.h"
#include "backend/row_fields.h"
#include "backend/school_records.h"
#include "model/reminder_leads.h"
#include "platform/foundation/uuid.h"

namespace quorvel {

namespace {

// Built outside the coroutines: g++ 12 destroys the temporaries of a co_await expression twice.
json::Json setSchoolParameters(const std::optional<std::string>& slug) { return {{"p_slug", json::textOrNull(slug)}}; }
json::Json reminderBody(const std::string& user, const std::string& meetup, const std::vector<std::int64_t>& leads) {
  return encode(MeetupReminderUpsert{user, meetup, normalizedLeads(leads)});
}
json::Json requestSchoolParameters(const std::string& name) { return {{"p_name", name}}; }

}  // namespace

Awaitable<std::string> AuthService::fastTrackURL() {
  requireUser();
  std::optional<HttpResponse> reply;
  try {
    reply = co_await backend.invoke("cantina-fasttrack", std::nullopt);
  } catch (const FunctionsHttpError& error) {
    throw FastTrackFailure(fastTrackErrorFor(error.body));
  }
  // A successful reply can still lack a usable link, and that is reported as the general failure
  // rather than as an empty address.
  const std::optional<std::string> link = usableFastTrackLink(decodeFastTrackReply(reply->body));
  if (!link) throw FastTrackFailure(FastTrackError::other);
  co_return *link;
}

// The bound is inclusive and there is no upper one: the rows run from the given day through the
// last one the service holds.
Awaitable<std::vector<MenuRow>> AuthService::fetchMenu(std::string fromDayKey) {
  requireUser();
  const json::Json reply = co_await backend.from("cafeteria_menu")
                               .select("date,kind,position,name_pt,name_en")
                               .gte("date", fromDayKey)
                               .order("date", SortOrder::ascending, NullsPlacement::last)
                               .fetch();
  co_return json::decodeRows<MenuRow>(reply, "the menu", decodeMenuRow);
}

Awaitable<std::map<std::string, std::vector<std::int64_t>>> AuthService::fetchMeetupReminders() {
  requireUser();
  const json::Json reply = co_await backend.from("meetup_reminders").select("*").fetch();
  std::map<std::string, std::vector<std::int64_t>> reminders;
  // Keys are lower case, so look-ups must use the lower-case id, although saveMeetupReminder
  // writes the platform's UUID text. If two rows share a meetup, the first one stays.
  for (MeetupReminderRow& row :
       json::decodeRows<MeetupReminderRow>(reply, "the meetup reminders", decodeMeetupReminderRow))
    reminders.try_emplace(lowercased(row.meetupID), std::move(row.leads));
  co_return reminders;
}

// No list deletes the reminder, while an empty list is still a list and is upserted. Signed out,
// or with an id that is not a UUID, the call returns without sending or reporting anything.
Awaitable<void> AuthService::saveMeetupReminder(std::string meetupID, std::optional<std::vector<std::int64_t>> leads) {
  const std::optional<std::string> user = signedInUser.get();
  if (!user || !isUUID(meetupID)) co_return;
  const std::string meetup = platformUUIDText(meetupID);
  if (leads) {
    // The pair identifies a reminder, so saving again for the same meetup replaces the user's row
    // instead of adding another.
    const std::string conflictColumns = "user_id,meetup_id";
    co_await backend.from("meetup_reminders")
        .upsert(reminderBody(*user, meetup, *leads), conflictColumns)
        .returningRows()
        .execute();
    co_return;
  }
  co_await backend.from("meetup_reminders").remove().eq("meetup_id", meetup).returningRows().execute();
}

Awaitable<SchoolSelection> AuthService::setSchool(std::optional<std::string> slug) {
  requireUser();
  co_return decodeSchoolSelection(co_await backend.rpc("set_my_university", setSchoolParameters(slug)));
}

Awaitable<void> AuthService::requestSchool(std::string name) {
  requireUser();
  co_await backend.rpc("request_school", requestSchoolParameters(name));
}

Awaitable<SchoolEmailReply> AuthService::verifySchoolEmail(SchoolEmailBody body) {
  requireUser();
  std::optional<HttpResponse> reply;
  try {
    reply = co_await backend.invoke("verify-school-email", encode(body));
  } catch (const FunctionsHttpError& error) {
    throw SchoolEmailError::fromErrorBody(error.body);
  }
  co_return decodeSchoolEmailReply(reply->body);
}

}  // namespace quorvel
