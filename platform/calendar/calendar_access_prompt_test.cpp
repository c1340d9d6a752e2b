#include "platform/calendar/calendar_access_prompt.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/container/testing/temporary_container.h"
#include "platform/runtime/task.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/ui/testing/view_tester.h"

namespace quorvel {
namespace {

const std::string promptTitle = "\u201CQuorvel\u201D Would Like Full Access to Your Calendar";

// A request waiting for the student's answer, each way it can go: the page shows the
// prompt only while it waits, and its button decides the stored status.
TEST(CalendarAccessPromptTest, ShowsWhileARequestWaitsAndItsButtonsAnswerIt) {
  struct Case {
    std::string button;
    EventAuthorizationStatus answered;
  };
  for (const Case& answer : {Case{"Allow Full Access", EventAuthorizationStatus::fullAccess},
                             Case{"Don\u2019t Allow", EventAuthorizationStatus::denied}}) {
    SCOPED_TRACE(answer.button);
    TemporaryContainer home;
    EventStore store(home.path() / "calendars", home.path() / "calendar-access.json");
    ViewTester page{[&store](ViewContext&) { return CalendarAccessPrompt(store); }};
    page.settle();
    EXPECT_FALSE(page.shows(promptTitle));

    bool finished = false;
    (void)Task::start(store.requestFullAccessToEvents(), [&](std::exception_ptr) { finished = true; });
    runMainQueueUntil([&] { return store.isAskingForAccess(); });
    page.settle();
    EXPECT_TRUE(page.shows(promptTitle));
    EXPECT_FALSE(finished);

    page.tap(ViewTester::text(answer.button));
    runMainQueueUntil([&] { return finished; });
    EXPECT_EQ(store.authorizationStatus(), answer.answered);
    page.settle();
    EXPECT_FALSE(page.shows(promptTitle));
  }
}

// After "Don't Allow" the settings page is the way back: its switch grants full access
// and takes it back, each answer kept for the next start, until the page is closed.
TEST(CalendarAccessPromptTest, TheSettingsPageGrantsAndTakesBackFullAccessUntilItIsClosed) {
  TemporaryContainer home;
  const auto accessFile = home.path() / "calendar-access.json";
  EventStore store(home.path() / "calendars", accessFile);
  store.setAuthorizationStatus(EventAuthorizationStatus::denied);
  ViewTester page{[&store](ViewContext&) { return CalendarAccessPrompt(store); }};
  page.settle();
  EXPECT_FALSE(page.exists(ViewTester::text("Full Calendar Access")));

  store.openSettingsPage();
  page.settle();
  page.toggle(ViewTester::text("Full Calendar Access"), SwitchTo::on);
  EXPECT_EQ(store.authorizationStatus(), EventAuthorizationStatus::fullAccess);
  EXPECT_EQ(EventStore(home.path() / "calendars", accessFile).authorizationStatus(),
            EventAuthorizationStatus::fullAccess);
  page.toggle(ViewTester::text("Full Calendar Access"), SwitchTo::off);
  EXPECT_EQ(store.authorizationStatus(), EventAuthorizationStatus::denied);
  EXPECT_EQ(EventStore(home.path() / "calendars", accessFile).authorizationStatus(), EventAuthorizationStatus::denied);
  page.tap(ViewTester::text("Done"));
  EXPECT_FALSE(store.isShowingSettingsPage());
  EXPECT_FALSE(page.exists(ViewTester::text("Full Calendar Access")));

  // Write-only access is not full access: the switch turns it into full access.
  store.setAuthorizationStatus(EventAuthorizationStatus::writeOnly);
  store.openSettingsPage();
  page.settle();
  page.toggle(ViewTester::text("Full Calendar Access"), SwitchTo::on);
  EXPECT_EQ(store.authorizationStatus(), EventAuthorizationStatus::fullAccess);
  page.dismissPresentation();
  EXPECT_FALSE(store.isShowingSettingsPage()) << "swiped away";
  EXPECT_FALSE(page.shows(promptTitle)) << "the page asks nothing";
}

}  // namespace
}  // namespace quorvel
