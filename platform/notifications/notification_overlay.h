#pragma once
// Where the student sees the notification centre in the page: the permission prompt
// while the app asks for it, a banner per presented notification at the top of
// the window (a tap opens it, its menu offers the app's notification settings), and
// the badge count, while it is above 0, as a chip in the top trailing corner and in
// the document title. The app lays it over its whole window.
//
//   ZStack(Alignment::top(), {shell, NotificationOverlay(UserNotificationCenter::current())})

#include "platform/notifications/user_notification_center.h"
#include "platform/ui/view/view.h"

namespace quorvel {

// The centre must outlive the views.
View NotificationOverlay(UserNotificationCenter& center);

}  // namespace quorvel
