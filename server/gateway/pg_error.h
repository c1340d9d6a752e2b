#pragma once
// A statement that PostgreSQL refused, with the fields the error replies carry,
// and a database that is not there to answer.

#include <optional>
#include <stdexcept>
#include <string>

namespace quorvel::server {

struct PgError : std::runtime_error {
  PgError(std::string sqlState, const std::string& message, std::optional<std::string> detail,
          std::optional<std::string> hint)
      : std::runtime_error(message), sqlState(std::move(sqlState)), detail(std::move(detail)), hint(std::move(hint)) {}

  std::string sqlState;
  std::optional<std::string> detail;
  std::optional<std::string> hint;
};

// The database cannot be reached, or went away in the middle of a request
// (restarted, shut down): the request failed, and may be tried again shortly.
struct DatabaseUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Whether PostgreSQL gave up this connection rather than refused the statement:
// connection failures (08…) and the server shutting down or starting up (57P01–57P03).
inline bool connectionLost(const std::string& sqlState) {
  return sqlState.starts_with("08") || sqlState == "57P01" || sqlState == "57P02" || sqlState == "57P03";
}

}  // namespace quorvel::server
