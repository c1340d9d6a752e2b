/*
 * Drives the prompt by tapping its buttons against a scoped notification centre, then checks what
 * reached the model: the sheet, the reminders switch, the live updates and the status. The
 * permission routine runs as a task, so the tests turn the loop until the prompt has closed before
 * they look at the results. The three tests cover allowing, refusing together with Not now, and a
 * permission that was denied beforehand.
 */
#include "screens/22-profile/notifications_prompt.h"

#include <gtest/gtest.h>

#include "app/model/testing/app_model_fixture.h"
#include "platform/notifications/user_notification_center.h"
#include "platform/push/remote_notifications.h"
#include "screens/22-profile/testing/profile_test_support.h"
#include "stores/onboarding_store.h"

namespace quorvel {
namespace {

using testing::showProfileView;

// Starts with live updates on and reminders off, so that either answer has to change one of them:
// allowing turns reminders on, refusing turns live updates off.
class NotificationsPromptTest : public AppModelTest {
protected:
  std::unique_ptr<ScopedNotificationCenter> center;
  std::unique_ptr<ViewTester> tester;
  int registrations = 0;

  void SetUp() override {
    AppModelTest::SetUp();
    // Needs the fixture's container directory, hence after the base class's set-up.
    center = std::make_unique<ScopedNotificationCenter>(container.path() / "notifications.json");
    setRemoteNotificationsDelegate([this](const std::string&) { ++registrations; });
    OnboardingState state = model->onboarding.state();
    state.liveUpdates = true;
    model->onboarding.setState(state);
    Profile profile = model->profile.profile();
    profile.reminders = false;
    model->profile.setProfile(profile);
  }
  void TearDown() override {
    // The view goes first, while the model it shows still exists. The delegate is cleared as well,
    // because it captures this fixture.
    tester.reset();
    setRemoteNotificationsDelegate({});
    center.reset();
    AppModelTest::TearDown();
  }
  // Presents the sheet in the model and shows the matching view directly, so closing is observed
  // on the model and not on the screen.
  void show(bool wide) {
    model->presentSheet(AppSheet{AppSheet::Plain::notificationsPrompt});
    tester = showProfileView(
        *model, [wide](ViewContext&) { return wide ? MacNotificationsCard() : NotificationsPromptSheet(); }, nullptr,
        wide ? Size{1280, 800} : Size{390, 844});
  }
  bool isUp() const { return model->sheet.get() == AppSheet{AppSheet::Plain::notificationsPrompt}; }
};

TEST_F(NotificationsPromptTest, AllowingRecordsTheAnswerRegistersAndCloses) {
  for (const bool wide : {false, true}) {
    (*center)->setAuthorizationStatus(AuthorizationStatus::notDetermined);
    show(wide);
    EXPECT_TRUE(tester->shows(
        wide ? "Next, macOS will ask you to confirm. You can change it later in Profile."
             : "Allow notifications to get a heads up before each class, live updates on your lock screen, "
               "and a note when a friend shares their schedule."));
    tester->tap(ViewTester::text("Continue"));
    ASSERT_TRUE((*center)->isAskingForAuthorization()) << "the system's question";
    EXPECT_TRUE(isUp());
    (*center)->answerAuthorizationPrompt(true);
    ASSERT_TRUE(testing::turnUntil([&] { return !isUp(); }));
    EXPECT_TRUE(model->profile.profile().reminders);
    EXPECT_TRUE(model->onboarding.state().liveUpdates);
    EXPECT_EQ(model->notificationStatus.get(), AuthorizationStatus::authorized);
    ASSERT_TRUE(testing::turnUntil([&] { return registrations >= 1; }));
    // Switches reminders off again so that the second layout has to turn them on itself; the
    // status is reset at the top of the loop for the same reason.
    Profile profile = model->profile.profile();
    profile.reminders = false;
    model->profile.setProfile(profile);
  }
}

TEST_F(NotificationsPromptTest, RefusingRecordsFalseAndNotNowOnlyCloses) {
  show(false);
  tester->tap(ViewTester::text("Continue"));
  (*center)->answerAuthorizationPrompt(false);
  ASSERT_TRUE(testing::turnUntil([&] { return !isUp(); }));
  EXPECT_FALSE(model->profile.profile().reminders);
  EXPECT_FALSE(model->onboarding.state().liveUpdates);
  EXPECT_EQ(model->notificationStatus.get(), AuthorizationStatus::denied);
  EXPECT_EQ(registrations, 0);

  // Puts back the value the refusal cleared; otherwise Not now could not be told apart from a
  // recorded refusal.
  OnboardingState state = model->onboarding.state();
  state.liveUpdates = true;
  model->onboarding.setState(state);
  show(false);
  tester->tap(ViewTester::text("Not now"));
  EXPECT_FALSE(isUp());
  EXPECT_TRUE(model->onboarding.state().liveUpdates);
}

TEST_F(NotificationsPromptTest, WithThePermissionDeniedContinueOpensTheSettingsPageAndRecordsNothing) {
  (*center)->setAuthorizationStatus(AuthorizationStatus::denied);
  // Reminders start on here, so a wrongly recorded refusal would show.
  Profile profile = model->profile.profile();
  profile.reminders = true;
  model->profile.setProfile(profile);
  show(true);
  tester->tap(ViewTester::text("Continue"));
  ASSERT_TRUE(testing::turnUntil([&] { return !isUp(); }));
  EXPECT_TRUE((*center)->isShowingSettingsPage());
  EXPECT_FALSE((*center)->isAskingForAuthorization());
  EXPECT_TRUE(model->profile.profile().reminders);
  EXPECT_TRUE(model->onboarding.state().liveUpdates);
  // The centre was changed behind the model's back, and the denied path returns before the
  // refresh, so the model still holds its earlier status.
  EXPECT_EQ(model->notificationStatus.get(), AuthorizationStatus::notDetermined) << "not refreshed";
}

}  // namespace
}  // namespace quorvel
