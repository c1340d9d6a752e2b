#pragma once
// The notification feed as the backend keeps it: decoding rows of `notifications`
// (the row record itself is the model's, which the feed builds its items from), and
// the body that sets their read flag.

#include "model/json_value.h"
#include "model/notification_row.h"

namespace quorvel {

// Every payload member is optional; all are texts but `accepted`, a Boolean.
NotificationPayload decodeNotificationPayload(const json::Json& payload);
// The id becomes upper-case UUID text; the payload must be an object, not null.
NotificationRow decodeNotificationRow(const json::Json& row);

struct ReadUpdate {
  bool read = false;
};

json::Json encode(const ReadUpdate& update);

}  // namespace quorvel
