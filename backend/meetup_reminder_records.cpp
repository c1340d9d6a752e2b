/*
 * Decodes a reminder row strictly, throwing when the meetup id is no UUID or the leads are no list
 * of integers, and encodes a row for writing.
 */
#include "backend/meetup_reminder_records.h"

#include "backend/row_fields.h"

namespace quorvel {

MeetupReminderRow decodeMeetupReminderRow(const json::Json& row) {
  json::requireObject(row, "the meetup reminder row");
  return {json::requireUUID(row, "meetup_id"), json::requireIntegers(row, "leads")};
}

json::Json encode(const MeetupReminderUpsert& row) {
  return {{"user_id", row.userID}, {"meetup_id", row.meetupID}, {"leads", row.leads}};
}

}  // namespace quorvel
