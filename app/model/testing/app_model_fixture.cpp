/*
 * Gives app model tests a theme, a model and a controlled clock, and checks at the end that the
 * models are gone. Models are built through createModel, which waits for their first tasks and
 * records them for TearDown. Other helpers sign a model in from a stored session or move the test
 * clock along with real time.
 */
#include "app/model/testing/app_model_fixture.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "backend/auth_session.h"
#include "platform/keychain/keychain.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/testing/run_task.h"
#include "stores/onboarding_store.h"

namespace quorvel {

void AppModelTest::SetUp() {
  BackendTest::SetUp();
  // settingsFor hands the model a raw pointer to the theme, so the theme must exist before
  // makeModel runs.
  theme = std::make_unique<Theme>();
  model = makeModel();
}

void AppModelTest::TearDown() {
  model.reset();
  // Tasks that ended with the model finish their last steps, and replies still on their
  // way arrive, before the next test; every model has then let go of this test's parts.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  const auto alive = [&] {
    return std::any_of(createdModels.begin(), createdModels.end(), [](const auto& each) { return !each.expired(); });
  };
  while (true) {
    // Runs the queue before looking at the models, since a queued step may hold the last reference
    // to one.
    const std::size_t ran = MainQueue::shared().runReady();
    if (!alive()) break;
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "a model of this test is still held 30 s after its end";
      break;
    }
    // Pauses only when nothing ran, to wait for replies without spinning.
    if (ran == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  BackendTest::TearDown();
}

std::shared_ptr<AppModel> AppModelTest::createModel(AppModelSettings settings) {
  std::shared_ptr<AppModel> created = AppModel::create(std::move(settings));
  // Its stored photos read, as the app has them moments after its start.
  runMainQueueUntil([&] { return created->tasksRunning() == 0; });
  createdModels.push_back(created);
  return created;
}

AppModelSettings AppModelTest::settingsFor(const std::string& projectURL, const std::string& publishableKey) {
  AppModelSettings settings;
  settings.home = container.path();
  settings.backend = configurationFor(projectURL, publishableKey);
  settings.clock = &*clock;
  settings.theme = theme.get();
  settings.calendarRoot = container.path() / "calendars";
  return settings;
}

std::shared_ptr<AppModel> AppModelTest::makeModel(const std::string& projectURL, const std::string& publishableKey) {
  return createModel(settingsFor(projectURL, publishableKey));
}

std::shared_ptr<AppModel> AppModelTest::signedInModel(const ScriptedService& service) {
  const AuthSession session{"access", "refresh", 4e9, {std::string(signedInUserID), "ana@uni.example"}};
  // Saved before createModel, so the session is already in the keychain when the model is built.
  keychain::save(sessionItem, encodeAuthSession(session));
  AppModelSettings settings = settingsFor(service.url());
  settings.friendDirectory = &directory;
  std::shared_ptr<AppModel> signedIn = createModel(std::move(settings));
  signedIn->onboarding.setSession(true);
  return signedIn;
}

void AppModelTest::advanceClockAlongRealTime(double step) {
  const auto realNow = std::chrono::steady_clock::now();
  // The clock may run at most ten times as fast as real time: 20 ms since the last step allow 0.2
  // s, so a step of 0.5 advances 0.2. Allowance beyond a smaller step is dropped, not saved up.
  const double allowed = std::chrono::duration<double>(realNow - lastClockStep).count() * 10;
  if (allowed <= 0) return;
  clock->advance(std::min(step, allowed));
  lastClockStep = realNow;
}

void AppModelTest::runAlongRealTimeUntil(const std::function<bool()>& done, double step, std::chrono::seconds limit,
                                         const std::function<std::string()>& describe) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  runMainQueueUntil([&] {
    advanceClockAlongRealTime(step);
    // Checked before the deadline, so a condition met late still counts as success. A timeout also
    // returns true, which ends the loop after recording the failure.
    if (done()) return true;
    if (std::chrono::steady_clock::now() <= deadline) return false;
    ADD_FAILURE() << describe();
    return true;
  });
}

}  // namespace quorvel
