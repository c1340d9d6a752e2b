#pragma once
// One row of the backend's notification table as the backend client decodes it, the
// input from which the feed builds its items. The payload's members are all optional;
// clock times and timestamps stay the backend's text.

#include <optional>
#include <string>

namespace quorvel {

struct NotificationPayload {
  std::optional<std::string> kind;
  std::optional<std::string> friendship_id;
  std::optional<std::string> from_id;
  std::optional<std::string> from_name;
  std::optional<std::string> place;
  std::optional<std::string> day;
  std::optional<std::string> time;
  std::optional<std::string> meetup_id;
  std::optional<std::string> starts_at;  // ISO 8601
  std::optional<bool> accepted;
  std::optional<std::string> subject;
  std::optional<std::string> date;  // day key
  std::optional<std::string> change;
  std::optional<std::string> start;
  std::optional<std::string> end;
  std::optional<std::string> room;
  std::optional<std::string> new_start;
  std::optional<std::string> new_end;
  std::optional<std::string> new_room;

  friend bool operator==(const NotificationPayload&, const NotificationPayload&) = default;
};

struct NotificationRow {
  std::string id;  // upper-case UUID text
  NotificationPayload payload;
  bool read = false;
  std::string created_at;  // ISO 8601, with or without fractional seconds

  friend bool operator==(const NotificationRow&, const NotificationRow&) = default;
};

}  // namespace quorvel
