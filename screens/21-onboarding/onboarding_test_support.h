#pragma once
// What the onboarding tests share: a view under test with the app model in its
// environment on a desktop window, and a wait for work on the loopback network.

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "app/model/app_model_key.h"
#include "platform/runtime/main_queue.h"
#include "platform/ui/testing/view_tester.h"

namespace quorvel::testing {

inline std::unique_ptr<ViewTester> showWith(AppModel& model, std::function<View()> body, Size window = {1280, 900}) {
  Environment environment = Environment::forDevice(window, Pointer::present);
  environment.set<AppModelKey>(&model);
  return std::make_unique<ViewTester>([body = std::move(body)](ViewContext&) { return body(); },
                                      std::move(environment));
}

// Runs the main queue and renders until `condition` holds, for at most a minute.
inline bool settleUntil(ViewTester& tester, const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (true) {
    tester.settle();
    if (condition()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (MainQueue::shared().runReady() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Re-renders after a test changed what the view reads without observation.
inline void rerender(ViewTester& tester) {
  tester.viewSession().render();
  tester.settle();
}

}  // namespace quorvel::testing
