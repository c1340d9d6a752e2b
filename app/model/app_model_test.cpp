// The model's construction and state: what it loads, the setters that carry behaviour,
// which writes notify, and the guards that keep a signed-out device from sending.
#include "app/model/app_model.h"
#include "app/model/testing/app_model_probe.h"

#include <gtest/gtest.h>

#include "app/model/testing/app_model_fixture.h"
#include "model/exam_store.h"
#include "model/schedule_store.h"
#include "model/shared_storage.h"
#include "platform/defaults/defaults.h"
#include "platform/image/test_bitmap.h"
#include "platform/observation/testing/notification_counter.h"
#include "platform/runtime/testing/run_task.h"
#include "stores/card_store.h"
#include "stores/meetup.h"
#include "stores/meetup_reminder_store.h"
#include "stores/meetup_store.h"
#include "stores/menu_store.h"
#include "stores/onboarding_store.h"
#include "stores/scan_consent.h"
#include "stores/school_directory.h"

namespace quorvel {
namespace {

using AppModelStateTest = AppModelTest;

// Exams from this helper differ only in id and date, so comparing two vectors of them turns on
// those two fields and on their order.
Exam examOn(std::string id, std::string date) {
  Exam exam;
  exam.id = std::move(id);
  exam.subject = "Physics";
  exam.date = std::move(date);
  return exam;
}

// The start is 86400 seconds, one day, after appModelTestNow, so the meetup lies ahead of the
// test's time whatever the real date is.
Meetup meetup(std::string id) {
  Meetup item;
  item.id = std::move(id);
  item.place = "Library";
  item.startsAt = appModelTestNow + 86400;
  item.createdAt = appModelTestNow;
  return item;
}

TEST_F(AppModelStateTest, StartsEmptyWhenNothingIsSavedAndCountsUndecodableValuesAsAbsent) {
  EXPECT_TRUE(model->exams.items().empty());
  EXPECT_TRUE(model->meetups.items().empty());
  EXPECT_TRUE(model->meetupReminders.leads().empty());
  EXPECT_TRUE(model->scanConsent.dates().empty());
  EXPECT_FALSE(model->getAppButtonDismissed());

  // The first model is destroyed before the stored values change beneath it, and makeModel then
  // has to read all four keys afresh.
  model.reset();
  for (const char* key :
       {"quorvel.exams.v1", "quorvel.meetups.v1", "quorvel.meetupreminders.v1", "quorvel.scanconsent.v1"})
    sharedDefaults().setData(key, "{not json");
  model = makeModel();
  EXPECT_TRUE(model->exams.items().empty());
  EXPECT_TRUE(model->meetups.items().empty());
  EXPECT_TRUE(model->meetupReminders.leads().empty());
  EXPECT_TRUE(model->scanConsent.dates().empty());
}

TEST_F(AppModelStateTest, LoadsTheSavedValuesOfTheStoresWithoutALoaderOfTheirOwn) {
  model.reset();
  // The later date and higher id come first on purpose: a load that sorted by either would return
  // E-1 first and fail the comparison below.
  const std::vector<Exam> saved = {examOn("E-2", "2025-06-02"), examOn("E-1", "2025-06-01")};
  saveStoredArray(saved, "quorvel.exams.v1");
  saveStoredArray(std::vector<Meetup>{meetup("m-1")}, "quorvel.meetups.v1");
  // The reminders and the consent dates are written as raw JSON, which pins their stored shape: an
  // object from meetup id to a list of leads, and one from a name to a timestamp.
  sharedDefaults().setData("quorvel.meetupreminders.v1", R"({"m-1":[30,10]})");
  sharedDefaults().setData("quorvel.scanconsent.v1", R"({"schedule":1700000000})");

  model = makeModel();
  EXPECT_EQ(model->exams.items(), saved) << "in stored order";
  ASSERT_EQ(model->meetups.items().size(), 1u);
  EXPECT_EQ(model->meetups.items()[0].id, "m-1");
  // The leads come back as 30 then 10, so loading must keep their saved order too.
  EXPECT_EQ(model->meetupReminders.leadsForMeetup("m-1"), (std::vector<std::int64_t>{30, 10}));
  EXPECT_EQ(model->scanConsent.dates(), (std::map<std::string, double>{{"schedule", 1700000000}}));
}

TEST_F(AppModelStateTest, RemembersThatTheGetAppButtonWasDismissed) {
  model->setGetAppButtonDismissed(true);
  // This flag lives in the standard defaults, not in the shared ones that hold the stores' values.
  // Naming the key here makes a renamed key fail the test instead of silently forgetting the
  // user's choice.
  EXPECT_TRUE(Defaults::standard().boolean("macGetAppDismissed"));
  // The new model is built before the assignment destroys the old one, so the flag has to be saved
  // by the setter itself and not on destruction.
  model = makeModel();
  EXPECT_TRUE(model->getAppButtonDismissed());
  model->setGetAppButtonDismissed(false);
  model = makeModel();
  EXPECT_FALSE(model->getAppButtonDismissed());
}

// A school the directory knows, with the features given.
void knowSchool(AppModel& model, std::optional<bool> verified, std::vector<std::string> features,
                std::string stateSlug = "lakeside") {
  SchoolInfo lakeside;
  lakeside.slug = "lakeside";
  lakeside.name = "Lakeside";
  // Only Lakeside receives the features. Northfield has none set, and a stateSlug that matches
  // neither entry stands for a school missing from the directory.
  lakeside.features = std::move(features);
  SchoolInfo northfield;
  northfield.slug = "northfield";
  northfield.name = "Northfield";
  model.schools.setAll({lakeside, northfield});
  // The state is copied, changed and set back whole, so the onboarding fields not named here keep
  // their values.
  OnboardingState state = model.onboarding.state();
  state.schoolSlug = std::move(stateSlug);
  state.schoolVerified = verified;
  model.onboarding.setState(state);
}

TEST_F(AppModelStateTest, TheMenuCopiesBothNamesOfEachDishAnEmptyEnglishOneIncludedAndAMissingOneAsNone) {
  ScriptedService service;
  model = signedInModel(service);
  knowSchool(*model, true, {"menu"});
  // The first three rows differ in name_en: empty, filled and null. The fourth has a kind the menu
  // does not know, so four rows become three dishes, and the indexes below follow the order soup,
  // main, vegetarian.
  service.reply("/rest/v1/cafeteria_menu",
                R"([{"date":"2025-03-10","kind":"soup","position":1,"name_pt":"Sopa","name_en":""},
    {"date":"2025-03-10","kind":"main","position":1,"name_pt":"Bacalhau","name_en":"Cod"},
    {"date":"2025-03-10","kind":"vegetarian","position":1,"name_pt":"Caril","name_en":null},
    {"date":"2025-03-10","kind":"brunch","position":1,"name_pt":"Outro","name_en":"Other"}])");
  runTask(model->refreshMenu());
  ASSERT_EQ(model->menu.dishes().size(), 3u) << "an unknown kind is dropped";
  // An optional holding an empty string and an optional holding nothing compare unequal, so this
  // check and the one for the third dish cannot both pass if the two cases are merged.
  EXPECT_EQ(model->menu.dishes()[0].nameEN, std::optional<std::string>("")) << "an empty English name stays empty";
  EXPECT_EQ(model->menu.dishes()[1].nameEN, std::optional<std::string>("Cod"));
  EXPECT_EQ(model->menu.dishes()[2].nameEN, std::nullopt)
      << "a dish without an English name goes by its Portuguese one";
}

TEST_F(AppModelStateTest, RequestFlagsFallBackAndOpenTheirTab) {
  struct Case {
    std::string name;
    std::function<void(AppModel&)> request;
    // Empty when the request must leave the tab where it was.
    std::optional<AppTab> opened;
  };
  const std::vector<Case> cases = {
      {"feed", [](AppModel& m) { m.setFeedOpen(true); }, AppTab::notifications},
      {"card", [](AppModel& m) { m.setCardOpen(true); }, AppTab::card},
      {"menu at a verified school with the menu",
       [](AppModel& m) {
         // The school is set up before the flag, because the tab is checked straight after the
         // request and nothing would raise the request again.
         knowSchool(m, true, {"locker", "menu"});
         m.setMenuOpen(true);
       },
       AppTab::menu},
      {"menu at an unverified school",
       [](AppModel& m) {
         knowSchool(m, false, {"menu"});
         m.setMenuOpen(true);
       },
       std::nullopt},
      {"menu at a school never verified",
       [](AppModel& m) {
         // An unset verification is a third state beside true and false, and it must refuse the
         // menu just as false does.
         knowSchool(m, std::nullopt, {"menu"});
         m.setMenuOpen(true);
       },
       std::nullopt},
      {"menu at a school the directory lacks",
       [](AppModel& m) {
         knowSchool(m, true, {"menu"}, "elsewhere");
         m.setMenuOpen(true);
       },
       std::nullopt},
      {"menu at a school without it",
       [](AppModel& m) {
         knowSchool(m, true, {"locker"});
         m.setMenuOpen(true);
       },
       std::nullopt},
  };
  for (const Case& check : cases) {
    // A fresh model for each case keeps the feed page, which the first case leaves open, from
    // reaching the later ones.
    model = makeModel();
    // No case opens the schedule tab, so starting there tells a request that switched tabs from
    // one that was refused.
    model->tab.set(AppTab::schedule);
    check.request(*model);
    EXPECT_EQ(model->tab.get(), check.opened.value_or(AppTab::schedule)) << check.name;
    // The card and menu flags read false again even after a request that was granted: they act as
    // one-time requests, while the feed flag holds its value.
    EXPECT_FALSE(model->cardOpen() || model->menuOpen()) << check.name;
    EXPECT_EQ(model->feedOpen(), check.name == "feed") << check.name << ": the feed page stays until it is closed";
  }
}

TEST_F(AppModelStateTest, OpeningTheFeedOnItsOwnTabNotifiesNoTabObserver) {
  // The tab is set before the counter exists, so this write is not counted and the zero below
  // speaks for setFeedOpen alone.
  model->tab.set(AppTab::notifications);
  NotificationCounter tabChanges([&] { model->tab.get(); });
  model->setFeedOpen(true);
  EXPECT_EQ(model->tab.get(), AppTab::notifications);
  EXPECT_TRUE(model->feedOpen());
  EXPECT_EQ(tabChanges.count, 0);
  model->selectTab(AppTab::today);
  EXPECT_FALSE(model->feedOpen()) << "a tab switch closes the feed page";
  // The tab switch has just closed the feed, so it is opened again; otherwise the next check would
  // pass without setCardOpen doing anything.
  model->setFeedOpen(true);
  model->setCardOpen(true);
  EXPECT_FALSE(model->feedOpen()) << "so does opening the card";
}

TEST_F(AppModelStateTest, EqualWritesNotifyNobodyButEveryToastNotifies) {
  const AppSheet invite{AppSheet::Plain::invite};
  model->sheet.set(invite);
  model->friendsRoute.set(FriendsRoute{.mode = FriendsRoute::Mode::free});
  model->tab.set(AppTab::exams);
  NotificationCounter sheetChanges([&] { model->sheet.get(); });
  NotificationCounter routeChanges([&] { model->friendsRoute.get(); });
  NotificationCounter tabChanges([&] { model->tab.get(); });
  NotificationCounter toastChanges([&] { model->toast.get(); });

  model->sheet.set(invite);
  // This route is built anew, so the write can only go unnoticed if routes are compared by value.
  model->friendsRoute.set(FriendsRoute{.mode = FriendsRoute::Mode::free});
  model->tab.set(AppTab::exams);
  EXPECT_EQ(sheetChanges.count + routeChanges.count + tabChanges.count, 0);

  // Both scan sheets have the id "scan". Going from invite to add and from add to replace makes
  // two changes, which holds only if the whole value is compared and not the id.
  model->sheet.set(AppSheet{AppSheet::Scan{ScanMode::add}});
  model->sheet.set(AppSheet{AppSheet::Scan{ScanMode::replace}});
  EXPECT_EQ(sheetChanges.count, 2) << "the same id with another payload is a change";
  model->sheet.set(std::nullopt);
  // The sheet is already empty here, so the count goes from 2 to 3 and not to 4.
  model->sheet.set(std::nullopt);
  EXPECT_EQ(sheetChanges.count, 3);

  model->toast.set(std::nullopt);
  // This write equals the one before it and still counts, unlike the sheet above.
  model->toast.set(std::nullopt);
  EXPECT_EQ(toastChanges.count, 2);
}

TEST_F(AppModelStateTest, BlockedAccountIDsLeaveOutBlockedAddresses) {
  // The third entry has both an email and an account, so the filter has to go by isAccount and not
  // by whether an address is present.
  model->blocked.set({{.id = "u-1", .name = "Ana", .isAccount = true},
                      {.id = "email:x@uni.example", .email = "x@uni.example", .isAccount = false},
                      {.id = "u-2", .name = "Bea", .email = "bea@uni.example", .isAccount = true}});
  EXPECT_EQ(model->blockedAccountIDs(), (std::set<std::string>{"u-1", "u-2"}));
}

TEST_F(AppModelStateTest, SignedOutEditsStartNoBackendWork) {
  ASSERT_FALSE(model->isSignedIn());
  model->onboarding.setSession(true);
  ASSERT_FALSE(model->isSignedIn()) << "the session flag alone is no signed-in user";

  ClassItem item;
  item.id = "C-1";
  item.subject = "Maths";
  model->schedule.upsert(item);
  model->schedule.remove("C-1");
  // The class was just removed, so the import brings C-1 back before the next line marks it as
  // skipped.
  model->schedule.importClasses({item}, ImportMode::replace);
  model->schedule.overrides.markSkipped("C-1", appModelTestNow);
  model->exams.upsert(examOn("E-1", "2025-06-01"));
  model->exams.remove({"E-1"});
  runTask(model->card.saveImages(Image::decode(testing::patternBitmap(40, 30))));
  // This callback and the other on... calls below are invoked by hand, so their signed-out guards
  // are exercised directly.
  model->card.onImagesSaved(model->card.front(), nullptr);
  model->card.setDetails(CardDetails{"Ana", "", ""});
  model->card.onRemoved();
  Profile edited = model->profile.profile();
  edited.name = "Ana";
  model->profile.setProfile(edited);
  model->profile.onPhotoChange(nullptr);

  EXPECT_EQ(model->scheduleWrites.get(), 0);
  EXPECT_EQ(model->examWrites.get(), 0);
  EXPECT_FALSE(AppModelProbe::scheduleQueue(*model));
  EXPECT_FALSE(AppModelProbe::examQueue(*model));
  EXPECT_FALSE(AppModelProbe::cardQueue(*model));
  EXPECT_FALSE(AppModelProbe::cardDetailsDebounce(*model));
  EXPECT_FALSE(AppModelProbe::profileSync(*model));
  // Moving the clock on gives delayed work a chance to come due before the toast is checked.
  clock->advance(5);
  EXPECT_FALSE(model->toast.get()) << "nothing was sent, so nothing failed";
}

TEST_F(AppModelStateTest, AnEndedSessionReturnsToOnboardingOnlyFromTheApp) {
  model->tab.set(AppTab::exams);
  model->auth.onSessionEnded();
  EXPECT_EQ(model->tab.get(), AppTab::exams) << "the session flag was already off";

  // The tab is still exams from the first half, so ending at today shows that this second call
  // moved it.
  model->onboarding.setSession(true);
  model->auth.onSessionEnded();
  EXPECT_FALSE(model->onboarding.session());
  EXPECT_EQ(model->tab.get(), AppTab::today);
}

}  // namespace
}  // namespace quorvel
