// The PAM authentication for the user running the tests. Whether that user has a usable
// password depends on the machine, so each case checks the branch the machine is on.
#include "platform/localauth/device_owner_authentication.h"

#include <gtest/gtest.h>

#include "platform/runtime/testing/run_task.h"

namespace quorvel {
namespace {

// Shows whether the prompt was reached at all, and with which request.
struct PromptRecord {
  int asked = 0;
  AuthRequest last;
};

// The record is captured by reference and must outlive the returned object; the answer is copied
// into the lambda.
PamAuthentication answering(PromptRecord& record, std::optional<std::string> answer) {
  PamAuthentication owner;
  owner.passwordPrompt = [&record, answer](AuthRequest request) -> Awaitable<std::optional<std::string>> {
    ++record.asked;
    record.last = std::move(request);
    co_return answer;
  };
  return owner;
}

const AuthRequest showCode{.reason = "Show your locker code", .cancelTitle = "Cancel"};

// The policy is evaluated before the prompt is called, so the count must stay at 0.
TEST(PamAuthenticationTest, WithoutAUsablePasswordNoPromptIsShown) {
  PromptRecord record;
  PamAuthentication owner = answering(record, "anything");
  if (owner.canEvaluatePolicy()) GTEST_SKIP() << "the user running the tests has a password";
  const AuthOutcome outcome = runTask(owner.evaluatePolicy(showCode));
  EXPECT_FALSE(outcome.context);
  EXPECT_EQ(outcome.error, AuthErrorCode::passcodeNotSet);
  EXPECT_EQ(record.asked, 0);
}

// The cancelled case returns before any password check, while the wrong password goes all the way
// through PAM. Both must have asked exactly once, with the request passed on unchanged.
TEST(PamAuthenticationTest, ACancelledPromptOrAWrongPasswordGivesNoContext) {
  struct Case {
    std::optional<std::string> typed;
    AuthErrorCode error;
  };
  const Case cases[] = {{std::nullopt, AuthErrorCode::userCancel},
                        {"certainly not the password \x01", AuthErrorCode::authenticationFailed}};
  for (const Case& test : cases) {
    PromptRecord record;
    PamAuthentication owner = answering(record, test.typed);
    // Skipping returns from the whole test, not just from this round of the loop; the machine's
    // answer would be the same for the other case.
    if (!owner.canEvaluatePolicy()) GTEST_SKIP() << "the user running the tests has no usable password";
    const AuthOutcome outcome = runTask(owner.evaluatePolicy(showCode));
    EXPECT_FALSE(outcome.context);
    EXPECT_EQ(outcome.error, test.error);
    EXPECT_EQ(record.asked, 1);
    EXPECT_EQ(record.last.reason, "Show your locker code");
    EXPECT_EQ(record.last.cancelTitle, "Cancel");
  }
}

TEST(PamAuthenticationTest, WithoutAPromptTheSystemCancels) {
  PamAuthentication owner;
  const AuthOutcome outcome = runTask(owner.evaluatePolicy(showCode));
  EXPECT_FALSE(outcome.context);
  // A missing password is reported ahead of a missing prompt, so the expected error depends on the
  // machine.
  EXPECT_EQ(outcome.error, owner.canEvaluatePolicy() ? AuthErrorCode::systemCancel : AuthErrorCode::passcodeNotSet);
}

}  // namespace
}  // namespace quorvel
