/*
 * Composes the what() text of each backend error from what the service replied, while the same
 * parts stay in separate members for callers to branch on.
 */
#include "backend/backend_errors.h"

namespace quorvel {

namespace {

// Empty parts drop out together with their separator: "storage", 404, "NoSuchKey" and "gone" give
// "storage refused (HTTP 404) NoSuchKey: gone", and without code and message only "storage refused
// (HTTP 404)" is left.
std::string described(const char* family, int status, const std::string& code, const std::string& message) {
  std::string text = std::string(family) + " refused (HTTP " + std::to_string(status) + ")";
  if (!code.empty()) text += " " + code;
  if (!message.empty()) text += ": " + message;
  return text;
}

}  // namespace

// The base class is initialised first, so the text is composed before the parameters are moved
// into the members.
AuthError::AuthError(int status, std::string errorCode, std::string message)
    : std::runtime_error(described("authentication", status, errorCode, message)),
      status(status),
      errorCode(std::move(errorCode)),
      message(std::move(message)) {}

// `details` and `hint` do not enter the what() text.
RestError::RestError(int status, std::string code, std::string message, std::optional<std::string> details,
                     std::optional<std::string> hint)
    : std::runtime_error(described("database", status, code, message)),
      status(status),
      code(std::move(code)),
      message(std::move(message)),
      details(std::move(details)),
      hint(std::move(hint)) {}

StorageError::StorageError(int status, std::string code, std::string message)
    : std::runtime_error(described("storage", status, code, message)),
      status(status),
      code(std::move(code)),
      message(std::move(message)) {}

// The body is left out of what() and is found only in `body`.
FunctionsHttpError::FunctionsHttpError(int status, std::string body)
    : std::runtime_error("edge function answered HTTP " + std::to_string(status)),
      status(status),
      body(std::move(body)) {}

RealtimeError::RealtimeError(std::string reason)
    : std::runtime_error("realtime channel refused: " + reason), reason(std::move(reason)) {}

}  // namespace quorvel
