#include "backend/notification_records.h"

#include "backend/auth_service.h"
#include "backend/row_fields.h"

namespace quorvel {

NotificationPayload decodeNotificationPayload(const json::Json& payload) {
  json::requireObject(payload, "the notification payload");
  const auto text = [&](const char* key) { return json::optionalText(payload, key); };
  return {.kind = text("kind"),
          .friendshipID = text("friendship_id"),
          .fromID = text("from_id"),
          .fromName = text("from_name"),
          .place = text("place"),
          .day = text("day"),
          .time = text("time"),
          .meetupID = text("meetup_id"),
          .startsAt = text("starts_at"),
          .accepted = json::optionalBoolean(payload, "accepted"),
          .subject = text("subject"),
          .date = text("date"),
          .change = text("change"),
          .start = text("start"),
          .end = text("end"),
          .room = text("room"),
          .newStart = text("new_start"),
          .newEnd = text("new_end"),
          .newRoom = text("new_room")};
}

NotificationRow decodeNotificationRow(const json::Json& row) {
  json::requireObject(row, "the notification row");
  return {platformUUIDText(json::requireUUID(row, "id")),
          decodeNotificationPayload(json::requireMember(row, "payload")), json::requireBoolean(row, "read"),
          json::requireText(row, "created_at")};
}

json::Json encode(const ReadUpdate& update) { return {{"read", update.read}}; }

}  // namespace quorvel
