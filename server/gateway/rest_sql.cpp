/*
 * Builds the PostgreSQL statements for reads, writes and function calls from a parsed TableQuery
 * and the catalogue's descriptions. Filter values, JSON keys and bodies become bind parameters,
 * while column names are looked up and quoted before they enter the SQL text. The builders append
 * to one shared parameter list and return text with the matching numbers, so text and list belong
 * together. Reads go through selectFrom; writes run in a CTE named _written, whose rows wrapped
 * turns into the answer. Apart from count, the statements answer two columns: the JSON text and a
 * number of rows.
 */
#include "server/gateway/rest_sql.h"

#include "server/gateway/rest_error.h"

#include <algorithm>
#include <set>

namespace quorvel::server {

namespace {

// Columns named in a select list, filter, order or conflict target pass through here before they
// reach the SQL. The keys of insert and update bodies are checked separately, with another error
// code.
const ColumnInfo& requireColumn(const TableInfo& table, const std::string& name) {
  if (const ColumnInfo* column = table.column(name)) return *column;
  throw RestError(400, "42703", "column " + table.name + "." + name + " does not exist");
}

std::string qualified(const TableInfo& table) { return "public." + quoteIdentifier(table.name); }

// Appends the value and returns its placeholder, so the third value pushed gives $3. Numbers
// follow the order of the calls and not the place in the SQL text: pieces can be built in any
// order, but an entry must not be removed or moved afterwards.
std::string parameter(std::vector<std::optional<std::string>>& parameters, std::optional<std::string> value) {
  parameters.push_back(std::move(value));
  return "$" + std::to_string(parameters.size());
}

// An array literal, every element quoted, so commas and braces in values stay values.
std::string arrayLiteral(const std::vector<std::string>& values) {
  // The values a and b,c give {"a","b,c"}, and no values give {}. The quotes also keep the word
  // NULL a string, where PostgreSQL would read a bare one as a null element.
  std::string literal = "{";
  for (size_t index = 0; index < values.size(); ++index) {
    if (index) literal += ',';
    literal += '"';
    for (char c : values[index]) {
      if (c == '"' || c == '\\') literal += '\\';
      literal += c;
    }
    literal += '"';
  }
  return literal + "}";
}

// Requests write "*" for the LIKE wildcard, so a* becomes a%. A "%" or "_" already in the value is
// left alone and keeps its LIKE meaning.
std::string likePattern(std::string value) {
  for (char& c : value)
    if (c == '*') c = '%';
  return value;
}

std::set<std::string> keysOf(const nlohmann::json& object) {
  std::set<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.insert(key);
  return keys;
}

// A column followed by its JSON path; keys are bind parameters, indexes whole numbers.
std::string pathInto(const std::string& column, const std::vector<JsonStep>& path,
                     std::vector<std::optional<std::string>>& parameters) {
  // column is finished SQL, alias included. For data->tags->>0 the path adds ->$1::text->>0 with
  // tags as $1. The cast selects the operator's text key form, since "->" accepts an integer index
  // as well.
  std::string expression = column;
  for (const JsonStep& step : path) {
    expression += step.arrow == JsonArrow::Text ? "->>" : "->";
    expression += step.index ? std::to_string(*step.index) : parameter(parameters, step.key) + "::text";
  }
  return expression;
}

// The name a selected JSON path answers under: its last key, else the column's.
std::string pathName(const SelectItem& item) {
  // Walks back from the end past the indexes: data->tags->>0 answers as tags, while x->-1 has no
  // key and answers as x.
  for (auto step = item.path.rbegin(); step != item.path.rend(); ++step)
    if (!step->index) return step->key;
  return item.column;
}

// In, Is, IsDistinct and the full-text operators have no case because condition() handles them
// before it gets here. A new operator without a case would leave a gap in the SQL where the
// operator belongs.
std::string sqlOperator(FilterOperator op) {
  switch (op) {
    case FilterOperator::Eq: return "=";
    case FilterOperator::Neq: return "<>";
    case FilterOperator::Gt: return ">";
    case FilterOperator::Gte: return ">=";
    case FilterOperator::Lt: return "<";
    case FilterOperator::Lte: return "<=";
    case FilterOperator::Like: return "like";
    case FilterOperator::Ilike: return "ilike";
    case FilterOperator::Match: return "~";
    case FilterOperator::Imatch: return "~*";
    case FilterOperator::Contains: return "@>";
    case FilterOperator::ContainedBy: return "<@";
    case FilterOperator::Overlaps: return "&&";
    case FilterOperator::StrictlyLeft: return "<<";
    case FilterOperator::StrictlyRight: return ">>";
    case FilterOperator::NotExtendingRight: return "&<";
    case FilterOperator::NotExtendingLeft: return "&>";
    case FilterOperator::Adjacent: return "-|-";
    default: return "";
  }
}

// Called for full-text operators only, so the default stands for FullText.
std::string textSearchFunction(FilterOperator op) {
  switch (op) {
    case FilterOperator::PlainFullText: return "plainto_tsquery";
    case FilterOperator::PhraseFullText: return "phraseto_tsquery";
    case FilterOperator::WebFullText: return "websearch_to_tsquery";
    default: return "to_tsquery";
  }
}

bool patternOperator(FilterOperator op) {
  return op == FilterOperator::Like || op == FilterOperator::Ilike || op == FilterOperator::Match ||
         op == FilterOperator::Imatch;
}

}  // namespace

// Works in turn with embed, which calls back for the children of an embedded relation with depth
// raised by one. alias names the row the columns are read from: _t at the top, _e0 inside the
// first embedding.
std::string RestSql::selectList(const TableInfo& table, const std::vector<SelectItem>& items, const std::string& alias,
                                int depth, Parameters& parameters) const {
  std::string list;
  for (const SelectItem& item : items) {
    if (!list.empty()) list += ", ";
    if (item.star) {
      list += alias + ".*";
    } else if (item.embedded) {
      list += embed(table, item, alias, depth, parameters) + " as " +
              quoteIdentifier(item.alias.empty() ? item.column : item.alias);
    } else {
      requireColumn(table, item.column);
      // When a cast follows, the whole path is put in parentheses, because "::" binds tighter than
      // "->" and would convert the key instead of the result.
      std::string value = pathInto(alias + "." + quoteIdentifier(item.column), item.path, parameters);
      // The type name is letters, digits and "_" only, as the parser read it.
      if (!item.cast.empty()) value = "(" + value + ")::" + item.cast;
      list += value + " as " + quoteIdentifier(item.alias.empty() ? pathName(item) : item.alias);
    }
  }
  return list;
}

// An embedded relation: one object (or null) through a foreign key of this
// table, or an array through a foreign key of the other table pointing here.
std::string RestSql::embed(const TableInfo& table, const SelectItem& item, const std::string& alias, int depth,
                           Parameters& parameters) const {
  const TableInfo* other = catalogue.table(item.column);
  // depth starts at 0, so relations can be nested four deep; a fifth level gets the same error as
  // an unknown table.
  if (!other || depth > 3)
    throw RestError(
        400, "PGRST200",
        "Could not find a relationship between '" + table.name + "' and '" + item.column + "' in the schema cache");
  // The depth in the alias keeps the levels apart, so the join condition can name the outer row
  // without the inner one hiding it.
  std::string inner = "_e" + std::to_string(depth);
  std::string row = "(select " + selectList(*other, item.children, inner, depth + 1, parameters) + ")";
  // key.columns belong to the side given as from, and key.referencedColumns to the side given as
  // to. One index runs over both lists, so they must be equally long; a two-column key gives two
  // equalities joined by "and".
  auto join = [&](const ForeignKey& key, const std::string& from, const std::string& to) {
    std::string condition;
    for (size_t index = 0; index < key.columns.size(); ++index) {
      if (index) condition += " and ";
      condition += from + "." + quoteIdentifier(key.columns[index]) + " = " + to + "." +
                   quoteIdentifier(key.referencedColumns[index]);
    }
    return condition;
  };
  // Keys of this table are tried first and the first match is used, so a table that refers to
  // itself answers with the row it points to. If no row matches, the subquery is null.
  for (const ForeignKey& key : table.foreignKeys)
    if (key.referencedTable == other->name)
      return "(select to_json(_row) from " + qualified(*other) + " as " + inner + ", lateral " + row +
             " as _row where " + join(key, alias, inner) + ")";
  // Here the key sits on the other table, so the join arguments change places and many rows can
  // match. json_agg over no rows is null, which coalesce turns into an empty array.
  for (const ForeignKey& key : other->foreignKeys)
    if (key.referencedTable == table.name)
      return "(select coalesce(json_agg(_row), '[]') from " + qualified(*other) + " as " + inner + ", lateral " + row +
             " as _row where " + join(key, inner, alias) + ")";
  throw RestError(
      400, "PGRST200",
      "Could not find a relationship between '" + table.name + "' and '" + other->name + "' in the schema cache");
}

std::string RestSql::condition(const TableInfo& table, const Filter& filter, const std::string& alias,
                               Parameters& parameters) const {
  const ColumnInfo& column = requireColumn(table, filter.column);
  std::string target = pathInto(alias + "." + quoteIdentifier(column.name), filter.path, parameters);
  // The conditional yields a temporary string, whose life the reference extends to the end of the
  // function. It is empty for in.(), whose branch reads filter.values instead.
  const std::string& value = filter.values.empty() ? std::string() : filter.values.front();
  std::string condition;
  if (filter.op == FilterOperator::In) {
    // The list travels as one array parameter, whatever its length. in.() sends {}, and "= any"
    // over an empty array is false, so no row matches.
    condition = target + " = any(" + parameter(parameters, arrayLiteral(filter.values)) + ")";
  } else if (filter.op == FilterOperator::Is) {
    // One of four fixed words, checked by the parser.
    condition = target + " is " + value;
  } else if (filter.op == FilterOperator::IsDistinct) {
    condition = target + " is distinct from " + parameter(parameters, value);
  } else if (filter.op == FilterOperator::FullText || filter.op == FilterOperator::PlainFullText ||
             filter.op == FilterOperator::PhraseFullText || filter.op == FilterOperator::WebFullText) {
    // fts(english).word gives to_tsquery($1::regconfig, $2). Without a language the function gets
    // the value alone and PostgreSQL uses its default text search configuration.
    std::string language = filter.language ? parameter(parameters, *filter.language) + "::regconfig, " : "";
    condition = target + " @@ " + textSearchFunction(filter.op) + "(" + language + parameter(parameters, value) + ")";
  } else if (filter.quantifier != Quantifier::None) {
    // Copied because the wildcards are replaced in place. like(any).{a*,b*} ends as like
    // any($1::text[]) with {"a%","b%"} as $1.
    std::vector<std::string> values = filter.values;
    if (filter.op == FilterOperator::Like || filter.op == FilterOperator::Ilike)
      for (std::string& item : values) item = likePattern(item);
    const std::string list = parameter(parameters, arrayLiteral(values));
    const std::string quantified = (filter.quantifier == Quantifier::Any ? " any(" : " all(") + list +
                                   (patternOperator(filter.op) ? "::text[])" : ")");
    condition = (patternOperator(filter.op) ? target + "::text " : target + " ") + sqlOperator(filter.op) + quantified;
  } else if (patternOperator(filter.op)) {
    // Only like and ilike use "*" as a wildcard; in match and imatch it is part of the regular
    // expression and has to stay.
    const bool like = filter.op == FilterOperator::Like || filter.op == FilterOperator::Ilike;
    condition =
        target + "::text " + sqlOperator(filter.op) + " " + parameter(parameters, like ? likePattern(value) : value);
  } else {
    condition = target + " " + sqlOperator(filter.op) + " " + parameter(parameters, value);
  }
  // The parentheses put the whole comparison under "not". A row whose column is null matches
  // neither a=eq.2 nor a=not.eq.2, because in SQL the negation of null is null again.
  return filter.negated ? "not (" + condition + ")" : condition;
}

std::string RestSql::logic(const TableInfo& table, const LogicTree& tree, const std::string& alias,
                           Parameters& parameters) const {
  // Filters come before subtrees whatever their order in the request, which does not change the
  // result of an "and" or "or".
  std::vector<std::string> parts;
  for (const Filter& filter : tree.filters) parts.push_back(condition(table, filter, alias, parameters));
  for (const LogicTree& subtree : tree.subtrees) parts.push_back(logic(table, subtree, alias, parameters));
  std::string joined;
  for (const std::string& part : parts)
    joined += (joined.empty() ? "" : tree.junction == LogicTree::Junction::Or ? " or " : " and ") + part;
  // The parser refuses an empty tree. For a tree filled in some other way, an "or" of nothing is
  // false and an "and" of nothing is true.
  if (joined.empty()) joined = tree.junction == LogicTree::Junction::Or ? "false" : "true";
  // The parentheses are there even without "not", so that an "or" tree keeps its grouping when
  // where() joins it to other conditions with "and".
  return (tree.negated ? "not (" : "(") + joined + ")";
}

std::string RestSql::where(const TableInfo& table, const TableQuery& query, const std::string& alias,
                           Parameters& parameters) const {
  // Stays empty when there are no conditions and otherwise begins with a space, so callers can
  // append it as it is.
  std::string clause;
  for (const Filter& filter : query.filters)
    clause += (clause.empty() ? " where " : " and ") + condition(table, filter, alias, parameters);
  for (const LogicTree& tree : query.logic)
    clause += (clause.empty() ? " where " : " and ") + logic(table, tree, alias, parameters);
  return clause;
}

// Turns the rows a write returned into the answer. source is the name of the CTE, read under the
// alias _t that the select list uses. There is no where clause, because the CTE holds just the
// rows written.
std::string RestSql::wrapped(const TableInfo& table, const TableQuery& query, const std::string& source,
                             Parameters& parameters) const {
  return "select coalesce(json_agg(_row), '[]')::text, count(*) from (select " +
         selectList(table, query.select, "_t", 0, parameters) + " from " + source + " as _t) _row";
}

PgStatement RestSql::select(const TableInfo& table, const TableQuery& query) const {
  PgStatement statement;
  statement.sql = selectFrom(table, query, qualified(table), statement.parameters);
  return statement;
}

std::string RestSql::selectFrom(const TableInfo& table, const TableQuery& query, const std::string& source,
                                Parameters& parameters) const {
  // C++ leaves open which operand of "+" is evaluated first, so the select list or the conditions
  // may push their parameters first. Either way each placeholder carries the number of its own
  // value.
  std::string inner = "select " + selectList(table, query.select, "_t", 0, parameters) + " from " + source + " as _t" +
                      where(table, query, "_t", parameters);
  if (!query.order.empty()) {
    inner += " order by ";
    for (size_t index = 0; index < query.order.size(); ++index) {
      const OrderTerm& term = query.order[index];
      requireColumn(table, term.column);
      if (index) inner += ", ";
      inner +=
          pathInto("_t." + quoteIdentifier(term.column), term.path, parameters) + (term.descending ? " desc" : " asc");
      // Without a choice PostgreSQL's own rule applies: nulls come last when ascending and first
      // when descending.
      if (term.nullsFirst) inner += *term.nullsFirst ? " nulls first" : " nulls last";
    }
  }
  // limit and offset belong to the inner select, so the outer count(*) is the size of the page: 10
  // for limit=10 over 25 matching rows. The total comes from count().
  if (query.limit) inner += " limit " + parameter(parameters, std::to_string(*query.limit)) + "::bigint";
  if (query.offset) inner += " offset " + parameter(parameters, std::to_string(*query.offset)) + "::bigint";
  return "select coalesce(json_agg(_row), '[]')::text, count(*) from (" + inner + ") _row";
}

// Uses only the filters and logic trees of the query, so limit and offset do not reduce the
// number.
PgStatement RestSql::count(const TableInfo& table, const TableQuery& query) const {
  PgStatement statement;
  statement.sql =
      "select count(*) from " + qualified(table) + " as _t" + where(table, query, "_t", statement.parameters);
  return statement;
}

PgStatement RestSql::insert(const TableInfo& table, const TableQuery& query, const nlohmann::json& body,
                            Conflict conflict) const {
  nlohmann::json rows = body.is_array() ? body : nlohmann::json::array({body});
  if (rows.empty() || !rows.front().is_object())
    throw RestError(400, "PGRST102", "The body must be a JSON object or a non-empty array of objects");
  // With a columns parameter the rows may differ: keys outside it are ignored, and a listed key
  // missing from a row is written as null. Without it the first row sets the keys and the others
  // must have the same ones.
  std::set<std::string> keys(query.columns.begin(), query.columns.end());
  if (keys.empty()) {
    keys = keysOf(rows.front());
    for (const auto& row : rows)
      if (!row.is_object() || keysOf(row) != keys) throw RestError(400, "PGRST102", "All object keys must match");
  } else {
    for (const auto& row : rows)
      if (!row.is_object()) throw RestError(400, "PGRST102", "The body must be a JSON object or an array of objects");
  }
  if (keys.empty()) throw RestError(400, "PGRST102", "The rows have no columns");
  // One list serves both the insert and its select, which keeps the two in step. keys is sorted,
  // so {"b":1,"a":2} writes a, b. A table column that is not listed gets its default.
  std::string columns;
  for (const std::string& key : keys) {
    if (!table.column(key))
      throw RestError(400, "PGRST204",
                      "Could not find the '" + key + "' column of '" + table.name + "' in the schema cache");
    columns += (columns.empty() ? "" : ", ") + quoteIdentifier(key);
  }
  PgStatement statement;
  // All rows travel in this one JSON parameter, and json_populate_recordset gives them the column
  // types of the table.
  std::string rowsParameter = parameter(statement.parameters, rows.dump());
  std::string dml = "insert into " + qualified(table) + " as _t (" + columns + ") select " + columns +
                    " from json_populate_recordset(null::" + qualified(table) + ", " + rowsParameter + "::json)";
  if (conflict != Conflict::Fail) {
    std::vector<std::string> target = query.onConflict.empty() ? table.primaryKey : query.onConflict;
    if (target.empty())
      throw RestError(400, "PGRST103", "The table has no primary key to merge on; name on_conflict columns");
    std::string targetList;
    for (const std::string& column : target)
      targetList += (targetList.empty() ? "" : ", ") + quoteIdentifier(requireColumn(table, column).name);
    // Target columns are left out, as they are what the rows already agree on. With user_id, day
    // and score and the target user_id,day, only score is updated. If nothing remains, "do update
    // set" would have no assignment, so "do nothing" is used instead.
    std::string updates;
    for (const std::string& key : keys)
      if (std::find(target.begin(), target.end(), key) == target.end())
        updates += (updates.empty() ? "" : ", ") + quoteIdentifier(key) + " = excluded." + quoteIdentifier(key);
    dml += " on conflict (" + targetList + ")" +
           (conflict == Conflict::Ignore || updates.empty() ? " do nothing" : " do update set " + updates);
  }
  // returning yields only rows that were inserted or updated, so a row passed over by "do nothing"
  // is absent from the answer and its count.
  statement.sql =
      "with _written as (" + dml + " returning _t.*) " + wrapped(table, query, "_written", statement.parameters);
  return statement;
}

PgStatement RestSql::update(const TableInfo& table, const TableQuery& query, const nlohmann::json& changes) const {
  if (!changes.is_object() || changes.empty())
    throw RestError(400, "PGRST102", "An update needs a JSON object with at least one column");
  PgStatement statement;
  std::string body = parameter(statement.parameters, changes.dump());
  // Only keys present in the body are assigned. A column left out is null in _body but keeps its
  // value in the table, while an explicit null in the body is written.
  std::string assignments;
  for (const auto& [key, value] : changes.items()) {
    if (!table.column(key))
      throw RestError(400, "PGRST204",
                      "Could not find the '" + key + "' column of '" + table.name + "' in the schema cache");
    assignments += (assignments.empty() ? "" : ", ") + quoteIdentifier(key) + " = _body." + quoteIdentifier(key);
  }
  // The _t prefix makes the conditions test the row as it was before the change, and not the
  // column of the same name in _body.
  std::string filters = where(table, query, "_t", statement.parameters);
  std::string dml = "update " + qualified(table) + " as _t set " + assignments +
                    " from json_populate_record(null::" + qualified(table) + ", " + body + "::json) as _body" +
                    (filters.empty() ? "" : filters);
  statement.sql =
      "with _written as (" + dml + " returning _t.*) " + wrapped(table, query, "_written", statement.parameters);
  return statement;
}

PgStatement RestSql::remove(const TableInfo& table, const TableQuery& query) const {
  PgStatement statement;
  // For a delete, returning yields the rows as they were, so the answer can still show them.
  std::string dml = "delete from " + qualified(table) + " as _t" + where(table, query, "_t", statement.parameters);
  statement.sql =
      "with _written as (" + dml + " returning _t.*) " + wrapped(table, query, "_written", statement.parameters);
  return statement;
}

PgStatement RestSql::call(const FunctionInfo& function, const nlohmann::json& arguments,
                          const TableQuery& query) const {
  auto missing = [&] {
    std::string names;
    for (const auto& [key, value] : arguments.items()) names += (names.empty() ? "" : ", ") + key;
    return RestError(404, "PGRST202",
                     "Could not find the function public." + function.name + "(" + names + ") in the schema cache");
  };
  if (!arguments.is_object()) throw RestError(400, "PGRST102", "The arguments must be a JSON object");
  // Refuses names the function does not have; the loop over its own arguments then refuses
  // required ones that are absent.
  for (const auto& [key, value] : arguments.items())
    if (!function.argument(key)) throw missing();
  PgStatement statement;
  std::string list;
  for (const FunctionArgument& argument : function.arguments) {
    auto given = arguments.find(argument.name);
    // An argument with a default can be left out of the call, because the others are passed by
    // name and not by position.
    if (given == arguments.end()) {
      if (!argument.hasDefault) throw missing();
      continue;
    }
    std::optional<std::string> value;
    // A string is passed without its JSON quotes, other values as their JSON text, such as 5 or
    // true.
    if (!given->is_null()) value = given->is_string() ? given->get<std::string>() : given->dump();
    std::string placeholder = parameter(statement.parameters, value);
    std::string expression;
    // The type names come from the catalogue, never from the request.
    if (argument.type == "json" || argument.type == "jsonb") expression = placeholder + "::" + argument.type;
    else if (argument.category == 'A')
      expression = "array(select json_array_elements_text(" + placeholder + "::json))::" + argument.type;
    else expression = placeholder + "::" + argument.type;
    // JSON and array arguments are replaced by their JSON text, in which a string keeps its
    // quotes, as a bare word is not valid JSON. back() is still this argument's entry, since
    // nothing was pushed after it.
    if (argument.category == 'A' || argument.type == "json" || argument.type == "jsonb")
      statement.parameters.back() = given->is_null() ? std::nullopt : std::optional(given->dump());
    list += (list.empty() ? "" : ", ") + quoteIdentifier(argument.name) + " := " + expression;
  }
  std::string invocation = "public." + quoteIdentifier(function.name) + "(" + list + ")";
  // Selecting, filtering and ordering need known columns, so a set with result columns is
  // presented as a table named after the function and read through selectFrom, with the call as
  // its source.
  if (function.returnsSet && !function.resultColumns.empty()) {
    TableInfo rows;
    rows.name = function.name;
    rows.columns = function.resultColumns;
    statement.sql = selectFrom(rows, query, invocation, statement.parameters);
  } else if (function.returnsSet)
    statement.sql = "select coalesce(json_agg(_row), '[]')::text, count(*) from " + invocation + " as _row";
  else if (function.returnsRow) statement.sql = "select to_json(_row)::text, 1 from " + invocation + " as _row";
  else statement.sql = "select to_json(" + invocation + ")::text, 1";
  return statement;
}

}  // namespace quorvel::server
