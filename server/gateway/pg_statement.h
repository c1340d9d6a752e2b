#pragma once
// One SQL statement with its bind parameters, sent in text form. Request
// values only ever travel as parameters, never inside the SQL text.

#include <optional>
#include <string>
#include <vector>

namespace quorvel::server {

struct PgStatement {
  PgStatement() = default;
  PgStatement(std::string sql, std::vector<std::optional<std::string>> parameters)
      : sql(std::move(sql)), parameters(std::move(parameters)) {}
  // Parameters one by one: g++ 12 cannot compile an initializer list that
  // is built inside a co_await expression.
  template <typename... Values>
  explicit(false) PgStatement(std::string sql, Values&&... values) : sql(std::move(sql)) {
    (parameters.emplace_back(std::forward<Values>(values)), ...);
  }

  std::string sql;
  std::vector<std::optional<std::string>> parameters;
};

}  // namespace quorvel::server
