#pragma once
// Test support for the app model: a fresh home (app-group container), a private
// keychain, a manual clock and a theme of the test's own, and a model built on them
// against a given backend address (by default one where nothing listens, so a test
// without a backend never reaches one).
//
//   class NavigationTest : public AppModelTest {};
//   TEST_F(NavigationTest, ...) { model->presentSheet(...); clock->advance(0.5); }

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/model/app_model.h"
#include "app/model/testing/scripted_service.h"
#include "backend/testing/backend_test_environment.h"
#include "model/friend_directory.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/runtime/clock.h"
#include "ui/theme/theme.h"

namespace quorvel {

// The user a signed-in test model belongs to, as the backend session gives it.
inline constexpr std::string_view signedInUserID = "5F0C6F1E-2B1A-4C3D-9E8F-0A1B2C3D4E5F";

// Monday 2025-03-10 12:00 in Berlin (11:00 UTC).
inline constexpr Date appModelTestNow = Date::fromUnixSeconds(1741604400);

class AppModelTest : public BackendTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // The settings of a model on this test's home, keychain, clock and theme, talking to `projectURL`.
  AppModelSettings settingsFor(const std::string& projectURL = "http://127.0.0.1:9",
                               const std::string& publishableKey = "test-key");
  std::shared_ptr<AppModel> makeModel(const std::string& projectURL = "http://127.0.0.1:9",
                                      const std::string& publishableKey = "test-key");
  // A model on `settings` that this test waits for at its end: work still in flight holds
  // a model past its test, and it must not wake in the next one on this test's clock,
  // home and theme.
  std::shared_ptr<AppModel> createModel(AppModelSettings settings);
  // A model signed in as `signedInUserID` (a stored session far from expiry and the
  // session flag set) that talks to `service` and fills `directory`.
  std::shared_ptr<AppModel> signedInModel(const ScriptedService& service);
  // Moves the test clock on by `step`, but never faster than ten times real time: a
  // request in flight to a loopback service times out on this clock, and a loaded
  // machine must not let the test's own steps run out its time.
  void advanceClockAlongRealTime(double step);
  // Runs the main queue, the clock moving along real time by `step`, until `done` holds;
  // past `limit` of real time the test fails with what `describe` tells.
  void runAlongRealTimeUntil(const std::function<bool()>& done, double step, std::chrono::seconds limit,
                             const std::function<std::string()>& describe);

  TemporaryContainer container;
  ScopedManualClock clock{appModelTestNow};
  std::unique_ptr<Theme> theme;
  FriendDirectory directory;
  std::shared_ptr<AppModel> model;

private:
  std::vector<std::weak_ptr<AppModel>> createdModels;
  std::chrono::steady_clock::time_point lastClockStep = std::chrono::steady_clock::now();
};

}  // namespace quorvel
