// The sign-in texts for every kind of error, row by row of the message table, with the
// ties between rows that the order of the table decides.
#include <gtest/gtest.h>

#include "backend/auth_service.h"
#include "backend/backend_errors.h"
#include "model/json_fields.h"
#include "platform/http/transport_error.h"

namespace quorvel {
namespace {

// The texts are written out here rather than taken from the service, so a change of wording there
// has to be repeated here.
constexpr const char* fewMinutes = "Too many attempts. Wait a few minutes and try again.";
constexpr const char* aMinute = "Too many attempts. Wait a minute and try again.";
// Shared by the review login, the code "otp_expired" and the words "token", "expired" and
// "invalid" in an authentication message.
constexpr const char* wrongCode = "That code is wrong or has expired. Request a new one.";
constexpr const char* checkAddress = "Check the email address and try again.";
constexpr const char* temporaryAddress = "Temporary email addresses are not supported. Use your real email.";
// Expected for a transport error whatever its kind or message, including `other`.
constexpr const char* unreachable = "Could not reach Quorvel. Check your connection and try again.";
// The fallback when no row matches, also for a thrown value that is no exception class, such as
// 42.
constexpr const char* somethingWrong = "Something went wrong. Try again in a moment.";

// `error` goes in, `text` must come out, and `why` is printed when they differ.
struct MessageCase {
  std::exception_ptr error;
  const char* text;
  const char* why;
};

// The exception is stored under the static type `Error`, so each case passes its own concrete
// type; going through a base class would slice it and lose the type that the table goes by.
template <class Error>
std::exception_ptr thrown(Error error) {
  return std::make_exception_ptr(std::move(error));
}

TEST(AuthServiceErrorMessage, EachErrorGetsTheTextOfItsFirstMatchingRow) {
  // Several errors fit two rows, and the earlier one must win: "validation_failed" with the
  // message "token expired" asks to check the address, although both words alone would mean a
  // wrong code. Codes compare exactly, so "OTP_EXPIRED" falls through, while words match in any
  // case, as "Session EXPIRED" shows. The words count for authentication errors only: a
  // `RestError` saying "invalid token" gets the fallback. A status alone decides nothing either,
  // as the function error with 429 shows.
  const std::vector<MessageCase> cases = {
      {thrown(ReviewLoginFailure(ReviewLoginError::tooMany)), fewMinutes, "review login limit"},
      {thrown(ReviewLoginFailure(ReviewLoginError::wrongCode)), wrongCode, "review login wrong code"},
      {thrown(AuthError(429, "over_email_send_rate_limit", "invalid")), aMinute, "send limit beats the words"},
      {thrown(AuthError(429, "over_request_rate_limit", "")), aMinute, "request limit"},
      {thrown(AuthError(403, "otp_expired", "anything at all")), wrongCode, "expired code, any message"},
      {thrown(AuthError(400, "validation_failed", "token expired")), checkAddress, "validation beats the words"},
      {thrown(AuthError(400, "email_address_invalid", "Use a REAL EMAIL")), temporaryAddress, "real email, any case"},
      {thrown(AuthError(400, "", "Temporary email providers token")), temporaryAddress, "temporary email before token"},
      {thrown(AuthError(400, "bad_jwt", "Token is malformed")), wrongCode, "token"},
      {thrown(AuthError(403, "session_expired", "Session EXPIRED")), wrongCode, "expired, any case"},
      {thrown(AuthError(400, "", "Invalid login")), wrongCode, "invalid"},
      {thrown(AuthError(403, "OTP_EXPIRED", "code refused")), somethingWrong, "codes compare exactly"},
      {thrown(AuthError(500, "unexpected_failure", "database down")), somethingWrong, "no row matches"},
      {thrown(AuthError(422, "otp_disabled", "Signups not allowed for otp")), somethingWrong,
       "otp is no word of the table"},
      {thrown(TransportError(TransportErrorKind::cannotConnect, "refused")), unreachable, "refused"},
      {thrown(TransportError(TransportErrorKind::timedOut, "")), unreachable, "timed out"},
      {thrown(TransportError(TransportErrorKind::other, "TLS handshake")), unreachable, "any other transport code"},
      {thrown(RestError(401, "42501", "invalid token", std::nullopt, std::nullopt)), somethingWrong,
       "database refusals are no authentication errors"},
      {thrown(FunctionsHttpError(429, "")), somethingWrong, "a bare function error"},
      {thrown(json::DecodingError("\"token_hash\" is missing")), somethingWrong, "an undecodable reply"},
      {thrown(BackendError(BackendErrorCase::notSignedIn)), somethingWrong, "not signed in"},
      {thrown(42), somethingWrong, "not even an exception"},
  };
  for (const MessageCase& messageCase : cases)
    EXPECT_EQ(AuthService::errorMessage(messageCase.error), messageCase.text) << messageCase.why;
}

}  // namespace
}  // namespace quorvel
