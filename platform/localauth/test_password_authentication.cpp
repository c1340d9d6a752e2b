/*
 * Asks the page for a password and compares it with the configured one; a missing prompt, a cancel
 * and a mismatch each end in their own error, without a context.
 */
#include "platform/localauth/test_password_authentication.h"

namespace quorvel {

Awaitable<AuthOutcome> TestPasswordAuthentication::evaluatePolicy(AuthRequest request) {
  if (!passwordPrompt) co_return AuthOutcome{.error = AuthErrorCode::systemCancel};
  const std::optional<std::string> typed = co_await passwordPrompt(std::move(request));
  if (!typed) co_return AuthOutcome{.error = AuthErrorCode::userCancel};
  if (*typed != password) co_return AuthOutcome{.error = AuthErrorCode::authenticationFailed};
  co_return AuthOutcome{.context = authenticatedContext(*typed)};
}

}  // namespace quorvel
