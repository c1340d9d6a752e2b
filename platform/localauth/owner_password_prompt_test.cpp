/*
 * Drives the password prompt through a simulated page: a request is started as a task, the page
 * settles so the alert appears, then typing, tapping or dismissing produces the answer that is
 * compared. The answers are nested optionals, which keep a request still waiting apart from one
 * that was cancelled.
 */
#include "platform/localauth/owner_password_prompt.h"

#include <gtest/gtest.h>

#include "platform/runtime/task.h"
#include "platform/ui/testing/view_tester.h"
#include "platform/ui/view/views.h"

namespace quorvel {
namespace {

using Answer = std::optional<std::optional<std::string>>;

// Asks in a task of its own and keeps what the prompt answered.
void ask(OwnerPasswordPrompt& prompt, AuthRequest request, Answer& answer) {
  (void)Task::start([&prompt, request, &answer]() -> Awaitable<void> {
    std::optional<std::string> typed = co_await prompt.ask(request);
    // The outer optional is filled only here: empty means no reply yet, while one holding an empty
    // inner optional means cancelled.
    answer = typed;
  });
}

class OwnerPasswordPromptTest : public ::testing::Test {
protected:
  // Declared before the page, whose builder uses it, so it is constructed first and destroyed
  // last.
  OwnerPasswordPrompt prompt;
  ViewTester page{[this](ViewContext&) { return prompt.presented(views::Text("Card")); }};
};

TEST_F(OwnerPasswordPromptTest, AnswersWithTheTypedPasswordOrNoneWhenCancelled) {
  Answer confirmed, cancelled;
  ask(prompt, {.reason = "Show your locker code", .cancelTitle = "Not now"}, confirmed);
  page.settle();
  ASSERT_TRUE(page.shows("Show your locker code"));
  page.type(ViewTester::label("Password"), "s3cret");
  page.tap(ViewTester::text("OK"));
  EXPECT_EQ(confirmed, Answer(std::optional<std::string>("s3cret")));
  EXPECT_FALSE(page.exists(ViewTester::text("Show your locker code")));

  ask(prompt, {.reason = "Remove your card", .cancelTitle = "Not now"}, cancelled);
  page.settle();
  EXPECT_TRUE(page.shows("Remove your card"));
  page.tap(ViewTester::text("Not now"));
  EXPECT_EQ(cancelled, Answer(std::optional<std::string>()));
  EXPECT_FALSE(page.shows("Remove your card"));
}

// The second ask answers the first with none and clears the typed text, so "half" must not leak
// into the new request. Tapping OK then gives an empty password, which is still an answer and not
// a cancel.
TEST_F(OwnerPasswordPromptTest, ANewerRequestCancelsTheOneOnScreenAndStartsEmpty) {
  Answer first, second;
  ask(prompt, {.reason = "First", .cancelTitle = "Cancel"}, first);
  page.settle();
  page.type(ViewTester::label("Password"), "half");
  ask(prompt, {.reason = "Second", .cancelTitle = "Cancel"}, second);
  page.settle();
  EXPECT_EQ(first, Answer(std::optional<std::string>()));
  EXPECT_TRUE(page.shows("Second"));
  page.tap(ViewTester::text("OK"));
  EXPECT_EQ(second, Answer(std::optional<std::string>(""))) << "nothing typed for the second request";
}

TEST_F(OwnerPasswordPromptTest, ClosingTheAlertAnyOtherWayCancels) {
  Answer answer;
  ask(prompt, {.reason = "Show your locker code", .cancelTitle = "Cancel"}, answer);
  page.settle();
  // Neither button's action runs here, so the cancel has to come from the check that the alert's
  // binding posts to the main queue.
  page.dismissPresentation();
  EXPECT_EQ(answer, Answer(std::optional<std::string>()));
  EXPECT_FALSE(page.shows("Show your locker code"));
}

}  // namespace
}  // namespace quorvel
