/*
 * Keeps one process-wide delegate and answers each registration from a job posted to the main
 * queue.
 */
#include "platform/push/remote_notifications.h"

#include "platform/push/device_token.h"
#include "platform/runtime/main_queue.h"

namespace quorvel {

namespace {

std::function<void(const std::string&)>& delegate() {
  static std::function<void(const std::string&)> installed;
  return installed;
}

}  // namespace

void setRemoteNotificationsDelegate(std::function<void(const std::string& token)> didRegister) {
  delegate() = std::move(didRegister);
}

void registerForRemoteNotifications() {
  MainQueue::shared().post([] {
    // Looked up when the job runs, so a delegate replaced or cleared after the request counts.
    if (delegate()) delegate()(deviceToken());
  });
}

}  // namespace quorvel
