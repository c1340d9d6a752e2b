// The test setting's authentication: the typed password against the one it was given.
#include "platform/localauth/test_password_authentication.h"

#include <gtest/gtest.h>

#include "platform/runtime/testing/run_task.h"

namespace quorvel {
namespace {

// Runs each answer through a fresh authentication, so no case can affect the next.
TEST(TestPasswordAuthenticationTest, OnlyTheGivenPasswordAuthenticates) {
  struct Case {
    std::optional<std::string> typed;
    bool authenticated;
    std::optional<AuthErrorCode> error;
  };
  // "owner-pas" is one character short, which shows that a prefix is not enough. An empty string
  // is a typed answer and so counts as a wrong password, whereas no value at all is a cancel.
  const Case cases[] = {{"owner-pass", true, std::nullopt},
                        {"owner-pas", false, AuthErrorCode::authenticationFailed},
                        {"", false, AuthErrorCode::authenticationFailed},
                        {std::nullopt, false, AuthErrorCode::userCancel}};
  for (const Case& test : cases) {
    TestPasswordAuthentication owner{"owner-pass"};
    AuthRequest asked;
    // Keeps the request, so the reason can be checked even in the cases that are refused.
    owner.passwordPrompt = [&asked, typed = test.typed](AuthRequest request) -> Awaitable<std::optional<std::string>> {
      asked = std::move(request);
      co_return typed;
    };
    EXPECT_TRUE(owner.canEvaluatePolicy());
    const AuthOutcome outcome =
        runTask(owner.evaluatePolicy({.reason = "Show your locker code", .cancelTitle = "Cancel"}));
    EXPECT_EQ(outcome.context.has_value(), test.authenticated) << test.typed.value_or("(cancelled)");
    // On success the expected error is empty: an outcome carries a context or an error here, not
    // both.
    EXPECT_EQ(outcome.error, test.error) << test.typed.value_or("(cancelled)");
    EXPECT_EQ(asked.reason, "Show your locker code");
  }
}

// Having a password configured does not help: the prompt is checked first, and without one nothing
// can be typed.
TEST(TestPasswordAuthenticationTest, WithoutAPromptTheSystemCancels) {
  TestPasswordAuthentication owner{"owner-pass"};
  const AuthOutcome outcome =
      runTask(owner.evaluatePolicy({.reason = "Show your locker code", .cancelTitle = "Cancel"}));
  EXPECT_FALSE(outcome.context);
  EXPECT_EQ(outcome.error, AuthErrorCode::systemCancel);
}

}  // namespace
}  // namespace quorvel
