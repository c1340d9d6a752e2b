#pragma once
// The REST grammar of table reads and writes, parsed from query parameters
// into plain values; names are checked against the catalogue later.
//
//   select=*,universities(slug,name)   id=eq.X   id=in.(a,b)   date=gte.2025-01-01
//   deleted_at=is.null   a=not.eq.2   order=name.asc.nullslast   limit=10   offset=20

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvel::server {

struct SelectItem {
  bool star = false;
  std::string column;  // a column, or the embedded relation's table
  std::string alias;   // empty: the column's own name
  bool embedded = false;
  std::vector<SelectItem> children;  // the embedded relation's own select list
};

enum class FilterOperator { Eq, Neq, Gt, Gte, Lt, Lte, Like, Ilike, In, Is };

struct Filter {
  std::string column;
  FilterOperator op = FilterOperator::Eq;
  bool negated = false;
  std::vector<std::string> values;  // one, except for In
};

struct OrderTerm {
  std::string column;
  bool descending = false;
  std::optional<bool> nullsFirst;
};

struct TableQuery {
  std::vector<SelectItem> select;
  std::vector<Filter> filters;
  std::vector<OrderTerm> order;
  std::optional<long long> limit;
  std::optional<long long> offset;
  std::vector<std::string> onConflict;
  // The columns an insert writes; rows may then name different ones, the missing ones null.
  std::vector<std::string> columns;
};

// Throws RestError (400, "PGRST100") naming what could not be parsed.
std::vector<SelectItem> parseSelect(const std::string& text);
Filter parseFilter(const std::string& column, const std::string& text);
std::vector<OrderTerm> parseOrder(const std::string& text);
TableQuery parseTableQuery(const std::vector<std::pair<std::string, std::string>>& parameters);

}  // namespace quorvel::server
