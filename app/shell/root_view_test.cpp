/*
 * Drives the root view and the shell through a tester. A test typically changes the fixture's
 * model, notification centre or clock, settles the tree, and then reads the page, the model, the
 * badge, the pending reminders or the device calendar. The settling comes between change and check
 * so that the views have taken in the new state. Reminder defaults and restart keys are plain
 * functions of their input and are checked without a view. The reminder test also waits for a
 * background task, and the export test moves a clock by hand instead of sleeping.
 */
#include "app/shell/root_view.h"
#include "app/model/testing/app_model_probe.h"

#include <gtest/gtest.h>

#include <set>

#include "app/shell/root_tasks.h"
#include "app/shell/testing/shell_test_fixture.h"
#include "model/class_item.h"
#include "model/schedule_store.h"
#include "model/term.h"
#include "platform/defaults/defaults.h"
#include "platform/notifycenter/notification_center.h"
#include "platform/observation/observed.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/time/calendar.h"
#include "services/calendar/apple_calendar_service.h"
#include "services/calendar/apple_calendar_settings.h"
#include "stores/meetup_chat_store.h"
#include "stores/notif.h"
#include "stores/notification_feed_store.h"
#include "stores/onboarding_store.h"
#include "ui/theme/theme.h"

namespace quorvel {
namespace {

// Adds nothing to the shared fixture but a suite name; the members used below, such as model,
// notificationCenter and clock, are inherited.
class RootViewTest : public ShellTest {};

// Switches the session on and off again while one root stays alive, so both directions of the gate
// run, and an observer records the toolbar flag at every step.
TEST_F(RootViewTest, TheSessionFlagAloneChoosesOnboardingOrTheShellAndTheToolbarFollows) {
  std::vector<bool> posted;
  // Delivery on the posting thread runs the block inside the post itself, so the stored default is
  // compared at that very moment and not after a later write.
  const ObserverToken token = NotificationCenter::defaultCenter().addObserver(
      "QuorWindowToolbar", NotificationCenter::Delivery::postingThread, [&](const Notification& note) {
        // The key is written before the notification goes out.
        EXPECT_EQ(Defaults::standard().boolean("QuorWindowToolbarVisible"), note.userInfo.value("visible", false));
        // The fallback here is true, so a note without "visible" would be recorded as true and
        // break the expected leading false.
        posted.push_back(note.userInfo.value("visible", true));
      });
  ViewTester root = rootTester(compactWindow());
  EXPECT_TRUE(root.shows("Your schedule, beautifully simple."));
  EXPECT_FALSE(root.shows("Tutorial"));
  // Comparing the whole list also proves the count: building the root posts once, not once per
  // render pass.
  EXPECT_EQ(posted, std::vector<bool>{false});

  model->onboarding.setSession(true);
  root.settle();
  EXPECT_TRUE(root.shows("Tutorial"));
  EXPECT_FALSE(root.shows("Your schedule, beautifully simple."));
  EXPECT_TRUE(Defaults::standard().boolean("QuorWindowToolbarVisible"));

  model->onboarding.setSession(false);
  root.settle();
  EXPECT_TRUE(root.shows("Your schedule, beautifully simple."));
  EXPECT_EQ(posted, (std::vector<bool>{false, true, false}));
  // The block holds a reference to the local list, so it must be unregistered before the test
  // returns.
  NotificationCenter::defaultCenter().removeObserver(token);
}

// Wide means strictly wider than tall, whatever the device; the shell lays its tabs out by it.
TEST_F(RootViewTest, TheWindowsProportionsChooseTheTabBarOrTheSidebar) {
  struct Case {
    Size window;
    bool hasPointer;
    bool wide;
  };
  // The pointer varies independently of the shape: 1024x768 is wide without one, and 900x900 stays
  // narrow with one because equal sides are not strictly wider.
  const Case cases[] = {
      {{820, 900}, false, false},
      {{1200, 800}, true, true},
      {{900, 900}, true, false},
      {{1024, 768}, false, true},
  };
  for (const Case& row : cases) {
    ViewTester root =
        shellTester(Environment::forDevice(row.window, row.hasPointer ? Pointer::present : Pointer::none));
    EXPECT_EQ(showsSidebar(root), row.wide) << row.window.width << "x" << row.window.height;
    EXPECT_EQ(showsTabBar(root), !row.wide);
    EXPECT_EQ(model->isWide.get(), row.wide);
  }
  // The rows above build a new tester for each window; this one resizes a live shell, so the flag
  // must be worked out again after the first render.
  ViewTester root = shellTester(compactWindow());
  root.resize({1200, 800}, InputKind::pointer);
  EXPECT_TRUE(showsSidebar(root));
  EXPECT_TRUE(model->isWide.get());
}

// The page marks a subtree whose scheme differs from the device's; the shell is one only when forced.
TEST_F(RootViewTest, TheThemePreferenceForcesLightOrDarkOnlyWhenItSaysSo) {
  struct Case {
    ThemePref pref;
    ColorScheme device;
    // The attribute the page must contain, or null when it must hold no scheme attribute at all.
    const char* forced;
  };
  // The forced rows use the opposite device scheme, since dark forced on a dark device would leave
  // no mark to find.
  const Case cases[] = {
      {ThemePref::dark, ColorScheme::light, "data-scheme=\"dark\""},
      {ThemePref::light, ColorScheme::dark, "data-scheme=\"light\""},
      {ThemePref::neutral, ColorScheme::dark, nullptr},
      {ThemePref::system, ColorScheme::light, nullptr},
  };
  for (const Case& row : cases) {
    // The theme is shared by the whole process, so a preference outlives its row; the last row
    // leaves it on system.
    Theme::shared().setPref(row.pref);
    Environment device = compactWindow();
    device.colorScheme = row.device;
    ViewTester root = shellTester(device);
    if (row.forced) EXPECT_NE(root.page().app.find(row.forced), std::string::npos) << rawValue(row.pref);
    else EXPECT_EQ(root.page().app.find("data-scheme"), std::string::npos) << rawValue(row.pref);
  }
  EXPECT_EQ(preferredColorScheme(ThemePref::neutral), std::nullopt);
}

// Follows one badge through a session: it is the sum of unread feed items and unread chat
// messages, and zero while the flag is off.
TEST_F(RootViewTest, TheBadgeIsTheUnreadFeedAndChatWhileTheSessionLasts) {
  // Item "d" is already read, so the feed counts 3 and the chat 2 + 4 = 6, which gives the 9
  // expected once the session starts.
  model->feed.setItems({Notif{.id = "a"}, Notif{.id = "b"}, Notif{.id = "c"}, Notif{.id = "d", .read = true}});
  model->chat.setUnread({{"MEETUP-1", 2}, {"MEETUP-2", 4}});
  ViewTester root = rootTester(compactWindow());
  EXPECT_EQ((*notificationCenter)->badgeCount(), 0);

  model->onboarding.setSession(true);
  root.settle();
  EXPECT_EQ((*notificationCenter)->badgeCount(), 9);
  // One item fewer gives 2 + 6 = 8; the chat change after it gives 2 + 3 + 4 = 9.
  model->feed.setRead("a", true);
  root.settle();
  EXPECT_EQ((*notificationCenter)->badgeCount(), 8);
  model->chat.setUnread({{"MEETUP-1", 3}, {"MEETUP-2", 4}});
  root.settle();
  EXPECT_EQ((*notificationCenter)->badgeCount(), 9);

  model->onboarding.setSession(false);
  root.settle();
  EXPECT_EQ((*notificationCenter)->badgeCount(), 0);
  // The key still carries both counts after the session ends, so the zero badge comes from the
  // session flag and not from cleared stores.
  EXPECT_EQ(BadgeKey::of(*model), (BadgeKey{.feed = 2, .chat = 7, .session = false}));
}

// Changes each permission behind the model's back and only settles the tree; nothing here asks the
// model to refresh, so the running root has to pick the change up.
TEST_F(RootViewTest, APermissionChangedOnTheSettingsPageIsReadAgain) {
  (*notificationCenter)->setAuthorizationStatus(AuthorizationStatus::denied);
  // The status is denied before the root is built, which shows that the first render already reads
  // it.
  ViewTester root = rootTester(compactWindow());
  EXPECT_EQ(model->notificationStatus.get(), AuthorizationStatus::denied);
  // What the switch of the notification centre's settings page does.
  (*notificationCenter)->setAuthorizationStatus(AuthorizationStatus::authorized);
  root.settle();
  EXPECT_EQ(model->notificationStatus.get(), AuthorizationStatus::authorized);

  // And the device calendar's, which its own settings page changes.
  EventStore& calendar = model->appleCal->store();
  calendar.setAuthorizationStatus(EventAuthorizationStatus::denied);
  root.settle();
  EXPECT_EQ(model->appleCal->access(), EventAuthorizationStatus::denied);
  calendar.setAuthorizationStatus(EventAuthorizationStatus::fullAccess);
  root.settle();
  EXPECT_EQ(model->appleCal->access(), EventAuthorizationStatus::fullAccess);
}

// The lead fills three of the four lists. Exams keep 1440 and 60 minutes, a day and an hour
// before, whichever lead is chosen.
TEST_F(RootViewTest, WithoutItsOwnDefaultsTheProfilesLeadStandsForClassesEventsAndMeetups) {
  struct Case {
    Profile::ReminderLead lead;
    std::int64_t minutes;
  };
  for (const Case& test : std::vector<Case>{
           {Profile::ReminderLead::ten, 10}, {Profile::ReminderLead::thirty, 30}, {Profile::ReminderLead::sixty, 60}}) {
    Profile profile;
    profile.reminderLead = test.lead;
    EXPECT_EQ(
        reminderDefaultsOf(profile),
        (ReminderDefaults{
            .classes = {test.minutes}, .events = {test.minutes}, .exams = {1440, 60}, .meetups = {test.minutes}}));
  }
  Profile own;
  // The empty event list is deliberate: own defaults are taken whole, so an empty list means no
  // event reminder and is not filled from the lead.
  own.reminderDefaults = ReminderDefaults{.classes = {5}, .events = {}, .exams = {60}, .meetups = {15}};
  EXPECT_EQ(reminderDefaultsOf(own), *own.reminderDefaults);
}

TEST_F(RootViewTest, TheRemindersAndTheExportRestartOnlyWhenTheirOwnInputsChange) {
  // Both ids are taken before any change, because the checks compare later ids with this starting
  // point.
  const std::string reminders = ReminderKey::of(*model).id(), exported = ExportKey::of(*model).id();
  model->feed.setItems({Notif{.id = "a"}});
  EXPECT_EQ(ReminderKey::of(*model).id(), reminders) << "the feed plans no reminder";
  EXPECT_EQ(ExportKey::of(*model).id(), exported);

  model->schedule.upsert(ClassItem{.id = "C1", .subject = "Maths", .day = 1, .start = "09:00", .end = "10:00"});
  EXPECT_NE(ReminderKey::of(*model).id(), reminders);
  model->onboarding.setSession(true);
  EXPECT_NE(ExportKey::of(*model).id(), exported) << "the session flag is part of the export's key";
}

// The reminder key is kept between renders; the rendered shell must still re-plan when a
// class changes, and only then.
TEST_F(RootViewTest, TheShownShellReplansRemindersWhenAClassChangesAndNotForTheFeed) {
  (*notificationCenter)->setAuthorizationStatus(AuthorizationStatus::authorized);
  ViewTester root = shellTester(compactWindow());
  root.settle();
  int plans = 0;
  // The scope records what is read between its start and its end, here the pending requests, and
  // the watch then raises the counter when they change. The read must therefore stand inside the
  // scope, though its result is dropped.
  TrackingScope pending;
  (*notificationCenter)->pendingNotificationRequests();
  pending.end();
  const std::vector<Subscription> counting = pending.watch([&] { ++plans; });
  // A set, so several requests with the same title count once and the check does not depend on how
  // many were planned.
  const auto reminded = [this] {
    std::set<std::string> titles;
    for (const NotificationRequest& request : (*notificationCenter)->pendingNotificationRequests())
      titles.insert(request.content.title);
    return titles;
  };
  // A plan is made on the worker pool, so the test waits for the planning the render started.
  const auto settlePlanning = [&] {
    // The first settle lets the render start the planning; waiting at once could find the previous
    // task already finished. The last settle takes in what the finished plan changed.
    root.settle();
    runMainQueueUntil([&] { return AppModelProbe::reminderTask(*model).isFinished(); });
    root.settle();
  };
  model->schedule.upsert(ClassItem{.id = "C1", .subject = "Maths", .day = 2, .start = "09:00", .end = "10:00"});
  settlePlanning();
  EXPECT_EQ(reminded(), std::set<std::string>{"Maths"}) << "the new class has its reminder";
  // The count is remembered rather than fixed, since one plan may change the requests more than
  // once. It must be above zero, or the equality after the feed change would also hold for a
  // counter that never runs.
  const int afterClass = plans;
  EXPECT_GT(afterClass, 0);

  model->feed.setItems({Notif{.id = "a"}});
  settlePlanning();
  EXPECT_EQ(plans, afterClass) << "the feed plans no reminder";

  model->schedule.remove("C1");
  settlePlanning();
  EXPECT_TRUE(reminded().empty());
}

// The export waits 0.7 s after the last change of what it would write; a change during
// the wait starts it again, so a burst of edits writes the device calendar once.
TEST_F(RootViewTest, TheCalendarExportWaitsSevenTenthsOfASecondAfterTheLastChange) {
  model->appleCal->store().setAuthorizationStatus(EventAuthorizationStatus::fullAccess);
  // The store's new status reaches the model through this refresh, and runTask waits for it, so
  // access is settled before the shell appears.
  runTask(model->appleCal->refreshAccess());
  model->appleCal->setSettings(AppleCalendarSettings{.exportSchedule = true});
  model->schedule.overrides.setTerm(Term{"2025-03-01", "2025-06-30"});
  const auto exportedTitles = [this] {
    std::set<std::string> titles;
    // Reads the 30 days from the fixture's fixed time; the titles go into a set, so repeated
    // lessons of one class appear once.
    const Date monthLater = Calendar::current().addingDays(30, appModelTestNow);
    const std::vector<StoreEvent> read =
        runTask(model->appleCal->store().events(appModelTestNow, monthLater, {"Quorvel"}));
    for (const StoreEvent& event : read) titles.insert(event.title);
    return titles;
  };
  ViewTester root = shellTester(compactWindow());
  model->schedule.upsert(ClassItem{.id = "C1", .subject = "Maths", .day = 1, .start = "09:00", .end = "10:00"});
  // Settling before the clock moves lets the render start the wait at the current time, so the
  // advance counts in full.
  root.settle();
  clock->advance(exportDebounceSeconds);
  root.settle();
  EXPECT_EQ(exportedTitles(), std::set<std::string>{"Maths"});

  model->schedule.upsert(ClassItem{.id = "C2", .subject = "Physics", .day = 2, .start = "11:00", .end = "12:00"});
  root.settle();
  // At 0.6 s the wait of 0.7 s has 0.1 s left, so Physics must not be written yet.
  clock->advance(0.6);
  root.settle();
  EXPECT_EQ(exportedTitles(), std::set<std::string>{"Maths"}) << "still waiting";
  model->schedule.upsert(ClassItem{.id = "C3", .subject = "Chemistry", .day = 3, .start = "08:00", .end = "09:00"});
  root.settle();
  // Physics is now 1.2 s old but Chemistry only 0.6 s; a wait that was not restarted would have
  // written by now.
  clock->advance(0.6);
  root.settle();
  EXPECT_EQ(exportedTitles(), std::set<std::string>{"Maths"}) << "the newer change started the wait again";
  // This brings Chemistry to 0.6 + 0.1 = 0.7 s, and both waiting classes arrive together.
  clock->advance(0.1);
  root.settle();
  EXPECT_EQ(exportedTitles(), (std::set<std::string>{"Chemistry", "Maths", "Physics"}));
}

}  // namespace
}  // namespace quorvel
