/*
 * Reads PostgreSQL's system catalogues over one short-lived connection and turns them into plain
 * C++ structures that are searched by name. Two queries do the work, one row per table or
 * function, with nested lists packed as JSON so that a single row carries everything about its
 * object. The load reads those rows by column position, so the select lists and the loops must
 * change together. A failed connection, failed query or unreadable JSON throws, so no partly
 * filled catalogue is ever returned.
 */
#include "server/gateway/catalogue.h"

#include <libpq-fe.h>

#include <memory>
#include <stdexcept>

#include "platform/foundation/json.h"

namespace quorvel::server {

namespace {

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// Runs one query and returns its rows, which may be none. PQexec can return null, for instance
// when memory runs out; PQresultStatus reports that as a fatal error, so it throws here too. The
// message belongs to the connection, which must still be open.
Result fetch(PGconn* connection, const char* sql) {
  Result result(PQexec(connection, sql), &PQclear);
  if (PQresultStatus(result.get()) != PGRES_TUPLES_OK)
    throw std::runtime_error(std::string("Reading the catalogue failed: ") + PQerrorMessage(connection));
  return result;
}

// Parses a column the query built as JSON. The parsed value owns its data and may outlive the
// result. libpq gives an SQL null as an empty string, which parse rejects with an exception, hence
// the coalesce to '[]' around each aggregate in the queries.
nlohmann::json jsonAt(PGresult* result, int row, int column) {
  return nlohmann::json::parse(PQgetvalue(result, row, column));
}

// Ordinary tables, views and partitioned tables, one row each. Positive attnum leaves out system
// columns, and dropped columns stay in pg_attribute, so they are filtered as well. Key columns
// follow the key's own order, not the table's: a primary key (b, a) gives ["b", "a"]. Both sides
// of a foreign key are ordered alike, so columns[i] refers to referenced[i]; keys to tables
// outside public are left out. Policies for ALL count, since they govern select too.
constexpr const char* tablesQuery = R"sql(
select c.relname, c.relrowsecurity,
       exists (select from pg_publication_tables p
                where p.pubname = 'quorvel_realtime' and p.schemaname = 'public' and p.tablename = c.relname),
       (select coalesce(json_agg(json_build_object('name', a.attname, 'type', format_type(a.atttypid, a.atttypmod),
                                                   'category', t.typcategory) order by a.attnum), '[]')
          from pg_attribute a join pg_type t on t.oid = a.atttypid
         where a.attrelid = c.oid and a.attnum > 0 and not a.attisdropped),
       (select coalesce(json_agg(a.attname order by k.ordinality), '[]')
          from pg_constraint pk cross join unnest(pk.conkey) with ordinality k(attnum, ordinality)
          join pg_attribute a on a.attrelid = c.oid and a.attnum = k.attnum
         where pk.conrelid = c.oid and pk.contype = 'p'),
       (select coalesce(json_agg(json_build_object(
                 'columns', (select json_agg(a.attname order by k.ordinality)
                               from unnest(fk.conkey) with ordinality k(attnum, ordinality)
                               join pg_attribute a on a.attrelid = fk.conrelid and a.attnum = k.attnum),
                 'table', r.relname,
                 'referenced', (select json_agg(a.attname order by k.ordinality)
                                  from unnest(fk.confkey) with ordinality k(attnum, ordinality)
                                  join pg_attribute a on a.attrelid = fk.confrelid and a.attnum = k.attnum))), '[]')
          from pg_constraint fk join pg_class r on r.oid = fk.confrelid
         where fk.conrelid = c.oid and fk.contype = 'f' and r.relnamespace = 'public'::regnamespace),
       (select coalesce(json_agg(json_build_object('permissive', p.permissive = 'PERMISSIVE',
                                                   'roles', p.roles, 'condition', p.qual)), '[]')
          from pg_policies p
         where p.schemaname = 'public' and p.tablename = c.relname and p.cmd in ('SELECT', 'ALL')),
       has_table_privilege('authenticated', c.oid, 'select')
  from pg_class c
 where c.relnamespace = 'public'::regnamespace and c.relkind in ('r', 'v', 'p')
 order by c.relname
)sql";

// Plain functions only: no procedures, aggregates, window functions or trigger functions. A null
// proargmodes means that every argument is an input, so functions with OUT, VARIADIC or TABLE
// arguments are left out. Defaults belong to the last arguments: with pronargs 3 and
// pronargdefaults 1, only ordinality 3 exceeds 2 and is marked. For a result that is not
// composite, typrelid is 0, matches no column and gives '[]'.
constexpr const char* functionsQuery = R"sql(
select p.proname, p.proretset, p.prorettype = 'void'::regtype, rt.typtype = 'c', p.provolatile in ('s', 'i'),
       (select coalesce(json_agg(json_build_object('name', p.proargnames[a.ordinality::int], 'type', format_type(a.oid, null),
                                                   'category', t.typcategory,
                                                   'default', a.ordinality > p.pronargs - p.pronargdefaults)
                                 order by a.ordinality), '[]')
          from unnest(p.proargtypes) with ordinality a(oid, ordinality) join pg_type t on t.oid = a.oid),
       (select coalesce(json_agg(json_build_object('name', c.attname, 'type', format_type(c.atttypid, c.atttypmod),
                                                   'category', ct.typcategory) order by c.attnum), '[]')
          from pg_attribute c join pg_type ct on ct.oid = c.atttypid
         where c.attrelid = rt.typrelid and c.attnum > 0 and not c.attisdropped)
  from pg_proc p join pg_type rt on rt.oid = p.prorettype
 where p.pronamespace = 'public'::regnamespace and p.prokind = 'f'
   and p.prorettype <> 'trigger'::regtype and p.proargmodes is null
 order by p.proname
)sql";

}  // namespace

const ColumnInfo* TableInfo::column(const std::string& wanted) const {
  for (const ColumnInfo& info : columns)
    if (info.name == wanted) return &info;
  return nullptr;
}

const FunctionArgument* FunctionInfo::argument(const std::string& wanted) const {
  for (const FunctionArgument& info : arguments)
    if (info.name == wanted) return &info;
  return nullptr;
}

Catalogue Catalogue::load(const std::string& databaseUrl) {
  // PQfinish must run even when connecting failed, as libpq still returns an object then; the
  // pointer's deleter sees to it on each way out.
  std::unique_ptr<PGconn, decltype(&PQfinish)> connection(PQconnectdb(databaseUrl.c_str()), &PQfinish);
  if (PQstatus(connection.get()) != CONNECTION_OK)
    throw std::runtime_error(std::string("Could not connect to the database: ") + PQerrorMessage(connection.get()));

  Catalogue catalogue;
  Result tables = fetch(connection.get(), tablesQuery);
  for (int row = 0; row < PQntuples(tables.get()); ++row) {
    TableInfo table;
    table.name = PQgetvalue(tables.get(), row, 0);
    // Results arrive as text, where a boolean is "t" or "f", so the first character decides.
    table.rowSecurity = PQgetvalue(tables.get(), row, 1)[0] == 't';
    table.published = PQgetvalue(tables.get(), row, 2)[0] == 't';
    for (const auto& column : jsonAt(tables.get(), row, 3))
      table.columns.push_back({column["name"], column["type"], column["category"].get<std::string>()[0]});
    table.primaryKey = jsonAt(tables.get(), row, 4).get<std::vector<std::string>>();
    for (const auto& key : jsonAt(tables.get(), row, 5))
      table.foreignKeys.push_back({key["columns"].get<std::vector<std::string>>(), key["table"],
                                   key["referenced"].get<std::vector<std::string>>()});
    for (const auto& policy : jsonAt(tables.get(), row, 6))
      table.selectPolicies.push_back({policy["permissive"], policy["roles"].get<std::vector<std::string>>(),
                                      policy["condition"].is_null() ? "false" : policy["condition"]});
    table.selectGranted = PQgetvalue(tables.get(), row, 7)[0] == 't';
    catalogue.allTables.push_back(std::move(table));
  }

  Result functions = fetch(connection.get(), functionsQuery);
  for (int row = 0; row < PQntuples(functions.get()); ++row) {
    FunctionInfo function;
    function.name = PQgetvalue(functions.get(), row, 0);
    function.returnsSet = PQgetvalue(functions.get(), row, 1)[0] == 't';
    function.returnsVoid = PQgetvalue(functions.get(), row, 2)[0] == 't';
    function.returnsRow = PQgetvalue(functions.get(), row, 3)[0] == 't';
    function.readOnly = PQgetvalue(functions.get(), row, 4)[0] == 't';
    // An argument declared without a name arrives as JSON null and is kept with an empty name, so
    // the list still matches the function's argument positions.
    for (const auto& argument : jsonAt(functions.get(), row, 5))
      function.arguments.push_back({argument["name"].is_null() ? "" : argument["name"].get<std::string>(),
                                    argument["type"], argument["category"].get<std::string>()[0], argument["default"]});
    for (const auto& column : jsonAt(functions.get(), row, 6))
      function.resultColumns.push_back({column["name"], column["type"], column["category"].get<std::string>()[0]});
    catalogue.allFunctions.push_back(std::move(function));
  }
  return catalogue;
}

// The match is exact and case-sensitive, and null means the name is unknown. The pointer leads
// into this catalogue's own vector, so it must not be used after the catalogue is gone.
const TableInfo* Catalogue::table(const std::string& name) const {
  for (const TableInfo& info : allTables)
    if (info.name == name) return &info;
  return nullptr;
}

const FunctionInfo* Catalogue::function(const std::string& name) const {
  for (const FunctionInfo& info : allFunctions)
    if (info.name == name) return &info;
  return nullptr;
}

// Doubles each quote inside the name, so that it cannot end the identifier early: a"b becomes
// "a""b". Quoting also keeps upper case, which PostgreSQL would otherwise fold to lower case.
std::string quoteIdentifier(const std::string& name) {
  std::string quoted = "\"";
  for (char c : name) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace quorvel::server
