#pragma once
// Turns parsed REST requests into SQL. Table, column and function names must
// be in the catalogue and are quoted; every value from the request becomes a
// bind parameter. Each statement answers one row: the rows as JSON text and
// their count.

#include "platform/foundation/json.h"
#include "server/gateway/catalogue.h"
#include "server/gateway/pg_statement.h"
#include "server/gateway/rest_query.h"

namespace quorvel::server {

enum class Conflict { Fail, Merge, Ignore };

class RestSql {
public:
  explicit RestSql(const Catalogue& catalogue) : catalogue(catalogue) {}

  // Throw RestError for names the catalogue does not know.
  PgStatement select(const TableInfo& table, const TableQuery& query) const;
  // Every row the query's filters match, without its limit and offset.
  PgStatement count(const TableInfo& table, const TableQuery& query) const;
  PgStatement insert(const TableInfo& table, const TableQuery& query, const nlohmann::json& rows,
                     Conflict conflict) const;
  PgStatement update(const TableInfo& table, const TableQuery& query, const nlohmann::json& changes) const;
  PgStatement remove(const TableInfo& table, const TableQuery& query) const;
  // A function returning a set of rows takes the query's select, filters, order and limit.
  PgStatement call(const FunctionInfo& function, const nlohmann::json& arguments, const TableQuery& query) const;

private:
  using Parameters = std::vector<std::optional<std::string>>;

  std::string selectList(const TableInfo& table, const std::vector<SelectItem>& items, const std::string& alias,
                         int depth, Parameters& parameters) const;
  std::string embed(const TableInfo& table, const SelectItem& item, const std::string& alias, int depth,
                    Parameters& parameters) const;
  std::string condition(const TableInfo& table, const Filter& filter, const std::string& alias,
                        Parameters& parameters) const;
  std::string logic(const TableInfo& table, const LogicTree& tree, const std::string& alias,
                    Parameters& parameters) const;
  std::string where(const TableInfo& table, const TableQuery& query, const std::string& alias,
                    Parameters& parameters) const;
  // The rows of `source`, shaped like `table`, as the query selects, filters, orders and pages them.
  std::string selectFrom(const TableInfo& table, const TableQuery& query, const std::string& source,
                         Parameters& parameters) const;
  std::string wrapped(const TableInfo& table, const TableQuery& query, const std::string& source,
                      Parameters& parameters) const;

  const Catalogue& catalogue;
};

}  // namespace quorvel::server
