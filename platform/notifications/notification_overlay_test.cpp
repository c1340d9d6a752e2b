/*
 * Drives the notification centre and its overlay together through a view tester, with a recording
 * delegate in the app's place. A test changes the centre, settles the page so that the new state
 * is rendered, and then looks for texts, labels or identities. Taps send control back into the
 * centre, and the result is read from the delegate's records or the centre's own state. Where
 * something must outlast the process, a second centre is built on the same store file and asked
 * for it.
 */
#include "platform/notifications/notification_overlay.h"

#include "platform/notifications/notification_test_support.h"
#include "platform/ui/testing/view_tester.h"

namespace quorvel {
namespace {

using namespace views;

class NotificationOverlayTest : public NotificationTest {
protected:
  NotificationOverlayTest() {
    center.delegate = &delegate;
    center.setAuthorizationStatus(AuthorizationStatus::authorized);
  }

  // The order of these members matters: the page's builder refers to the centre, so the centre is
  // built before the page and destroyed after it. The base class has already made the folder by
  // the time storeFile() is called.
  UserNotificationCenter center{storeFile()};
  RecordingDelegate delegate;
  ViewTester page{[this](ViewContext&) { return NotificationOverlay(center); }};
};

TEST_F(NotificationOverlayTest, APresentedNotificationShowsAsABannerThatOpensOnATap) {
  // The all-zero trigger plays no part here, since deliver presents the request without waiting
  // for a date.
  center.deliver(reminder("quorvel.reminder.a", CalendarTrigger{}));
  page.settle();
  EXPECT_TRUE(page.shows("Physics"));
  EXPECT_TRUE(page.shows("Starts in 10 minutes"));
  page.tap(ViewTester::text("Physics"));
  ASSERT_EQ(delegate.responses.size(), 1u);
  EXPECT_EQ(delegate.responses[0].notification.request.identifier, "quorvel.reminder.a");
  EXPECT_EQ(delegate.responses[0].actionIdentifier, "default");
  EXPECT_FALSE(page.shows("Physics"));
}

TEST_F(NotificationOverlayTest, AMessageFromAPersonShowsTheirPhotoBesideTitleSubtitleAndBody) {
  // The picture is six bytes: FF, D8 and the letters "jpeg". The first two are what the overlay
  // takes for a JPEG, and the hex escape ends at "j" because that is not a hex digit.
  NotificationRequest message{
      .identifier = "push.1",
      .content = {.title = "Bea",
                  .subtitle = "Library",
                  .body = "On my way",
                  .communication = CommunicationContext{
                      .sender = {.handle = "b0b", .displayName = "Bea", .imageBytes = "\xFF\xD8jpeg"},
                      .conversationIdentifier = "meetup-m-1"}}};
  center.deliver(message);
  NotificationRequest withoutPhoto = message;
  withoutPhoto.identifier = "push.2";
  withoutPhoto.content.title = "Cai";
  // Replacing the whole sender leaves imageBytes unset, so this banner has a communication but no
  // photo, which is a different case from a banner without any communication.
  withoutPhoto.content.communication->sender = {.handle = "c", .displayName = "Cai"};
  center.deliver(withoutPhoto);
  page.settle();
  EXPECT_TRUE(page.shows("Library"));
  EXPECT_TRUE(page.shows("On my way"));
  EXPECT_TRUE(page.exists(ViewTester::label("Photo of Bea")));
  EXPECT_FALSE(page.exists(ViewTester::label("Photo of Cai")));
  page.tap(ViewTester::text("Bea"));
  ASSERT_EQ(delegate.responses.size(), 1u);
  EXPECT_EQ(delegate.responses[0].notification.request, message);
  // The centre keeps the message as it was shown, photo included, across a restart.
  EXPECT_EQ(UserNotificationCenter(storeFile()).deliveredNotifications()[0].request, message);
}

TEST_F(NotificationOverlayTest, ABannerHidesByItselfAndOffersTheAppsSettings) {
  center.deliver(reminder("a", CalendarTrigger{}));
  page.settle();
  page.openContextMenu(ViewTester::text("Physics"));
  page.tap(ViewTester::text("Notification Settings"));
  ASSERT_EQ(delegate.settingsFrom.size(), 1u);
  ASSERT_TRUE(delegate.settingsFrom[0]);
  EXPECT_EQ(delegate.settingsFrom[0]->request.identifier, "a");
  // The two steps add up to 6.0: the banner is still there at 5.9 and gone at 6.0. Opening the
  // menu and choosing the settings before that did not take it down.
  clock->advance(5.9);
  page.settle();
  EXPECT_TRUE(page.shows("Physics"));
  clock->advance(0.1);
  page.settle();
  EXPECT_FALSE(page.shows("Physics"));
  // A banner that times out counts as no answer: the delegate hears nothing and the notification
  // stays in the delivered list.
  EXPECT_TRUE(delegate.responses.empty());
  EXPECT_EQ(center.deliveredNotifications().size(), 1u);
}

TEST_F(NotificationOverlayTest, ThePermissionPromptAsksAndTheAnswerIsKept) {
  center.setAuthorizationStatus(AuthorizationStatus::notDetermined);
  // The coroutine below gets this and the centre as reference parameters, not captures. Captures
  // would live in the temporary lambda object, which is gone once the statement ends, while the
  // coroutine is still waiting for the answer.
  std::optional<bool> granted;
  (void)Task::start([](UserNotificationCenter& center, std::optional<bool>& granted) -> Awaitable<void> {
    granted = co_await center.requestAuthorization();
  }(center, granted));
  // Advancing by 0 runs the work that is due without moving the time, so the request reaches the
  // centre before the page is rendered.
  clock->advance(0);
  page.settle();
  EXPECT_TRUE(page.shows("\u201CQuorvel\u201D Would Like to Send You Notifications"));
  page.tap(ViewTester::text("Allow"));
  // The tap only gives the answer; the waiting coroutine has to be resumed before granted holds a
  // value.
  clock->advance(0);
  EXPECT_EQ(granted, true);
  EXPECT_EQ(center.authorizationStatus(), AuthorizationStatus::authorized);
  EXPECT_EQ(UserNotificationCenter(storeFile()).authorizationStatus(), AuthorizationStatus::authorized);
  page.settle();
  EXPECT_FALSE(page.shows("Allow"));
}

TEST_F(NotificationOverlayTest, TheBadgeCountShowsAsAChipWhileItIsAboveZero) {
  page.settle();
  EXPECT_FALSE(page.exists(ViewTester::identity("app-badge")));
  // The count goes from one digit to two and back down, and finding exactly one chip each time
  // shows that it is replaced, not added to.
  for (const int count : {3, 12, 1}) {
    center.setBadgeCount(count);
    page.settle();
    const std::string text = std::to_string(count);
    EXPECT_TRUE(page.shows(text)) << count;
    EXPECT_TRUE(page.exists(ViewTester::label("App badge: " + text))) << count;
    EXPECT_EQ(page.findAll(ViewTester::identity("app-badge")).size(), 1u) << count;
  }
  EXPECT_FALSE(page.shows("12"));
  // The page finds the chip by its identity to put the count in the document title.
  EXPECT_NE(page.page().app.find("#app-badge\""), std::string::npos);

  // A banner and the chip are shown together.
  center.deliver(reminder("a", CalendarTrigger{}));
  page.settle();
  EXPECT_TRUE(page.shows("Physics"));
  EXPECT_TRUE(page.exists(ViewTester::label("App badge: 1")));

  // At zero the overlay leaves the chip out altogether, identity included, while the banner
  // delivered above stays.
  center.setBadgeCount(0);
  page.settle();
  EXPECT_FALSE(page.exists(ViewTester::identity("app-badge")));
  EXPECT_EQ(page.page().app.find("#app-badge"), std::string::npos);
  EXPECT_TRUE(page.shows("Physics"));
}

TEST_F(NotificationOverlayTest, TheSettingsPageAllowsAndStopsNotificationsUntilItIsClosed) {
  center.setAuthorizationStatus(AuthorizationStatus::denied);
  page.settle();
  EXPECT_FALSE(page.exists(ViewTester::text("Allow Notifications")));
  center.openSettingsPage();
  page.settle();
  // The switch writes straight through its binding to the centre, so the status changes at once,
  // before the page is closed with Done.
  page.toggle(ViewTester::text("Allow Notifications"), SwitchTo::on);
  EXPECT_EQ(center.authorizationStatus(), AuthorizationStatus::authorized);
  page.toggle(ViewTester::text("Allow Notifications"), SwitchTo::off);
  EXPECT_EQ(center.authorizationStatus(), AuthorizationStatus::denied);
  page.tap(ViewTester::text("Done"));
  EXPECT_FALSE(center.isShowingSettingsPage());
  EXPECT_FALSE(page.exists(ViewTester::text("Allow Notifications")));

  // Done has closed the page, so it is opened again to check the other way out: a swipe must clear
  // the centre's state too, not just the view.
  center.openSettingsPage();
  page.settle();
  page.dismissPresentation();
  EXPECT_FALSE(center.isShowingSettingsPage()) << "swiped away";
}

}  // namespace
}  // namespace quorvel
