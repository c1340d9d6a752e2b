#pragma once
// A statement that PostgreSQL refused, with the fields the error replies carry.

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

}  // namespace quorvel::server
