// Links of the app's scheme, pending routes, tapped notifications and the menu commands,
// on a model with a manual clock: every route with and without a session.
#include <gtest/gtest.h>

#include "app/model/app_commands.h"
#include "app/model/testing/app_model_fixture.h"
#include "model/app_clock.h"
#include "model/day_key.h"
#include "model/exam_store.h"
#include "model/friends_store.h"
#include "model/schedule_store.h"
#include "platform/openurl/url_opener.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/time/calendar.h"
#include "platform/url/url.h"
#include "services/notifications/notification_route.h"
#include "services/widgetbridge/pending_route.h"
#include "stores/onboarding_store.h"

namespace quorvel {
namespace {

// Every test starts with a session, because links without one are dropped; tests of that case
// switch it off themselves. The model keeps its state between links of one test.
class DeepLinkTest : public AppModelTest {
protected:
  void SetUp() override {
    AppModelTest::SetUp();
    model->onboarding.setSession(true);
  }
  // The parse result is used unchecked, so a test must pass a link that parses.
  void open(const std::string& link) { model->handleDeepLink(*Url::parse(link)); }
  // Where the app is after the link and its delayed sheet.
  std::string placeAfter(const std::string& link) {
    open(link);
    // Longer than the longest sheet delay, 0.4 s, so a sheet that is due has appeared.
    clock->advance(0.5);
    std::string place =
        std::string(rawValue(model->tab.get())) + "/" + std::string(rawValue(model->calendarMode.get()));
    if (!model->sheet.get()) return place;
    // New classes and events carry a new id each time.
    const std::string id = model->sheet.get()->id();
    // Cuts such an id to its kind without the hyphen, so "edit-" and a fresh UUID become "edit"
    // and can be compared with a fixed text.
    for (const std::string_view fresh : {"edit-", "event-"})
      if (id.starts_with(fresh)) return place + "/" + std::string(fresh.substr(0, fresh.size() - 1));
    place += "/" + id;
    return place;
  }
};

TEST_F(DeepLinkTest, EachRouteLeadsToItsPlace) {
  Exam exam;
  exam.id = "E1";
  exam.subject = "Law";
  exam.date = "2025-03-12";
  model->exams.setItems({exam});
  // The rows run in order on one model, and the calendar mode carries over: friends ends in
  // "friends/exams" because an exam link came before it. Moving a row can change what the rows
  // after it expect.
  const std::vector<std::pair<std::string, std::string>> table = {
      {"quorvel://today", "today/month"},
      {"quorvel://week", "schedule/month"},
      {"quorvel://schedule", "schedule/month"},
      {"quorvel://calendar/2025-03-20", "calendar/month"},
      {"quorvel://exams", "calendar/exams"},
      {"quorvel://exam/E1", "calendar/exams/exam-E1"},
      {"quorvel://exam/e1", "calendar/exams"},
      {"quorvel://friends", "friends/exams"},
      {"quorvel://profile", "profile/exams"},
      {"quorvel://card", "card/exams"},
      {"quorvel://feed", "notifications/exams"},
      {"quorvel://menu", "today/exams/school"},
      {"quorvel://do/my-code", "friends/exams/my-code"},
      {"quorvel://do/scan-code", "friends/exams/scan-friend"},
      {"quorvel://do/new-class", "schedule/exams/edit"},
      {"quorvel://do/new-event", "calendar/month/event"},
      {"quorvel://do/scan-exams", "calendar/exams/scan-exams"},
      {"quorvel://do/present-card", "card/exams"},
      {"quorvel://do/scan-event", "calendar/month"},
      {"quorvel://do/meet", "friends/month/meet---"},
      {"quorvel://friend/abcde-23456", "friends/month/friend-code-ABCDE23456"},
      {"quorvel://friend/not-a-code", "friends/month"},
      {"quorvel://do/fast-track", "today/month"},
  };
  for (const auto& [link, place] : table) {
    // Clears the sheet of the row before, which most links would otherwise leave on screen and in
    // the place.
    model->sheet.set(std::nullopt);
    EXPECT_EQ(placeAfter(link), place) << link;
  }
  // Still the day of the one calendar link; no later row touches the focus.
  EXPECT_EQ(model->calendarFocus.get(), dayFormatter().parse("2025-03-20"));
  EXPECT_TRUE(model->cardPresentPending.get());
  EXPECT_TRUE(model->eventScanPending.get());
  EXPECT_FALSE(model->openingFastTrack.get()) << "no school with the menu: Fast Track is not even asked for";
  EXPECT_FALSE(model->toast.get());
}

TEST_F(DeepLinkTest, FriendsLinksOpenTheFriendsTabWithTheirRoute) {
  const std::vector<std::pair<std::string, FriendsRoute>> table = {
      {"quorvel://friends", FriendsRoute{}},
      {"quorvel://free", FriendsRoute{.mode = FriendsRoute::Mode::free}},
      {"quorvel://invitations", FriendsRoute{.mode = FriendsRoute::Mode::invitations}},
      {"quorvel://meetup", FriendsRoute{.mode = FriendsRoute::Mode::invitations}},
      {"quorvel://meetup/M1/extra", FriendsRoute{.mode = FriendsRoute::Mode::invitations, .invitation = "M1"}},
      {"quorvel://do/meet", FriendsRoute{.mode = FriendsRoute::Mode::invitations}},
      {"quorvel://do/my-code", FriendsRoute{}},
      {"quorvel://do/scan-code", FriendsRoute{}},
      {"quorvel://do/propose?friends=x", FriendsRoute{.mode = FriendsRoute::Mode::free}},
  };
  for (const auto& [link, route] : table) {
    // Starts from a route with an open invite and a detail, so a link that changed the mode but
    // did not replace the whole route would be caught.
    model->friendsRoute.set(FriendsRoute{.mode = FriendsRoute::Mode::free, .openInvite = true, .detail = "old"});
    // Away from the friends tab, so that reaching it is the link's doing.
    model->selectTab(AppTab::profile);
    open(link);
    EXPECT_EQ(model->tab.get(), AppTab::friends) << link;
    EXPECT_EQ(model->friendsRoute.get(), route) << link;
  }
}

TEST_F(DeepLinkTest, WithTheMenuTheCafeteriaOpensAndFastTrackAsksOnceAndSaysWhyItFailed) {
  OnboardingState state = model->onboarding.state();
  state.schoolSlug = "nova-sbe";
  state.schoolVerified = true;
  model->onboarding.setState(state);
  // The rest depends on this: without the feature the menu link leads to the school sheet instead.
  ASSERT_TRUE(model->schoolHasFeature("menu"));
  EXPECT_EQ(placeAfter("quorvel://menu"), "menu/month");

  std::vector<std::string> opened;
  // The opener is set for the whole process and refers to the local list, so it has to be reset
  // before the test ends.
  setURLOpener([&](const std::string& url) { opened.push_back(url); });
  open("quorvel://do/fast-track");
  EXPECT_EQ(model->tab.get(), AppTab::menu);
  // No backend user here: the request fails like one without a connection.
  runMainQueueUntil([&] { return model->toast.get().has_value(); });
  EXPECT_FALSE(model->openingFastTrack.get());
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(model->toast.get()->text, "Couldn't open Fast Track. Check your connection and try again.");
  clock->advance(2.9);
  EXPECT_TRUE(model->toast.get());
  clock->advance(0.2);
  EXPECT_FALSE(model->toast.get()) << "the failure shows for 3 s";

  // A tap while a request is under way sends nothing and says nothing.
  model->openingFastTrack.set(true);
  runTask(model->openFastTrack());
  EXPECT_TRUE(model->openingFastTrack.get());
  EXPECT_FALSE(model->toast.get());
  setURLOpener({});
  EXPECT_TRUE(opened.empty());
}

TEST_F(DeepLinkTest, NothingHappensWithoutASessionAndAPendingRouteIsLostThen) {
  model->onboarding.setSession(false);
  // The sheet is up before the links, so the expected place also shows that not even the "do"
  // links close it.
  model->presentSheet(AppSheet{AppSheet::Plain::invite});
  for (const std::string link : {"quorvel://today",
                                 "quorvel://week",
                                 "quorvel://schedule",
                                 "quorvel://calendar/2025-03-20",
                                 "quorvel://exams",
                                 "quorvel://exam/E1",
                                 "quorvel://friends",
                                 "quorvel://free",
                                 "quorvel://invitations",
                                 "quorvel://meetup/M1",
                                 "quorvel://menu",
                                 "quorvel://do/scan-event",
                                 "quorvel://do/scan-schedule",
                                 "quorvel://do/scan-exams",
                                 "quorvel://do/new-event",
                                 "quorvel://do/new-class",
                                 "quorvel://do/meet",
                                 "quorvel://do/my-code",
                                 "quorvel://do/scan-code",
                                 "quorvel://do/fast-track",
                                 "quorvel://do/present-card",
                                 "quorvel://do/propose?friends=a",
                                 "quorvel://friend/ABCDE23456",
                                 "quorvel://card",
                                 "quorvel://profile",
                                 "quorvel://feed"}) {
    // Nothing is reset between the links, so a change made by one would also show in the places
    // after it.
    EXPECT_EQ(placeAfter(link), "today/month/invite") << link;
    EXPECT_EQ(model->friendsRoute.get(), FriendsRoute{}) << link;
  }
  EXPECT_FALSE(model->calendarFocus.get());
  EXPECT_FALSE(model->eventScanPending.get());
  EXPECT_FALSE(model->cardPresentPending.get());
  model->openNotificationRoute(NotificationRoute{NotificationRoute::Chat{"m1"}});
  EXPECT_EQ(model->chatRequest.get(), std::nullopt);
  // Consumed once without a session and once with one. The second call finds nothing, so the tab
  // stays on today.
  writePendingRoute("profile");
  model->consumePendingRoute();
  model->onboarding.setSession(true);
  model->consumePendingRoute();
  EXPECT_EQ(model->tab.get(), AppTab::today) << "the route was taken and dropped";
}

TEST_F(DeepLinkTest, ArgumentsThatDoNotFitChangeOnlyWhatComesBeforeTheirCheck) {
  const std::optional<Date> focus = model->calendarFocus.get();
  // The mode and the tab change although the day does not read; only the focus keeps its value.
  EXPECT_EQ(placeAfter("quorvel://calendar/tomorrow"), "calendar/month");
  EXPECT_EQ(model->calendarFocus.get(), focus);
  EXPECT_EQ(placeAfter("quorvel://exam/unknown"), "calendar/exams");
  // The scheme does not match, so the place is the one the link before it left.
  EXPECT_EQ(placeAfter("other://today"), "calendar/exams");
  EXPECT_EQ(placeAfter("quorvel://Today"), "calendar/exams") << "route names are compared exactly";
  model->presentSheet(AppSheet{AppSheet::Plain::invite});
  open("quorvel://do");
  EXPECT_TRUE(model->sheet.get()) << "no action: not even the sheet closes";
  // "menu" is a route but not an action. The sheet closes all the same, because that happens
  // before the action is compared.
  open("quorvel://do/menu");
  EXPECT_FALSE(model->sheet.get());
  open("quorvel://meetup");
  EXPECT_EQ(model->friendsRoute.get(), FriendsRoute{.mode = FriendsRoute::Mode::invitations});
  open("quorvel://meetup/M1");
  EXPECT_EQ(model->friendsRoute.get().invitation, "M1");
}

TEST_F(DeepLinkTest, AProposalKeepsKnownFriendsInTheLinksOrderAndOpensTheMeetSheetAnyway) {
  model->friends.setState(FriendsState{.friends = {"b", "c"}});
  // The unknown a and the empty piece are dropped, and the repeated b is kept, which leaves b, c,
  // b.
  open("quorvel://do/propose?friends=a,,b,c,b&day=Monday&time=18:00");
  EXPECT_EQ(model->friendsRoute.get().mode, FriendsRoute::Mode::free);
  // Exactly the delay of the sheet: it is due at 0.35 s, not after it.
  clock->advance(0.35);
  EXPECT_EQ(model->sheet.get(), (AppSheet{AppSheet::Meet{MeetDraft{{"b", "c", "b"}, "Monday", "18:00"}}}));
  // Without a query the draft has no friends, day or time, and the sheet opens with it.
  open("quorvel://do/propose");
  clock->advance(0.35);
  EXPECT_EQ(model->sheet.get(), (AppSheet{AppSheet::Meet{MeetDraft{}}}));
}

TEST_F(DeepLinkTest, TheBlankClassTakesTheClocksWeekdayAndAnEmptyTimetableScansToReplace) {
  // Sunday is weekday 1 in the calendar and 6 as a class day, the end of the week that Monday
  // starts with 0.
  model->clock->setDate(*Calendar::current().date(2025, 3, 9, 23));  // a Sunday
  EXPECT_EQ(model->blankClass().day, 6);
  EXPECT_EQ(model->blankEvent().date, "2025-03-09");
  model->clock->setDate(*Calendar::current().date(2025, 3, 10, 8));
  EXPECT_EQ(model->blankClass().day, 0);
  open("quorvel://do/scan-schedule");
  clock->advance(0.35);
  EXPECT_EQ(model->sheet.get(), (AppSheet{AppSheet::Scan{ScanMode::replace}}));
  // One class is enough to make the timetable non-empty, so the same link now opens the scan
  // without a preset mode.
  model->schedule.setClasses({model->blankClass()});
  open("quorvel://do/scan-schedule");
  clock->advance(0.35);
  EXPECT_EQ(model->sheet.get(), (AppSheet{AppSheet::Scan{std::nullopt}}));
}

TEST_F(DeepLinkTest, APendingRouteIsRoutedLikeItsLinkWithinThirtySeconds) {
  writePendingRoute("card");
  clock->advance(10);
  model->consumePendingRoute();
  EXPECT_EQ(model->tab.get(), AppTab::card);
  writePendingRoute("profile");
  // At exactly 30 s the route is too old, so the tab stays on the card from the first route; 10 s
  // was still in time.
  clock->advance(30);
  model->consumePendingRoute();
  EXPECT_EQ(model->tab.get(), AppTab::card);
}

TEST_F(DeepLinkTest, TappedNotificationsOpenTheirPlace) {
  Exam exam;
  exam.id = "E1";
  exam.date = "2025-03-12";
  model->exams.setItems({exam});
  // A chat notification sets two things: the chat to open and the friends route with the meetup as
  // its invitation.
  model->openNotificationRoute(NotificationRoute{NotificationRoute::Chat{"m1"}});
  EXPECT_EQ(model->chatRequest.get(), "m1");
  EXPECT_EQ(model->friendsRoute.get(), (FriendsRoute{.mode = FriendsRoute::Mode::invitations, .invitation = "m1"}));
  model->openNotificationRoute(NotificationRoute{NotificationRoute::Friend{"f1"}});
  // The route is replaced as a whole: the invitation of the chat before it is gone.
  EXPECT_EQ(model->friendsRoute.get(), FriendsRoute{.detail = "f1"});
  model->sheet.set(std::nullopt);
  model->openNotificationRoute(NotificationRoute{NotificationRoute::Exam{"e1"}});
  // The exam sheet of a notification is due by 0.3 s, sooner than the 0.35 s of an exam link.
  clock->advance(0.3);
  EXPECT_EQ(model->sheet.get(), std::nullopt) << "an exam id matches exactly";
  model->openNotificationRoute(NotificationRoute{NotificationRoute::Exam{"E1"}});
  clock->advance(0.3);
  EXPECT_EQ(model->sheet.get(), (AppSheet{AppSheet::Exam{.exam = exam, .isNew = false}}));
  EXPECT_EQ(model->calendarMode.get(), CalendarMode::exams);
  model->openNotificationRoute(NotificationRoute{NotificationRoute::ClassChange{"2025-03-14"}});
  EXPECT_EQ(model->tab.get(), AppTab::calendar);
  EXPECT_EQ(model->calendarFocus.get(), dayFormatter().parse("2025-03-14"));
  model->openNotificationRoute(NotificationRoute{NotificationRoute::ClassReminder{}});
  EXPECT_EQ(model->tab.get(), AppTab::today);
}

TEST_F(DeepLinkTest, MenuCommandsWaitForTheSessionAndThePageGetsOnlyTheKeysTheBrowserLeavesIt) {
  model->onboarding.setSession(false);
  // Made while there is no session. The same object handles keys after the session starts, so it
  // reads the session when asked.
  const AppCommands commands(model);
  std::vector<std::string> enabled;
  for (const AppCommand& command : commands.commands())
    if (command.enabled) enabled.push_back(command.title);
  EXPECT_EQ(enabled, std::vector<std::string>{"Check for Updates…"});
  // A false result means the key was not taken, here because the command is not enabled yet.
  EXPECT_FALSE(commands.handleKey({.key = ",", .command = true}));
  model->onboarding.setSession(true);
  EXPECT_TRUE(commands.handleKey({.key = ",", .command = true}));
  EXPECT_EQ(model->tab.get(), AppTab::profile);
  EXPECT_FALSE(commands.handleKey({.key = "1", .command = true})) << "the browser keeps its tab keys";
  EXPECT_TRUE(commands.handleKey({.key = "k", .command = true, .shift = true}));
  EXPECT_EQ(model->tab.get(), AppTab::card);

  std::vector<std::string> goMenu;
  for (const AppCommand& command : commands.commands())
    if (command.menu == "Go") goMenu.push_back(command.title);
  // The whole menu is compared in order, repeats included: Notifications stands in it twice, and
  // the student card under two spellings.
  EXPECT_EQ(goMenu,
            (std::vector<std::string>{"Today", "Schedule", "Friends", "Calendar", "Profile", "Exams", "Notifications",
                                      "Student card", "Cafeteria", "Notifications", "Student Card"}));
  // The sheet is checked without moving the clock, so the command shows it at once, unlike the
  // delayed sheet of the new-class link.
  for (const AppCommand& command : commands.commands())
    if (command.title == "New Class") command.perform();
  ASSERT_TRUE(model->sheet.get());
  EXPECT_TRUE(model->sheet.get()->id().starts_with("edit-"));
  EXPECT_EQ(model->tab.get(), AppTab::schedule);
}

TEST_F(DeepLinkTest, FinishingOnboardingLocallyCountsTheClassesFound) {
  ClassItem flagged = model->blankClass();
  flagged.flagged = true;
  std::vector<ClassItem> classes(12, model->blankClass());
  // The first three of the twelve are flagged, which gives the 12 and the 3 of the toast.
  for (int index = 0; index < 12; ++index) classes[index] = index < 3 ? flagged : model->blankClass();
  // The outcome below has no email, so the stored one must survive it.
  model->profile.setProfile(Profile{.email = "kept@uni.example"});
  model->applyOnboarding(
      OnboardingOutcome{.name = "", .about = AboutAnswers{.country = "germany"}, .classes = classes});
  EXPECT_EQ(model->toast.get()->text, "We found 12 classes. 3 need a quick check.");
  EXPECT_EQ(model->profile.profile().email, "kept@uni.example");
  EXPECT_TRUE(model->profile.profile().outsideEurozone) << "euro-area names are compared exactly";
  EXPECT_EQ(model->tab.get(), AppTab::schedule);
  EXPECT_TRUE(model->onboarding.session());
  EXPECT_EQ(model->scheduleWrites.get(), 0) << "applying sends nothing";
  // No class is flagged this time, so the toast leaves out the sentence about a check.
  model->applyOnboarding(OnboardingOutcome{.name = "Ana", .classes = {model->blankClass()}});
  EXPECT_EQ(model->toast.get()->text, "We found 1 classes.");
}

}  // namespace
}  // namespace quorvel
