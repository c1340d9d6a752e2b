/*
 * Records each request, then turns the next scripted reply into an outcome, falling back to
 * success once the script has run out.
 */
#include "platform/localauth/testing/scripted_authentication.h"

namespace quorvel::testing {

Awaitable<AuthOutcome> ScriptedAuthentication::evaluatePolicy(AuthRequest request) {
  requests.push_back(std::move(request));
  ScriptedReply reply = ScriptedReply::success;
  if (!replies.empty()) {
    reply = replies.front();
    replies.pop_front();
  }
  switch (reply) {
    case ScriptedReply::success: co_return AuthOutcome{.context = authenticatedContext(ownerSecret)};
    case ScriptedReply::cancel: co_return AuthOutcome{.error = AuthErrorCode::userCancel};
    case ScriptedReply::failure: co_return AuthOutcome{.error = AuthErrorCode::authenticationFailed};
    case ScriptedReply::noPasscode: co_return AuthOutcome{.error = AuthErrorCode::passcodeNotSet};
    // Neither a context nor an error, for callers that must cope with a refusal that has no
    // reason.
    case ScriptedReply::refusedWithoutError: co_return AuthOutcome{};
  }
  // Reached only by a value outside the enumerators.
  co_return AuthOutcome{};
}

}  // namespace quorvel::testing
