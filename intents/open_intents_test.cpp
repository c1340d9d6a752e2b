// The open intents: the routes they leave, what a fresh intent opens, the notification
// that tells the process, and what the registry offers of them.
#include <gtest/gtest.h>

#include "intents/open_app_intent.h"
#include "intents/open_shortcut_intent.h"
#include "intents/quorvel_intents.h"
#include "model/shared_storage.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/notifycenter/notification_center.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/testing/run_task.h"
#include "services/widgetbridge/pending_route.h"

namespace quorvel {
namespace {

// Registers the intents before each test; the container and the clock are members, so both are set
// up before the registration runs.
class OpenIntentsTest : public testing::Test {
protected:
  void SetUp() override { registerQuorvelIntents(); }

  TemporaryContainer container;
  // Holds the time at a known second, which the stamp test expects to find unchanged in the stored
  // record.
  ScopedManualClock clock{Date::fromUnixSeconds(1741604400)};
};

TEST_F(OpenIntentsTest, EveryShortcutLeavesItsRouteAndCardIsTheOpenAppRoute) {
  const std::vector<std::pair<WAction, std::string>> routes = {
      {WAction::scanEvent, "do/scan-event"},
      {WAction::scanSchedule, "do/scan-schedule"},
      {WAction::scanExams, "do/scan-exams"},
      {WAction::newEvent, "do/new-event"},
      {WAction::newClass, "do/new-class"},
      {WAction::meet, "do/meet"},
      {WAction::myCode, "do/my-code"},
      {WAction::scanCode, "do/scan-code"},
      {WAction::card, "card"},
      {WAction::presentCard, "do/present-card"},
      {WAction::freeTogether, "free"},
      {WAction::menu, "menu"},
      {WAction::calendar, "calendar"},
      {WAction::exams, "exams"},
      {WAction::invitations, "invitations"},
      {WAction::schedule, "schedule"},
      {WAction::today, "today"},
      {WAction::friends, "friends"},
  };
  // A shortcut added to WAction without a row here changes the count and stops the test. The check
  // compares numbers alone, so a row repeated in place of another would pass it.
  ASSERT_EQ(allCases<WAction>().size(), routes.size());
  for (const auto& [action, expected] : routes) {
    runTask(OpenShortcutIntent(action).perform());
    // The route is taken after each perform, before the next one writes its own, so a mismatch
    // belongs to the action named in the message.
    EXPECT_EQ(takePendingRoute(), expected) << rawValue(action);
  }
  runTask(OpenAppIntent().perform());
  EXPECT_EQ(takePendingRoute(), "card");
  // A fresh intent has a usable target without arguments.
  EXPECT_EQ(OpenShortcutIntent().target.value, WAction::scanEvent);
}

TEST_F(OpenIntentsTest, APendingRouteIsStampedNowAndAnnouncedInTheWritingProcess) {
  int announced = 0;
  // Delivery on the posting thread lets the counter be a plain int that is read right after the
  // perform, without waiting for a queue.
  const ObserverToken token = NotificationCenter::defaultCenter().addObserver(
      std::string(pendingRouteDidSet), NotificationCenter::Delivery::postingThread,
      [&](const Notification&) { ++announced; });
  // Goes through the registry by name with a raw string, so the reading of the argument is tested
  // along with the route: "presentCard" becomes "do/present-card".
  runTask(IntentRegistry::shared().perform("OpenShortcutIntent", {{"target", "presentCard"}}));
  // The observer refers to a local counter, so it must be gone before the test returns.
  NotificationCenter::defaultCenter().removeObserver(token);
  EXPECT_EQ(announced, 1);
  const std::optional<nlohmann::ordered_json> record = sharedDefaults().dictionary(pendingRouteKey);
  // The lines below dereference the record, so a missing one ends the test here.
  ASSERT_TRUE(record);
  EXPECT_EQ(record->at("route"), "do/present-card");
  // The stamp is in Unix seconds and equals the fixture's clock.
  EXPECT_DOUBLE_EQ(record->at("at").get<double>(), 1741604400.0);
}

TEST_F(OpenIntentsTest, ShortcutRawValuesAreTheCaseNamesExactly) {
  EXPECT_EQ(enumFromRaw<WAction>("scanEvent"), WAction::scanEvent);
  EXPECT_EQ(enumFromRaw<WAction>("ScanEvent"), std::nullopt);
  EXPECT_EQ(enumFromRaw<WAction>(""), std::nullopt);
  EXPECT_EQ(caseDisplay(WAction::presentCard),
            (DisplayRepresentation{.title = "Show student card", .subtitle = "Full screen, ready to scan"}));
  EXPECT_EQ(symbolName(WAction::presentCard), "rectangle.portrait.and.arrow.forward");
  EXPECT_EQ(shortTitle(WAction::freeTogether), "Free time");
  // An unknown raw value is an error for the caller; it does not fall back to the default target,
  // scanEvent.
  EXPECT_THROW(runTask(IntentRegistry::shared().perform("OpenShortcutIntent", {{"target", "ScanEvent"}})), IntentError);
}

TEST_F(OpenIntentsTest, OnlyOpenQuorvelIsDiscoverable) {
  std::vector<std::string> discoverable;
  // Goes through the whole registry rather than a list of names, so a newly registered intent that
  // is discoverable fails the comparison below.
  for (const IntentDefinition* intent : IntentRegistry::shared().all())
    if (intent->metadata.discoverability == Discoverability::discoverable)
      discoverable.push_back(intent->metadata.title);
  EXPECT_EQ(discoverable, std::vector<std::string>{"Open Quorvel"});
  const IntentDefinition* open = IntentRegistry::shared().find("OpenAppIntent");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->metadata.opensApp, OpensApp::opensApp);
  // The at() calls throw on a missing entry, which fails the test instead of reading out of range.
  EXPECT_EQ(open->parameters.at(0).enumeration->cases.at(0).display.title, "Student card");
  EXPECT_EQ(open->parameters.at(0).enumeration->typeTitle, "Destination");
  // These intents act without opening the app, yet run in its process while it is running, so both
  // settings are checked for each.
  for (const char* name : {"AnswerMeetupIntent", "AnswerFriendIntent", "PauseSharingIntent"}) {
    const IntentDefinition* interactive = IntentRegistry::shared().find(name);
    ASSERT_NE(interactive, nullptr) << name;
    EXPECT_EQ(interactive->metadata.runsIn, RunsIn::appWhenRunning) << name;
    EXPECT_EQ(interactive->metadata.opensApp, OpensApp::staysInBackground) << name;
    EXPECT_EQ(interactive->metadata.description, std::nullopt) << name;
  }
}

}  // namespace
}  // namespace quorvel
