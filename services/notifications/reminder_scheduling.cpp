/*
 * Reconciles the notification centre's pending requests with a freshly planned list, and keeps no
 * state of its own between runs. A run takes the requests it owns, drops those that no longer
 * match a reminder, then adds what is lacking. Building and matching belong together: a title,
 * body, minute or interruption level that reminderRequest sets differently from what
 * reminderMatchesRequest expects would make every run replace every request. The comeback request
 * is refreshed apart from this, by removing it and adding it anew.
 */
#include "services/notifications/reminder_scheduling.h"

#include <map>
#include <set>
#include <string>

#include "model/comeback_notification.h"
#include "platform/notifications/user_notification_center.h"
#include "platform/runtime/best_effort.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/task.h"
#include "platform/time/calendar.h"
#include "platform/widgetkit/widget_center.h"

namespace quorvel {

namespace {

// "quorvel.comeback" has neither prefix, so scheduleReminders leaves it to refreshComebackNudge.
bool isOwned(const std::string& identifier) {
  return identifier.starts_with("quorvel.reminder.") || identifier.starts_with("quorvel.meetup.");
}

// Seconds are left out because a CalendarTrigger is built without them: 13:00:00 and 13:00:45 give
// the same trigger.
bool sameMinute(const DateComponents& first, const DateComponents& second) {
  return first.year == second.year && first.month == second.month && first.day == second.day &&
         first.hour == second.hour && first.minute == second.minute;
}

NotificationRequest notificationRequest(const ComebackRequest& comeback) {
  const ComebackTrigger& fire = comeback.trigger;
  return {.identifier = std::string(ComebackRequest::identifier),
          .content = {.title = comeback.title, .body = comeback.body, .sound = true},
          .trigger = CalendarTrigger{fire.year, fire.month, fire.day, fire.hour, fire.minute}};
}

}  // namespace

bool notificationsAllowed(AuthorizationStatus status) {
  return status == AuthorizationStatus::authorized || status == AuthorizationStatus::provisional ||
         status == AuthorizationStatus::ephemeral;
}

NotificationRequest reminderRequest(const PlannedReminder& reminder) {
  // A missing target becomes an empty string, so the user info keeps its key and a meetup's thread
  // is then "meetup-".
  const std::string target = reminder.targetID.value_or("");
  NotificationContent content{.title = reminder.title,
                              .body = reminder.body,
                              .sound = true,
                              .interruptionLevel = InterruptionLevel::timeSensitive};
  switch (reminder.kind) {
    case PlannedReminder::Kind::classStart:
      content.threadIdentifier = "classes";
      content.userInfo = {{"kind", "class_reminder"}};
      break;
    case PlannedReminder::Kind::meetup:
      content.threadIdentifier = "meetup-" + target;
      content.userInfo = {{"kind", "meetup_reminder"}, {"meetup_id", target}};
      break;
    case PlannedReminder::Kind::examDay:
    case PlannedReminder::Kind::examHour:
      content.threadIdentifier = "exams";
      content.userInfo = {{"kind", "exam_reminder"}, {"exam_id", target}};
      break;
  }
  const DateComponents fire = Calendar::current().components(reminder.fire);
  return {.identifier = reminder.id,
          .content = std::move(content),
          .trigger = CalendarTrigger{fire.year, fire.month, fire.day, fire.hour, fire.minute}};
}

bool reminderMatchesRequest(const NotificationRequest& request, const PlannedReminder& reminder) {
  if (!request.trigger) return false;
  // A trigger with no next date cannot match, so the request is replaced even if its text is
  // unchanged.
  const std::optional<Date> next = request.trigger->nextTriggerDate();
  if (!next) return false;
  const Calendar calendar = Calendar::current();
  return sameMinute(calendar.components(*next), calendar.components(reminder.fire)) &&
         request.content.title == reminder.title && request.content.body == reminder.body &&
         request.content.interruptionLevel == InterruptionLevel::timeSensitive;
}

Awaitable<void> scheduleReminders(std::vector<PlannedReminder> reminders) {
  UserNotificationCenter& center = UserNotificationCenter::current();
  // These are copies, taken before the first suspension, so the identifiers stay usable while the
  // centre's own list changes.
  std::vector<NotificationRequest> owned;
  for (const NotificationRequest& request : center.pendingNotificationRequests())
    if (isOwned(request.identifier)) owned.push_back(request);

  if (!notificationsAllowed(co_await notificationAuthorizationStatus())) {
    std::vector<std::string> identifiers;
    for (const NotificationRequest& request : owned) identifiers.push_back(request.identifier);
    center.removePendingNotificationRequests(identifiers);
    co_return;
  }

  // The first reminder of an id is the one that counts.
  std::map<std::string, const PlannedReminder*> byID;
  // The pointers refer to the by-value parameter, which lives in the coroutine's frame.
  // try_emplace leaves an existing entry alone, which is what makes the first reminder win.
  for (const PlannedReminder& reminder : reminders) byID.try_emplace(reminder.id, &reminder);
  std::set<std::string> kept;
  std::vector<std::string> removals;
  for (const NotificationRequest& request : owned) {
    const auto reminder = byID.find(request.identifier);
    if (reminder != byID.end() && reminderMatchesRequest(request, *reminder->second)) kept.insert(request.identifier);
    else removals.push_back(request.identifier);
  }
  // Removal comes before the additions, so a changed reminder whose addition fails is left with no
  // request rather than an outdated one.
  center.removePendingNotificationRequests(removals);

  for (const PlannedReminder& reminder : reminders) {
    // The test is by id: if the first of two reminders with one id matched, both are skipped. If
    // it did not, both are added in turn and the later one replaces the earlier.
    if (kept.contains(reminder.id)) continue;
    co_await checkCancellation();
    try {
      co_await center.add(reminderRequest(reminder));
    } catch (const std::exception&) {
      // Left for the next planning, which finds no request to match.
      if (isCancellation(std::current_exception())) throw;
    }
  }
}

Awaitable<void> refreshComebackNudge() {
  // This comes before the permission and widget checks, so a request from an earlier activation
  // goes even when no new one follows.
  UserNotificationCenter::current().removePendingNotificationRequests({std::string(ComebackRequest::identifier)});
  if (!notificationsAllowed(co_await notificationAuthorizationStatus())) co_return;
  // A placed widget already brings the student back; an unreadable board counts as none.
  const std::optional<std::vector<WidgetInfo>> placed =
      co_await bestEffort(WidgetCenter::shared().getCurrentConfigurations());
  if (placed && !placed->empty()) co_return;
  // The date is worked out from the current time, so each refresh pushes the nudge back: from
  // Monday 10 March 12:00 it falls on 17 March at 08:15.
  co_await bestEffort(
      UserNotificationCenter::current().add(notificationRequest(scheduleComebackNotification(Clock::shared().now()))));
}

Awaitable<AuthorizationStatus> notificationAuthorizationStatus() {
  co_return UserNotificationCenter::current().authorizationStatus();
}

Awaitable<void> clearAppBadge() { co_await setAppBadge(0); }

Awaitable<void> setAppBadge(int count) {
  try {
    UserNotificationCenter::current().setBadgeCount(std::max(0, count));
  } catch (const std::exception&) {
    // The badge keeps its old count until the next call.
  }
  co_return;
}

}  // namespace quorvel
