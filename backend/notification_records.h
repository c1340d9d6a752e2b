#pragma once
// The notification feed as the backend keeps it: rows of `notifications` with their
// payload, and the body that sets their read flag.

#include <optional>
#include <string>

#include "model/json_fields.h"

namespace quorvel {

// What a feed row is about; every member is optional and all but `accepted` are texts.
struct NotificationPayload {
  std::optional<std::string> kind;
  std::optional<std::string> friendshipID;
  std::optional<std::string> fromID;
  std::optional<std::string> fromName;
  std::optional<std::string> place;
  std::optional<std::string> day;
  std::optional<std::string> time;
  std::optional<std::string> meetupID;
  std::optional<std::string> startsAt;
  std::optional<bool> accepted;
  std::optional<std::string> subject;
  std::optional<std::string> date;
  std::optional<std::string> change;
  std::optional<std::string> start;
  std::optional<std::string> end;
  std::optional<std::string> room;
  std::optional<std::string> newStart;
  std::optional<std::string> newEnd;
  std::optional<std::string> newRoom;

  friend bool operator==(const NotificationPayload&, const NotificationPayload&) = default;
};

NotificationPayload decodeNotificationPayload(const json::Json& payload);

struct NotificationRow {
  std::string id;
  NotificationPayload payload;
  bool read = false;
  std::string createdAt;

  friend bool operator==(const NotificationRow&, const NotificationRow&) = default;
};

NotificationRow decodeNotificationRow(const json::Json& row);

struct ReadUpdate {
  bool read = false;
};

json::Json encode(const ReadUpdate& update);

}  // namespace quorvel
