#include "app/model/testing/app_model_fixture.h"

#include "backend/auth_session.h"
#include "platform/keychain/keychain.h"
#include "platform/runtime/main_queue.h"

namespace quorvel {

void AppModelTest::SetUp() {
  BackendTest::SetUp();
  theme = std::make_unique<Theme>();
  model = makeModel();
}

void AppModelTest::TearDown() {
  model.reset();
  // Tasks that ended with the model finish their last steps before the next test.
  MainQueue::shared().runReady();
  BackendTest::TearDown();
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
  return AppModel::create(settingsFor(projectURL, publishableKey));
}

std::shared_ptr<AppModel> AppModelTest::signedInModel(const ScriptedService& service) {
  const AuthSession session{"access", "refresh", 4e9, {std::string(signedInUserID), "ana@uni.example"}};
  keychain::save(sessionItem, encodeAuthSession(session));
  AppModelSettings settings = settingsFor(service.url());
  settings.friendDirectory = &directory;
  std::shared_ptr<AppModel> signedIn = AppModel::create(std::move(settings));
  signedIn->onboarding.setSession(true);
  return signedIn;
}

}  // namespace quorvel
