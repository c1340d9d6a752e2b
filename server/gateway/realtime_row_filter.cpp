/*
 * Parses the text of a row filter into a condition on one table's column, then tests changed rows
 * against it without asking the database. `parse` refuses every operator that `accepts` cannot
 * decide, so `accepts` may rely on a condition with one of the seven comparable operators, and
 * `exactTexts` on ids already in lower case.
 */
#include "server/gateway/realtime_row_filter.h"

#include "server/gateway/rest_error.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace quorvel::server {
namespace {

// `accepts` handles exactly these: In in its loop, the others in its switch. An operator added
// here without a case there would be parsed and then match no row.
bool comparable(FilterOperator op) {
  switch (op) {
    case FilterOperator::Eq:
    case FilterOperator::Neq:
    case FilterOperator::Lt:
    case FilterOperator::Lte:
    case FilterOperator::Gt:
    case FilterOperator::Gte:
    case FilterOperator::In: return true;
    default: return false;
  }
}

// How the row's value orders against the filter's text: numbers as numbers, booleans
// as "true"/"false", everything else (text, dates, times, ids) as text. None when the
// value is null or the text is no number for a numeric value.
std::optional<int> compare(const nlohmann::json& value, const std::string& text) {
  if (value.is_number()) {
    double wanted = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), wanted);
    // The whole text must be a number: "30.5" is, while "thirty" and "30x" give no order, which
    // fails even neq.
    if (problem != std::errc() || end != text.data() + text.size()) return std::nullopt;
    const double actual = value.get<double>();
    return actual < wanted ? -1 : actual > wanted ? 1 : 0;
  }
  if (value.is_boolean()) return text == (value.get<bool>() ? "true" : "false") ? 0 : 1;
  if (!value.is_string()) return std::nullopt;
  // Byte order puts ISO dates in time order: "2025-03-10" comes after "2025-03-09".
  const int order = value.get_ref<const std::string&>().compare(text);
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

}  // namespace

RowFilter RowFilter::parse(const std::string& text, const TableInfo& table) {
  // Only the first '=' splits, so a value may hold further ones.
  const auto equals = text.find('=');
  if (equals == std::string::npos) throw RowFilterError("filter \"" + text + "\" is not column=op.value");
  const std::string column = text.substr(0, equals);
  if (!table.column(column)) throw RowFilterError("filter names no column of " + table.name + ": " + column);
  Filter condition;
  try {
    condition = parseFilter(column, text.substr(equals + 1));
  } catch (const RestError& error) {
    throw RowFilterError("filter \"" + text + "\" cannot be read: " + error.what());
  }
  // `accepts` reads neither `negated` nor `quantifier`, so a not.eq let through here would match
  // as eq.
  if (condition.negated || condition.quantifier != Quantifier::None || !comparable(condition.op))
    throw RowFilterError("filter \"" + text + "\" uses an operator other than eq, neq, lt, lte, gt, gte or in");
  // Ids compare as the database compares them, whatever case the filter writes them in;
  // rows carry them in lower case.
  const std::string& type = table.column(column)->type;
  if (type == "uuid")
    for (std::string& value : condition.values)
      std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::tolower(c); });
  // Numbers are not textual because different texts can equal one value: eq.30 and eq.30.0 both
  // accept 30, so a lookup by text would miss rows.
  return RowFilter(std::move(condition), type == "uuid" || type == "text" || type == "character varying");
}

std::optional<RowFilter::ExactTexts> RowFilter::exactTexts() const {
  // Neq names the texts a value must not be, which gives nothing to look up.
  if (!textual || (condition.op != FilterOperator::Eq && condition.op != FilterOperator::In)) return std::nullopt;
  // Both members refer into this filter, so the result must not outlive it.
  return ExactTexts{condition.column, condition.values};
}

bool RowFilter::accepts(const nlohmann::json& row) const {
  if (!row.is_object()) return false;
  const auto found = row.find(condition.column);
  // A missing column fails every operator, neq included, just as a null value does.
  if (found == row.end()) return false;
  if (condition.op == FilterOperator::In) {
    for (const std::string& value : condition.values)
      if (compare(*found, value) == 0) return true;
    return false;
  }
  const std::optional<int> order = compare(*found, condition.values.front());
  if (!order) return false;
  switch (condition.op) {
    case FilterOperator::Eq: return *order == 0;
    case FilterOperator::Neq: return *order != 0;
    case FilterOperator::Lt: return *order < 0;
    case FilterOperator::Lte: return *order <= 0;
    case FilterOperator::Gt: return *order > 0;
    case FilterOperator::Gte: return *order >= 0;
    default: return false;
  }
}

}  // namespace quorvel::server
