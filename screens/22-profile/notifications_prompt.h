#pragma once
// The notification permission prompt: why the app wants to notify, then "Continue",
// which asks for the permission (or, when it was denied, opens the app's notification
// settings page) and records the answer in the profile's reminders switch and the
// onboarding state's live updates, and "Not now", which only closes it. A bottom sheet
// in the compact layout (`NotificationsPromptSheet`), a card over the dimmed window in
// the wide one (`MacNotificationsCard`), both for `AppSheet::notificationsPrompt`; the
// app model comes from the environment.
//
//   Task::start(requestNotificationPermission(model.weak_from_this()));

#include <memory>

#include "app/model/app_model.h"
#include "platform/runtime/awaitable.h"
#include "platform/ui/view/views.h"

namespace quorvel {

View NotificationsPromptSheet();
View MacNotificationsCard();

// Never fails; it still records the answer and closes the prompt when the prompt went
// away meanwhile.
Awaitable<void> requestNotificationPermission(std::weak_ptr<AppModel> weakModel);
// Closes whichever sheet is on screen.
void closeNotificationsPrompt(AppModel& model);
View notificationsContinueLabel(double minHeight);

}  // namespace quorvel
