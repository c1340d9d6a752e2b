#pragma once
// The row filter of a postgres_changes binding, "column=op.value" with op one of eq,
// neq, lt, lte, gt, gte or in ("id=in.(a,b)"): a change reaches the binding only when
// its row passes, on top of the policies that decide who may see the row at all.

#include "platform/foundation/json.h"
#include "server/gateway/catalogue.h"
#include "server/gateway/rest_query.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace quorvel::server {

struct RowFilterError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class RowFilter {
public:
  // Throws RowFilterError saying what is wrong with `text` for `table`.
  static RowFilter parse(const std::string& text, const TableInfo& table);

  // The changed row (the new one, the old one of a delete) passes the filter.
  bool accepts(const nlohmann::json& row) const;

  // For eq and in on a text or id column, which rows carry as texts: the column, and
  // the texts of which the row's value must be one to pass; none for other filters.
  // Subscribers can then be looked up by a row's value instead of each being asked.
  struct ExactTexts {
    const std::string& column;
    const std::vector<std::string>& values;
  };
  std::optional<ExactTexts> exactTexts() const;

private:
  RowFilter(Filter condition, bool textual) : condition(std::move(condition)), textual(textual) {}
  Filter condition;
  bool textual;
};

}  // namespace quorvel::server
