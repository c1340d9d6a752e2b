#pragma once
// Keeps the pending local notifications in line with the planned reminders: a request
// that still matches its reminder stays untouched, a stale or changed one is removed,
// a missing one is added. Only identifiers beginning "quorvel.reminder." or
// "quorvel.meetup." are the scheduler's; it never touches any other request. Also the
// comeback reminder's refresh, the permission read and the badge setters the app shares.
//
//   co_await scheduleReminders(planClassReminders(classes, plan, settings, now, calendar));

#include <vector>

#include "model/planned_reminder.h"
#include "platform/notifications/notification_request.h"
#include "platform/runtime/awaitable.h"

namespace quorvel {

// "Allowed" is authorized, provisional or ephemeral.
bool notificationsAllowed(AuthorizationStatus status);

// The request of a reminder: time-sensitive, default sound, the thread and user info of
// its kind, and a calendar trigger on the minute of `fire` in the current calendar.
NotificationRequest reminderRequest(const PlannedReminder& reminder);

// A calendar trigger whose next date is `fire`'s minute, the same title and body, and
// time-sensitive; the thread, sound and user info are not compared.
bool reminderMatchesRequest(const NotificationRequest& request, const PlannedReminder& reminder);

// Never fails: a failed addition is left for the next planning. With notifications not
// allowed it only removes the scheduler's requests. Cancellation is noticed before each
// addition (the run then ends with it, keeping what it already did).
Awaitable<void> scheduleReminders(std::vector<PlannedReminder> reminders);

// Removes the pending "quorvel.comeback" request, then adds it again for now, but only
// while notifications are allowed and no widget is placed (a board that cannot be read
// counts as empty). Never fails: a failed addition waits for the next activation.
Awaitable<void> refreshComebackNudge();

Awaitable<AuthorizationStatus> notificationAuthorizationStatus();
// Badge 0; a failure is ignored.
Awaitable<void> clearAppBadge();
// Badge `count`, 0 for a negative count; a failure is ignored.
Awaitable<void> setAppBadge(int count);

}  // namespace quorvel
