/*
 * Holds one libpq result in a unique_ptr that frees it with PQclear, so a result can be moved but
 * not copied. The views and pointers it gives out end with it.
 */
#pragma once
// A finished statement's result set, owned; text format values only.

#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::server {

class PgResult {
public:
  PgResult() = default;
  explicit PgResult(PGresult* result) : result(result, &PQclear) {}

  // A default-constructed result holds null and counts as zero rows, so loops bounded by rows()
  // never reach the accessors.
  int rows() const { return result ? PQntuples(result.get()) : 0; }
  bool isNull(int row, int column) const { return PQgetisnull(result.get(), row, column) != 0; }
  // An SQL null reads as an empty view, just like an empty string; isNull() or optionalText()
  // tells the two apart.
  std::string_view text(int row, int column) const {
    return {PQgetvalue(result.get(), row, column), static_cast<size_t>(PQgetlength(result.get(), row, column))};
  }
  std::optional<std::string> optionalText(int row, int column) const {
    if (isNull(row, column)) return std::nullopt;
    return std::string(text(row, column));
  }
  PGresult* native() const { return result.get(); }

private:
  std::unique_ptr<PGresult, decltype(&PQclear)> result{nullptr, &PQclear};
};

}  // namespace quorvel::server
