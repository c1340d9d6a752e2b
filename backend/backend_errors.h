#pragma once
// The errors of the backend client, one type per family of reply, each keeping what
// the service said so callers can branch on its codes. Transport failures stay
// `TransportError` (platform/http) and undecodable replies `json::DecodingError`.
//
//   catch (const AuthError& error) {
//     if (error.errorCode == "otp_expired") ...
//   }

#include <optional>
#include <stdexcept>
#include <string>

namespace quorvel {

// The authentication service refused: `errorCode` is its machine code
// ("otp_expired", "over_email_send_rate_limit" ...), empty when the reply had none.
class AuthError : public std::runtime_error {
public:
  AuthError(int status, std::string errorCode, std::string message);
  int status;
  std::string errorCode;
  std::string message;
};

// A table or database-function call was refused: `code` is the SQLSTATE or the
// service's own "PGRSTxxx".
class RestError : public std::runtime_error {
public:
  RestError(int status, std::string code, std::string message, std::optional<std::string> details,
            std::optional<std::string> hint);
  int status;
  std::string code;
  std::string message;
  std::optional<std::string> details;
  std::optional<std::string> hint;
};

// An object-storage call was refused: `code` is "NoSuchKey" and the like, or the
// legacy reply's "error" text.
class StorageError : public std::runtime_error {
public:
  StorageError(int status, std::string code, std::string message);
  int status;
  std::string code;
  std::string message;
};

// An edge function answered with a status outside 2xx; its body is kept as received.
class FunctionsHttpError : public std::runtime_error {
public:
  FunctionsHttpError(int status, std::string body);
  int status;
  std::string body;
};

// The realtime service refused to join a channel; `reason` is its text, such as
// "InvalidJWTExpiration: Token has expired 300 seconds ago".
class RealtimeError : public std::runtime_error {
public:
  explicit RealtimeError(std::string reason);
  std::string reason;
};

}  // namespace quorvel
