/*
 * Runs the function in a tracking scope, then counts notifications from what it read.
 */
#include "platform/observation/testing/notification_counter.h"

namespace quorvel {

NotificationCounter::NotificationCounter(const std::function<void()>& read) {
  TrackingScope scope;
  read();
  scope.end();
  subscriptions = scope.watch([this] { ++count; });
}

}  // namespace quorvel
