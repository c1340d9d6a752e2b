#pragma once
// Test support: counts the notifications of the observed values that a function reads,
// so tests can tell a real change (one notification) from an equal assignment (none).
//
//   NotificationCounter notifications([&] { store.classes(); });
//   store.setClasses(same);
//   EXPECT_EQ(notifications.count, 0);

#include <functional>
#include <vector>

#include "platform/observation/observed.h"

namespace quorvel {

class NotificationCounter {
public:
  explicit NotificationCounter(const std::function<void()>& read);

  int count = 0;

private:
  std::vector<Subscription> subscriptions;
};

}  // namespace quorvel
