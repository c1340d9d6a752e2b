#pragma once
// What the database exposes, read once at start: the tables, columns,
// primary and foreign keys and functions of the public schema, the select
// policies, and the tables published for realtime. Every name a request
// uses is looked up here before it reaches any SQL.

#include <optional>
#include <string>
#include <vector>

namespace quorvel::server {

struct ColumnInfo {
  std::string name;
  std::string type;     // as format_type() writes it, e.g. "integer[]"
  char category = 'S';  // pg_type.typcategory: 'A' array, 'U' json and uuid, ...
};

struct ForeignKey {
  std::vector<std::string> columns;
  std::string referencedTable;
  std::vector<std::string> referencedColumns;
};

struct PolicyInfo {
  bool permissive = true;
  std::vector<std::string> roles;
  std::string condition;  // the USING expression; "false" when there is none, as such a policy admits no row
};

struct TableInfo {
  std::string name;
  std::vector<ColumnInfo> columns;
  std::vector<std::string> primaryKey;
  std::vector<ForeignKey> foreignKeys;
  bool rowSecurity = false;
  bool published = false;
  // Signed-in users may select from it (their grants), before any policy.
  bool selectGranted = false;
  std::vector<PolicyInfo> selectPolicies;

  const ColumnInfo* column(const std::string& name) const;
};

struct FunctionArgument {
  std::string name;
  std::string type;
  char category = 'S';
  bool hasDefault = false;
};

struct FunctionInfo {
  std::string name;
  std::vector<FunctionArgument> arguments;
  bool returnsSet = false;
  bool returnsVoid = false;
  bool returnsRow = false;  // a composite type: one object per row
  bool readOnly = false;    // stable or immutable
  // The columns of a composite result, which a set's filters and order name.
  std::vector<ColumnInfo> resultColumns;

  const FunctionArgument* argument(const std::string& name) const;
};

class Catalogue {
public:
  static Catalogue load(const std::string& databaseUrl);

  const TableInfo* table(const std::string& name) const;
  const FunctionInfo* function(const std::string& name) const;
  const std::vector<TableInfo>& tables() const { return allTables; }

private:
  std::vector<TableInfo> allTables;
  std::vector<FunctionInfo> allFunctions;
};

// Quotes an identifier that the catalogue knows, for use in SQL text.
std::string quoteIdentifier(const std::string& name);

}  // namespace quorvel::server
