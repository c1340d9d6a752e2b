/*
 * Converts notification rows from JSON into model records and builds the JSON body for the read
 * flag. A row's payload goes through decodeNotificationPayload, so an error there fails the whole
 * row.
 */
#include "backend/notification_records.h"

#include "backend/row_fields.h"

namespace quorvel {

NotificationPayload decodeNotificationPayload(const json::Json& payload) {
  json::requireObject(payload, "the notification payload");
  const auto text = [&](const char* key) { return json::optionalText(payload, key); };
  // Designated initializers must keep the declaration order of NotificationPayload; the names stop
  // its many texts from being swapped unnoticed.
  return {.kind = text("kind"),
          .friendship_id = text("friendship_id"),
          .from_id = text("from_id"),
          .from_name = text("from_name"),
          .place = text("place"),
          .day = text("day"),
          .time = text("time"),
          .meetup_id = text("meetup_id"),
          .starts_at = text("starts_at"),
          .accepted = json::optionalBoolean(payload, "accepted"),
          .subject = text("subject"),
          .date = text("date"),
          .change = text("change"),
          .start = text("start"),
          .end = text("end"),
          .room = text("room"),
          .new_start = text("new_start"),
          .new_end = text("new_end"),
          .new_room = text("new_room")};
}

NotificationRow decodeNotificationRow(const json::Json& row) {
  json::requireObject(row, "the notification row");
  // Braces evaluate left to right, so a bad id is reported before a bad payload.
  return {json::requirePlatformUUID(row, "id"), decodeNotificationPayload(json::requireMember(row, "payload")),
          json::requireBoolean(row, "read"), json::requireText(row, "created_at")};
}

// The double braces turn one key and its value into an object, such as {"read":true}.
json::Json encode(const ReadUpdate& update) { return {{"read", update.read}}; }

}  // namespace quorvel
