#pragma once
// What the card screens' tests share: the drawn card photographed at an angle, a view
// tester on the real app model with a scripted owner authentication, and a wait for the
// reader's work on the worker pool.

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "app/model/app_model_key.h"
#include "app/model/testing/app_model_fixture.h"
#include "platform/localauth/testing/scripted_authentication.h"
#include "platform/runtime/main_queue.h"
#include "platform/ui/testing/view_tester.h"
#include "screens/19-card/owner_authentication_key.h"
#include "services/card/testing/card_photos.h"

namespace quorvel::testing {

// The card with its name, number and barcode, on the table at an angle (1400 × 1000).
inline ImageRef photographedCard() {
  return photographCard(*drawCard({.code128 = "20231234"}), {{{260, 210}, {1130, 260}, {1090, 820}, {230, 760}}});
}

inline UploadedFile jpegFile(const ImageRef& photo, std::string name = "card.jpg") {
  return {std::move(name), "image/jpeg", *photo->jpegData(0.9)};
}

// Turns the main queue until the condition holds (the reader works on the worker pool);
// whether it did within the time.
inline bool turnUntil(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(60)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (MainQueue::shared().runReady() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

inline std::unique_ptr<ViewTester> showOn(AppModel& model, DeviceOwnerAuthentication& owner, ViewSession::RootBody body,
                                          Size window = {1280, 900}) {
  Environment environment = Environment::forDevice(window, Pointer::present);
  environment.set<AppModelKey>(&model);
  environment.set<OwnerAuthenticationKey>(&owner);
  return std::make_unique<ViewTester>(std::move(body), std::move(environment));
}

}  // namespace quorvel::testing
