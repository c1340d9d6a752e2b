/*
 * Signs a user in with an e-mailed code and turns the failures of that into texts for the screen.
 * sendCode comes first and verifyCode second; both check for the store-review address, which gets
 * no mail and whose code goes to reviewLogin. Either way a successful verification ends in
 * adoptUser. errorMessage sorts whatever was thrown by its type, and authErrorMessage then sorts
 * the service's own refusals by code and wording.
 */
#include <array>
#include <string_view>

#include "backend/auth_service.h"
#include "backend/backend_client.h"
#include "backend/row_fields.h"
#include "platform/text/comparison.h"

namespace quorvel {

namespace {

// Spaces and tabs off both ends (line breaks stay), then lower case.
std::string normalisedAddress(std::string_view address) {
  const std::size_t first = address.find_first_not_of(" \t");
  if (first == std::string_view::npos) return "";
  const std::size_t last = address.find_last_not_of(" \t");
  return lowercased(address.substr(first, last - first + 1));
}

// Built outside the coroutine: g++ 12 destroys the temporaries of a co_await expression twice.
json::Json reviewLoginBody(const std::string& code) { return {{"email", storeReviewAddress()}, {"code", code}}; }

// Only the typed address is normalised, so storeReviewAddress() itself must be lower case with no
// blanks around it.
bool isStoreReviewAddress(std::string_view address) { return normalisedAddress(address) == storeReviewAddress(); }

// The first match wins: exact codes, then words in the message.
std::string authErrorMessage(const AuthError& error) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> byCode = {{
      {"over_email_send_rate_limit", "Too many attempts. Wait a minute and try again."},
      {"over_request_rate_limit", "Too many attempts. Wait a minute and try again."},
      {"otp_expired", "That code is wrong or has expired. Request a new one."},
      {"validation_failed", "Check the email address and try again."},
  }};
  for (const auto& [code, text] : byCode)
    if (error.errorCode == code) return std::string(text);
  // Must come before the words below: a message with both `real email` and `invalid` is about the
  // address, not the code.
  for (std::string_view word : {"temporary email", "real email"})
    if (text::localizedCaseInsensitiveContains(error.message, word))
      return "Temporary email addresses are not supported. Use your real email.";
  for (std::string_view word : {"token", "expired", "invalid"})
    if (text::localizedCaseInsensitiveContains(error.message, word))
      return "That code is wrong or has expired. Request a new one.";
  return "Something went wrong. Try again in a moment.";
}

}  // namespace

ReviewLoginFailure::ReviewLoginFailure(ReviewLoginError which)
    : std::runtime_error(which == ReviewLoginError::tooMany ? "too many review login attempts" : "wrong review code"),
      which(which) {}

Awaitable<void> AuthService::sendCode(std::string email) {
  // Returns without a request, so the screen can go on to ask for the code although none is sent.
  if (isStoreReviewAddress(email)) co_return;
  co_await backend.auth().signInWithOTP(std::move(email));
}

Awaitable<void> AuthService::verifyCode(std::string code, std::string email) {
  if (isStoreReviewAddress(email)) {
    co_await reviewLogin(std::move(code));
    co_return;
  }
  adoptUser(co_await backend.auth().verifyOTP(std::move(email), std::move(code)));
}

// Trades the review code for a token hash, then verifies that hash to get a session, as an
// e-mailed code would.
Awaitable<void> AuthService::reviewLogin(std::string code) {
  std::optional<HttpResponse> reply;
  try {
    // Only the function call is inside the try. A connection failure is not a FunctionsHttpError
    // and passes through, so errorMessage can still give the connection text.
    reply = co_await backend.invoke("demo-login", reviewLoginBody(code));
  } catch (const FunctionsHttpError& error) {
    // Status 429 is the attempt limit; other refusals, such as 400 or 404, count as a wrong code.
    throw ReviewLoginFailure(error.status == 429 ? ReviewLoginError::tooMany : ReviewLoginError::wrongCode);
  }
  const json::Json token = parseReplyJson(reply->body);
  json::requireObject(token, "the review login reply");
  adoptUser(co_await backend.auth().verifyTokenHash(json::requireText(token, "token_hash")));
}

// Both review failures get their own text here because they carry no service code. Errors of other
// types, a DecodingError among them, end in the general text, so `error` must hold an exception
// but may be of any type.
std::string AuthService::errorMessage(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const ReviewLoginFailure& failure) {
    return failure.which == ReviewLoginError::tooMany ? "Too many attempts. Wait a few minutes and try again."
                                                      : "That code is wrong or has expired. Request a new one.";
  } catch (const AuthError& authError) {
    return authErrorMessage(authError);
  } catch (const TransportError&) {
    return "Could not reach Quorvel. Check your connection and try again.";
  } catch (...) {
  }
  return "Something went wrong. Try again in a moment.";
}

}  // namespace quorvel
