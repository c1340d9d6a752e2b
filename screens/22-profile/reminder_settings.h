#pragma once
// The rows of the profile's "Notifications" section: the event, meetup and exam reminder
// switches, each with its default leads under it while on, the six push categories
// (kept on the device and sent to the account), and a note on Time Sensitive delivery.
// Every switch asks `mayTurnOnNotifications` before it turns on.
//
//   InsetGroup(ReminderSettings(model))

#include <string_view>

#include "app/model/app_model.h"
#include "platform/ui/view/views.h"

namespace quorvel {

// "Friend requests", "Accepted requests", ... as the switches read.
std::string_view pushCategoryLabel(NotificationPrefs::Push category);

Views ReminderSettings(AppModel& model);

}  // namespace quorvel
