#pragma once
// The REST grammar of table reads and writes, parsed from query parameters
// into plain values; names are checked against the catalogue later.
//
//   select=*,universities(slug,name),label:"Full Name",data->tags->>0,amount::text
//   id=eq.X   id=in.(a,"b,c")   date=gte.2025-01-01   deleted_at=is.null   a=not.eq.2
//   data->>kind=eq.x   tags=cs.{a,b}   name=like(any).{a*,b*}   body=fts(english).word
//   or=(a.lt.18,and(b.eq.1,c.is.null))   order=name.asc.nullslast,data->k.desc
//   columns="user_id","subject"   on_conflict=user_id,day   limit=10   offset=20
//
// A name is plain (letters, digits, "_", "$", spaces around it trimmed, "-" not
// before ">") or double-quoted, where a backslash takes the next character as it is.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvel::server {

enum class JsonArrow { Json, Text };  // "->" answers JSON, "->>" text

// One step of a JSON path into a column: a key, or an array index.
struct JsonStep {
  JsonArrow arrow = JsonArrow::Json;
  std::string key;
  std::optional<long long> index;
};

struct SelectItem {
  bool star = false;
  std::string column;  // a column, or the embedded relation's table
  std::string alias;   // empty: the column's own name, or the last key of its JSON path
  bool embedded = false;
  std::vector<SelectItem> children;  // the embedded relation's own select list
  std::vector<JsonStep> path;
  std::string cast;  // empty: none; else a type name of letters, digits and "_"
};

enum class FilterOperator {
  Eq,
  Neq,
  Gt,
  Gte,
  Lt,
  Lte,
  Like,
  Ilike,
  Match,
  Imatch,
  In,
  Is,
  IsDistinct,
  Contains,
  ContainedBy,
  Overlaps,
  StrictlyLeft,
  StrictlyRight,
  NotExtendingRight,
  NotExtendingLeft,
  Adjacent,
  FullText,
  PlainFullText,
  PhraseFullText,
  WebFullText,
};

// "eq(any).{a,b}": the value is a list, and the condition holds for any or all of it.
enum class Quantifier { None, Any, All };

struct Filter {
  std::string column;
  std::vector<JsonStep> path;
  FilterOperator op = FilterOperator::Eq;
  bool negated = false;
  Quantifier quantifier = Quantifier::None;
  std::optional<std::string> language;  // the text search configuration of a full-text operator
  std::vector<std::string> values;      // one, except for In and a quantified operator
};

// "or=(…)" and "and=(…)": conditions joined, nested to any depth.
struct LogicTree {
  enum class Junction { And, Or };
  Junction junction = Junction::And;
  bool negated = false;
  std::vector<Filter> filters;
  std::vector<LogicTree> subtrees;
};

struct OrderTerm {
  std::string column;
  std::vector<JsonStep> path;
  bool descending = false;
  std::optional<bool> nullsFirst;
};

struct TableQuery {
  std::vector<SelectItem> select;
  std::vector<Filter> filters;
  std::vector<LogicTree> logic;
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
