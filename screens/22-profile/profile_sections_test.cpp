/*
 * Mounts the profile screen in a view tester over the base fixture's app model and checks, section
 * by section, that taps, switches and pickers reach the model's stores, the shared defaults, the
 * sheet or the toast, and that changes made in the model come back to the screen. The tests work
 * in one loop: put the model into a state, settle the view, act on a row found by its text or
 * label, then read the store or the screen. Notification permission is written straight into the
 * model, so a test can move through several permission states in one run.
 */
#include <gtest/gtest.h>

#include "app/model/testing/app_model_fixture.h"
#include "model/exam_store.h"
#include "model/schedule_store.h"
#include "platform/notifications/user_notification_center.h"
#include "screens/22-profile/account_settings.h"
#include "screens/22-profile/apple_calendar_settings.h"
#include "screens/22-profile/profile_screen.h"
#include "screens/22-profile/reminder_settings.h"
#include "screens/22-profile/testing/profile_test_support.h"
#include "services/calendar/apple_calendar_service.h"
#include "services/calendar/apple_calendar_settings.h"
#include "stores/notification_prefs_store.h"
#include "stores/onboarding_store.h"
#include "stores/school_directory.h"
#include "ui/theme/legal_page.h"

namespace quorvel {
namespace {

using testing::showProfileView;
using testing::switchEnabled;
using testing::switchShows;

// One class is enough to make the schedule non-empty, which is what brings up the "Delete
// schedule" row.
ClassItem physics() {
  ClassItem item;
  item.id = "C-1";
  item.subject = "Physics";
  item.day = 1;
  item.start = "09:00";
  item.end = "10:30";
  return item;
}

class ProfileSectionsTest : public AppModelTest {
protected:
  // Collects the addresses the screen opens, in order. The tester gets a pointer to it, so it is
  // declared first and outlives the tester.
  std::vector<std::string> opened;
  std::unique_ptr<ViewTester> tester;
  std::unique_ptr<ScopedNotificationCenter> center;

  void SetUp() override {
    AppModelTest::SetUp();
    center = std::make_unique<ScopedNotificationCenter>(container.path() / "notifications.json");
    // Session and tab are set before the view is mounted, so the first render already sees a
    // signed-in user on the profile tab.
    model->onboarding.setSession(true);
    model->tab.set(AppTab::profile);
    tester = showProfileView(*model, [](ViewContext&) { return ProfileScreen(); }, &opened);
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: the view was built on the model and the notification
    // center, so it goes before both.
    tester.reset();
    center.reset();
    AppModelTest::TearDown();
  }
  // Sets the status the screen reads and settles, so that the next toggle meets the new
  // permission.
  void allow(AuthorizationStatus status) {
    model->notificationStatus.set(status);
    tester->settle();
  }
  const Profile& profile() const { return model->profile.profile(); }
  // Edits a copy and stores the whole profile, so fields the callback leaves alone keep their
  // values. Without the settle the next expectation could read the screen from before the change.
  void store(const std::function<void(Profile&)>& change) {
    Profile edited = profile();
    change(edited);
    model->profile.setProfile(edited);
    tester->settle();
  }
};

// --- Appearance ---

TEST_F(ProfileSectionsTest, TheSchemeControlStoresTheChoiceAndTheSwatchesTheAccent) {
  // The control's options are chosen by index: "2" gives dark and "3" neutral. The defaults hold
  // the name, not the index, so both the live theme and the stored string are checked.
  tester->select(ViewTester::label("Color scheme"), "2");
  EXPECT_EQ(Theme::shared().pref(), ThemePref::dark);
  EXPECT_EQ(sharedDefaults().string(themePrefKey), "dark");
  tester->select(ViewTester::label("Color scheme"), "3");
  EXPECT_EQ(sharedDefaults().string(themePrefKey), "neutral");
  tester->select(ViewTester::label("Color scheme"), "0");

  EXPECT_TRUE(tester->find(ViewTester::label("Coral")).node->style.rare().accessibilitySelected.value_or(false));
  // The profile has a preset accent and an optional custom one. While the custom one is set no
  // swatch may look selected, even though a preset is still stored underneath.
  store([](Profile& edited) { edited.customAccent = "#123456"; });
  for (const char* swatch : {"Coral", "Sky", "Sage", "Amber", "Rose"})
    EXPECT_FALSE(tester->find(ViewTester::label(swatch)).node->style.rare().accessibilitySelected.value_or(false))
        << swatch;
  // A swatch has to clear the custom colour as well as store its preset. If the custom one stayed,
  // Sage would be stored but not shown as selected.
  tester->tap(ViewTester::label("Sage"));
  EXPECT_EQ(profile().accent, AccentID::sage);
  EXPECT_FALSE(profile().customAccent);
  EXPECT_TRUE(tester->find(ViewTester::label("Sage")).node->style.rare().accessibilitySelected.value_or(false));

  // A custom colour keeps the preset next to it.
  tester->select(ViewTester::label("More colors"), "#3366CC");
  EXPECT_EQ(profile().accent, AccentID::sage);
  EXPECT_EQ(profile().customAccent, "#3366CC");
  EXPECT_FALSE(tester->find(ViewTester::label("Sage")).node->style.rare().accessibilitySelected.value_or(false));
}

TEST_F(ProfileSectionsTest, AnotherColourThemeDimsTheAccentBlockAndNamesItself) {
  EXPECT_TRUE(tester->shows("Make it yours"));
  // The accent block's caption depends on the colour theme: under Standard it invites a choice,
  // under another theme it names that theme and says why the accent is fixed.
  tester->tap(ViewTester::label("Red\u2013green safe"));
  EXPECT_EQ(Theme::shared().colorTheme(), ColorTheme::redGreenSafe);
  EXPECT_TRUE(tester->shows(
      "The Red\u2013green safe theme sets its own accent, chosen for contrast. Switch to Standard to pick yours."));
  tester->tap(ViewTester::label("Standard"));
  EXPECT_TRUE(tester->shows("Make it yours"));
}

// --- Schedule ---

TEST_F(ProfileSectionsTest, ClassRemindersAskForThePermissionAsItStands) {
  // Reminders start off here so that switching them on is a real change. No permission has been
  // set yet, which is the undecided case.
  store([](Profile& edited) { edited.reminders = false; });
  tester->toggle(ViewTester::text("Class reminders"), SwitchTo::on);
  EXPECT_FALSE(profile().reminders) << "undecided: the prompt, nothing stored";
  EXPECT_EQ(model->sheet.get(), AppSheet{AppSheet::Plain::notificationsPrompt});

  // Clears the sheet left by the undecided case before the denied one, which answers with a toast
  // instead of a sheet.
  model->sheet.set(std::nullopt);
  allow(AuthorizationStatus::denied);
  tester->toggle(ViewTester::text("Class reminders"), SwitchTo::on);
  EXPECT_FALSE(profile().reminders);
  ASSERT_TRUE(model->toast.get());
  EXPECT_EQ(model->toast.get()->text, "Turn on notifications in Settings");
  EXPECT_EQ(model->toast.get()->actionTitle, "Settings");
  // Runs the toast's action directly, in place of a tap on its button. It must lead to the
  // settings page, because a denied permission can't be asked for again from inside the app.
  model->toast.get()->action();
  EXPECT_TRUE(UserNotificationCenter::current().isShowingSettingsPage()) << "the app's notification settings page";
  // The toast goes away by itself; moving the test clock by 4 is enough, with no real waiting.
  clock->advance(4);
  EXPECT_FALSE(model->toast.get());

  // Provisional permission passes the gate like a full one. The explanatory text belongs to the
  // switch's on state, so it is absent before the toggle and present after it.
  allow(AuthorizationStatus::provisional);
  EXPECT_FALSE(tester->shows("Before every class. A class can set its own when you edit it."));
  tester->toggle(ViewTester::text("Class reminders"), SwitchTo::on);
  EXPECT_TRUE(profile().reminders);
  EXPECT_TRUE(tester->shows("Before every class. A class can set its own when you edit it."));
  // Reminders are on while permission is denied again, as when the user withdraws it later.
  // Switching off must still work, or the stored choice could not be undone.
  allow(AuthorizationStatus::denied);
  tester->toggle(ViewTester::text("Class reminders"), SwitchTo::off);
  EXPECT_FALSE(profile().reminders) << "off never asks";
}

TEST_F(ProfileSectionsTest, TheDeleteRowsShowWithDataAndConfirmBeforeDeleting) {
  // With nothing to delete, the rows are left out altogether.
  EXPECT_FALSE(tester->exists(ViewTester::text("Delete schedule")));
  EXPECT_FALSE(tester->exists(ViewTester::text("Delete all exams")));
  model->schedule.setClasses({physics()});
  model->exams.setItems({Exam{.id = "E-1"}, Exam{.id = "E-2"}});
  tester->settle();

  tester->tap(ViewTester::text("Delete schedule"));
  EXPECT_TRUE(
      tester->shows("Every class will be removed from this device and from your account. This cannot be undone."));
  tester->tap(ViewTester::text("Cancel"));
  // Cancelling leaves the class in place, so the first tap alone deletes nothing.
  EXPECT_EQ(model->schedule.classes().size(), 1u);

  // The same text is tapped twice on purpose: the first tap opens the confirmation, the second one
  // hits the confirming button, which carries the row's title.
  tester->tap(ViewTester::text("Delete schedule"));
  tester->tap(ViewTester::text("Delete schedule"));
  EXPECT_TRUE(model->schedule.classes().empty());
  EXPECT_EQ(model->toast.get()->text, "Schedule deleted");
  EXPECT_FALSE(tester->exists(ViewTester::text("Delete schedule")));
  // The two deletions are independent: the exams survive the schedule's, and the exams' row is
  // still there to tap.
  EXPECT_EQ(model->exams.items().size(), 2u);

  tester->tap(ViewTester::text("Delete all exams"));
  EXPECT_TRUE(tester->shows("Delete all your exams?"));
  tester->tap(ViewTester::text("Delete all exams"));
  EXPECT_TRUE(model->exams.items().empty());
  EXPECT_EQ(model->toast.get()->text, "Exams deleted");
}

// --- Notifications ---

TEST_F(ProfileSectionsTest, AFreshDeviceShowsEverySwitchOnAndEventRemindersFollowTheProfileUntilSet) {
  allow(AuthorizationStatus::authorized);
  for (NotificationPrefs::Push category : NotificationPrefs::allPushCategories)
    EXPECT_TRUE(switchShows(*tester, std::string(pushCategoryLabel(category)))) << pushCategoryLabel(category);
  EXPECT_TRUE(switchShows(*tester, "Meetup reminders"));
  EXPECT_TRUE(switchShows(*tester, "Exam reminders"));
  EXPECT_TRUE(switchShows(*tester, "Event reminders"));

  // Event reminders have no stored value yet, so the switch mirrors the profile's class reminders
  // and goes off with them.
  store([](Profile& edited) { edited.reminders = false; });
  EXPECT_FALSE(switchShows(*tester, "Event reminders"));
  EXPECT_FALSE(tester->shows("Before every event. An event can set its own when you edit it."));
  tester->toggle(ViewTester::text("Event reminders"), SwitchTo::on);
  // The first toggle stores an explicit value, and from then on that value decides.
  EXPECT_EQ(model->notifPrefs.prefs().eventReminders, true);
  // Flips the profile on and off again. It ends on false, the value that would turn the switch off
  // if it still followed the profile.
  store([](Profile& edited) { edited.reminders = true; });
  store([](Profile& edited) { edited.reminders = false; });
  EXPECT_TRUE(switchShows(*tester, "Event reminders")) << "no longer follows the profile";
}

TEST_F(ProfileSectionsTest, PushSwitchesGoThroughTheGateAndStayOnTheDeviceWhenSignedOut) {
  allow(AuthorizationStatus::denied);
  // Switching off goes first because it needs no permission, and it leaves the switch off so that
  // the following attempt to switch on is a real change.
  tester->toggle(ViewTester::text("Meetup chat messages"), SwitchTo::off);
  EXPECT_FALSE(model->notifPrefs.prefs().chat) << "off works while denied, without a message";
  EXPECT_FALSE(model->toast.get());
  tester->toggle(ViewTester::text("Meetup chat messages"), SwitchTo::on);
  EXPECT_FALSE(model->notifPrefs.prefs().chat);
  EXPECT_EQ(model->toast.get()->text, "Turn on notifications in Settings");

  // In the undecided state the exam switch goes off at once, but going on only opens the prompt.
  // The preference therefore stays false until the user tries again with permission.
  allow(AuthorizationStatus::notDetermined);
  tester->toggle(ViewTester::text("Exam reminders"), SwitchTo::off);
  tester->toggle(ViewTester::text("Exam reminders"), SwitchTo::on);
  EXPECT_FALSE(model->notifPrefs.prefs().examReminders);
  EXPECT_EQ(model->sheet.get(), AppSheet{AppSheet::Plain::notificationsPrompt});

  // Ephemeral permission counts as allowed too. Chat is still off from the denied step, so this
  // toggle really stores a change.
  allow(AuthorizationStatus::ephemeral);
  tester->toggle(ViewTester::text("Meetup chat messages"), SwitchTo::on);
  EXPECT_TRUE(model->notifPrefs.prefs().chat);
  // Checks that the preferences are saved under their key and not just held in memory.
  EXPECT_NE(sharedDefaults().data("quorvel.notifprefs.v1"), std::nullopt);
}

TEST_F(ProfileSectionsTest, TheLeadBlocksShowTheFallbackLeadsAndTheFirstEditStoresAllFour) {
  allow(AuthorizationStatus::authorized);
  // Without stored defaults each kind shows a fallback: classes, events and meetups take the
  // profile's single lead of 30 minutes, exams take 1440 and 60. That makes five rows in four
  // blocks.
  store([](Profile& edited) {
    edited.reminderLead = Profile::ReminderLead::thirty;
    edited.reminderDefaults.reset();
  });
  EXPECT_EQ(tester->findAll(ViewTester::label("Reminder: 30 min before")).size(), 3u) << "classes, events and meetups";
  EXPECT_EQ(tester->findAll(ViewTester::label("Reminder: 1 day before")).size(), 1u);
  EXPECT_EQ(tester->findAll(ViewTester::label("Reminder: 1 h before")).size(), 1u);
  EXPECT_FALSE(tester->exists(ViewTester::text("Remove"))) << "one lead is the fewest";

  // One add button per block, since each block is below the limit of six leads.
  EXPECT_EQ(tester->findAll(ViewTester::text("Add another reminder")).size(), 4u);
  // With class and event reminders off the meetups' block comes first.
  model->notifPrefs.editPrefs([](NotificationPrefs& prefs) { prefs.eventReminders = false; });
  store([](Profile& edited) { edited.reminders = false; });
  // Showing the fallbacks and hiding blocks stores nothing; the list stays absent until a lead is
  // edited.
  EXPECT_FALSE(profile().reminderDefaults);
  // The tap has to land on the meetups' button, which is why the blocks before it were hidden.
  tester->tap(ViewTester::text("Add another reminder"));
  ASSERT_TRUE(profile().reminderDefaults);
  // The edit fills in all four lists, so the kinds that were not touched are stored with the leads
  // they were showing. Meetups had {30} and gain one lead, which gives two.
  EXPECT_EQ(profile().reminderDefaults->classes, (std::vector<std::int64_t>{30}));
  EXPECT_EQ(profile().reminderDefaults->events, (std::vector<std::int64_t>{30}));
  EXPECT_EQ(profile().reminderDefaults->exams, (std::vector<std::int64_t>{1440, 60}));
  EXPECT_EQ(profile().reminderDefaults->meetups.size(), 2u);
}

// --- Apple Calendar ---

TEST_F(ProfileSectionsTest, CalendarSwitchesShowOffWithoutFullAccessAndTheScheduleNeedsItsDates) {
  // Stores three choices as on although calendar access has not been granted, so that the stored
  // value and the shown switch differ.
  model->appleCal->mutateSettings([](AppleCalendarSettings& settings) {
    settings.showApple = true;
    settings.exportEvents = true;
    settings.exportSchedule = true;
  });
  tester->settle();
  EXPECT_FALSE(switchShows(*tester, "Show Apple Calendar events"));
  EXPECT_FALSE(switchShows(*tester, "Add events to Apple Calendar"));
  EXPECT_FALSE(tester->exists(ViewTester::text("Choose calendars")));
  EXPECT_TRUE(tester->shows("Needs a first and a last day for your schedule."));
  EXPECT_FALSE(switchEnabled(*tester, "Add my schedule to Apple Calendar"));

  // The switch already shows off, yet switching it off must still reach the stored choice, which
  // was on. Otherwise the export would come back as soon as access did.
  tester->toggle(ViewTester::text("Add events to Apple Calendar"), SwitchTo::off);
  EXPECT_FALSE(model->appleCal->settings().exportEvents) << "off at once, without asking";
  EXPECT_TRUE(model->appleCal->settings().showApple) << "a withdrawn access keeps the stored choice";

  tester->tap(ViewTester::text("Set schedule dates"));
  EXPECT_EQ(model->sheet.get(), AppSheet{AppSheet::Plain::planSettings});

  // Dates are complete when both ends are present and the last day is not before the first. A
  // single day, with both ends equal, is enough.
  const std::pair<Term, bool> terms[] = {{{"2025-03-01", std::nullopt}, false},
                                         {{std::nullopt, "2025-07-01"}, false},
                                         {{"2025-07-01", "2025-03-01"}, false},
                                         {{"2025-03-01", "2025-03-01"}, true},
                                         {{"2025-03-01", "2025-07-01"}, true}};
  for (const auto& [term, complete] : terms) EXPECT_EQ(scheduleDatesComplete(term), complete);
  // With a full term the hint changes, the switch becomes usable and the shortcut to the dates
  // goes away, all without a change in calendar access.
  model->schedule.overrides.setTerm({"2025-03-01", "2025-07-01"});
  tester->settle();
  EXPECT_TRUE(tester->shows("Your weekly classes, repeating until the last day of your schedule."));
  EXPECT_TRUE(switchEnabled(*tester, "Add my schedule to Apple Calendar"));
  EXPECT_FALSE(tester->exists(ViewTester::text("Set schedule dates")));
}

// --- Account and About ---

TEST_F(ProfileSectionsTest, TheAccountRowsOpenTheirSheetsAndAboutYouMarksTheAnswersSeen) {
  EXPECT_TRUE(tester->shows("Not set"));
  EXPECT_FALSE(model->onboarding.state().aboutSeen);
  tester->tap(ViewTester::text("About you"));
  // The mark is set by opening the sheet, not by answering anything in it.
  EXPECT_TRUE(model->onboarding.state().aboutSeen);
  EXPECT_EQ(model->sheet.get(), AppSheet{AppSheet::Plain::aboutYou});
  tester->tap(ViewTester::text("School"));
  EXPECT_EQ(model->sheet.get(), AppSheet{AppSheet::Plain::school});
  tester->tap(ViewTester::text("Blocked users"));
  EXPECT_EQ(model->sheet.get(), AppSheet{AppSheet::Plain::blockedUsers});

  // Takes whichever school the directory lists first, so the test doesn't depend on a particular
  // one.
  const SchoolInfo school = model->schools.all().front();
  OnboardingState state = model->onboarding.state();
  state.schoolSlug = school.slug;
  model->onboarding.setState(state);
  tester->settle();
  EXPECT_FALSE(tester->shows("Not set"));
  EXPECT_EQ(tester->findAll(ViewTester::label("Verified")).size(), 1u) << "only the header's seal while unverified";
  // Verification is a flag apart from the chosen school. Setting it adds a second "Verified" label
  // next to the header's.
  state.schoolVerified = true;
  model->onboarding.setState(state);
  tester->settle();
  EXPECT_EQ(tester->findAll(ViewTester::label("Verified")).size(), 2u);

  // Empty entries will do, because the row shows just the number of blocked users.
  model->blocked.set({BlockedUser{}, BlockedUser{}, BlockedUser{}});
  tester->settle();
  EXPECT_TRUE(tester->shows("3"));
}

TEST_F(ProfileSectionsTest, TheAboutRowsRestartTheTutorialAndOpenTheMailAndWebPages) {
  // Both flags are set first, so that the row's reset of each can be seen.
  OnboardingState state = model->onboarding.state();
  state.checklistDismissed = true;
  state.tutorialCollapsed = true;
  model->onboarding.setState(state);
  tester->tap(ViewTester::text("Tutorial"));
  EXPECT_FALSE(model->onboarding.state().checklistDismissed);
  EXPECT_EQ(model->onboarding.state().tutorialCollapsed, false);
  EXPECT_EQ(model->tab.get(), AppTab::today);

  // The Student Kit is where the Today banner's hide toast says it is.
  tester->tap(ViewTester::text("Student Kit"));
  EXPECT_TRUE(model->kitOpen.get());

  // The whole list is compared, so the rows must open their pages in this order and the earlier
  // taps must have opened nothing.
  for (const char* row : {"Send feedback", "Support", "Privacy policy", "Terms of use"})
    tester->tap(ViewTester::text(row));
  EXPECT_EQ(opened, (std::vector<std::string>{feedbackMailURL(), legalPageURL(LegalPage::support),
                                              legalPageURL(LegalPage::privacy), legalPageURL(LegalPage::terms)}));
  EXPECT_TRUE(feedbackMailURL().starts_with("mailto:"));
  // The space in the subject has to be percent-encoded for the address to be valid.
  EXPECT_TRUE(feedbackMailURL().ends_with("?subject=Quorvel%20feedback"));
  EXPECT_TRUE(tester->shows(shownVersion()));
  // Guards the check above, which would say nothing about an empty version.
  EXPECT_FALSE(shownVersion().empty());
}

}  // namespace
}  // namespace quorvel
