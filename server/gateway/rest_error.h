#pragma once
// A refusal of the REST interface in its JSON error shape:
// {"code", "message", "details", "hint"}.

#include "server/gateway/http_message.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace quorvel::server {

struct PgError;

struct RestError : std::runtime_error {
  RestError(unsigned status, std::string code, const std::string& message,
            std::optional<std::string> details = std::nullopt, std::optional<std::string> hint = std::nullopt)
      : std::runtime_error(message),
        status(status),
        code(std::move(code)),
        details(std::move(details)),
        hint(std::move(hint)) {}

  unsigned status;
  std::string code;
  std::optional<std::string> details;
  std::optional<std::string> hint;

  HttpResponse response() const;
};

// The status a database error maps to; permission errors are 401 for
// anonymous callers and 403 for signed-in ones.
unsigned statusForSqlState(const std::string& sqlState, bool signedIn);
HttpResponse databaseErrorResponse(const PgError& error, bool signedIn);

}  // namespace quorvel::server
