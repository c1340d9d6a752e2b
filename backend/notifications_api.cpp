/*
 * Fetches notifications, sets their read flag and deletes them for AuthService. Fetching goes
 * through requireUser, while the two writes end quietly when nobody is signed in.
 */
#include "backend/auth_service.h"
#include "backend/backend_client.h"
#include "backend/notification_records.h"
#include "backend/row_fields.h"
#include "platform/foundation/uuid.h"

#include "model/notification_row.h"

namespace quorvel {

namespace {

constexpr int feedRows = 100;

}  // namespace

Awaitable<std::vector<NotificationRow>> AuthService::fetchNotifications() {
  requireUser();
  // Sorted newest first before the limit applies, so with 130 rows the 30 oldest are left out.
  const json::Json reply = co_await backend.from("notifications")
                               .select("*")
                               .order("created_at", SortOrder::descending, NullsPlacement::last)
                               .limit(feedRows)
                               .fetch();
  co_return json::decodeRows<NotificationRow>(reply, "the notifications", decodeNotificationRow);
}

Awaitable<void> AuthService::markNotificationsRead(std::vector<std::string> ids, ReadUpdate update) {
  // An empty id list ends here, before any request is built.
  if (!signedInUser.get() || ids.empty()) co_return;
  co_await backend.from("notifications").update(encode(update)).in("id", ids).execute();
}

Awaitable<void> AuthService::deleteNotification(std::string id) {
  // Text that is no UUID is ignored, so platformUUIDText gets only ids that passed isUUID.
  if (!signedInUser.get() || !isUUID(id)) co_return;
  co_await backend.from("notifications").remove().eq("id", platformUUIDText(id)).execute();
}

}  // namespace quorvel
