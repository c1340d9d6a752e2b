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
    Task::start(store.requestFullAccessToEvents(), [&](std::exception_ptr) { finished = true; });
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

}  // namespace
}  // namespace quorvel
