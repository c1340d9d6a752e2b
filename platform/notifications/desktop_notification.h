#pragma once
// The desktop's own notification popup, where a desktop session bus answers: a copy
// of a banner the page shows, for a student whose browser tab is in the background.

#include <string>

namespace quorvel {

// Returns at once; the popup is sent from a thread of its own, and nothing is
// reported when there is no session bus or no notification service on it.
void showDesktopNotification(const std::string& title, const std::string& body);

}  // namespace quorvel
