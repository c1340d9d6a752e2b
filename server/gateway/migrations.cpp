/*
 * Brings a database up to date from a list of migrations and checks, before serving, that nothing
 * is left to do. applyMigrations works through the list in one transaction under an advisory lock,
 * running each missing entry and recording it together, so a failure leaves neither behind.
 * checkServingDatabase only reads, using the same applied lookup and relying on the grants that
 * applyMigrations hands out. Failed statements surface as std::runtime_error with libpq's message.
 */
#include "server/gateway/migrations.h"

#include <libpq-fe.h>

#include <memory>
#include <stdexcept>

namespace quorvel::server {

namespace {

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;

// PQexec accepts several statements in one string, stops at the first failure and returns the last
// result. Both statuses count as success because a script may end in a select, as the locking call
// does. A script without any statement gives PGRES_EMPTY_QUERY and is reported as failed.
void run(PGconn* connection, const std::string& sql, const std::string& what) {
  std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(connection, sql.c_str()), &PQclear);
  auto status = PQresultStatus(result.get());
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
    throw std::runtime_error(what + " failed: " + PQerrorMessage(connection));
}

bool applied(PGconn* connection, const Migration& migration) {
  // libpq wants null-terminated strings, which a string_view does not promise, so the copies must
  // live until the query has run.
  std::string track(migration.track), name(migration.name);
  const char* values[] = {track.c_str(), name.c_str()};
  std::unique_ptr<PGresult, decltype(&PQclear)> result(
      PQexecParams(connection, "select 1 from quorvel_meta.applied_migrations where track = $1 and name = $2", 2,
                   nullptr, values, nullptr, nullptr, 0),
      &PQclear);
  if (PQresultStatus(result.get()) != PGRES_TUPLES_OK)
    throw std::runtime_error(std::string("Reading the applied migrations failed: ") + PQerrorMessage(connection));
  return PQntuples(result.get()) > 0;
}

// A plain insert: recording the same track and name twice violates the primary key and throws.
void record(PGconn* connection, const Migration& migration) {
  std::string track(migration.track), name(migration.name);
  const char* values[] = {track.c_str(), name.c_str()};
  std::unique_ptr<PGresult, decltype(&PQclear)> result(
      PQexecParams(connection, "insert into quorvel_meta.applied_migrations (track, name) values ($1, $2)", 2, nullptr,
                   values, nullptr, nullptr, 0),
      &PQclear);
  if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
    throw std::runtime_error(std::string("Recording a migration failed: ") + PQerrorMessage(connection));
}

// Replaces libpq's default of printing notices to stderr, where every repeated "if not exists"
// would otherwise show up.
void ignoreNotices(void*, const PGresult*) {}

}  // namespace

int applyMigrations(const std::string& databaseUrl, const std::vector<Migration>& migrations) {
  Connection connection(PQconnectdb(databaseUrl.c_str()), &PQfinish);
  if (PQstatus(connection.get()) != CONNECTION_OK)
    throw std::runtime_error(std::string("Could not connect to the database: ") + PQerrorMessage(connection.get()));
  PQsetNoticeReceiver(connection.get(), ignoreNotices, nullptr);
  run(connection.get(),
      "create schema if not exists quorvel_meta;"
      "create table if not exists quorvel_meta.applied_migrations ("
      " track text not null, name text not null, applied_at timestamptz not null default now(),"
      " primary key (track, name));"
      // The service checks, as its own login, that nothing is left to apply.
      "grant usage on schema quorvel_meta to public;"
      "grant select on quorvel_meta.applied_migrations to public",
      "Preparing the migrations table");

  int count = 0;
  // The lock belongs to the transaction, so commit, rollback or a lost connection releases it. It
  // must be held before applied is asked, or two starts could both find the same migration
  // missing.
  run(connection.get(), "begin; select pg_advisory_xact_lock(7411)", "Locking the migrations");
  try {
    for (const Migration& migration : migrations) {
      if (applied(connection.get(), migration)) continue;
      // The SQL runs inside the open transaction, so a migration must not commit by itself, which
      // would also give up the lock, nor use statements that PostgreSQL refuses in a transaction
      // block.
      run(connection.get(), std::string(migration.sql),
          "Migration " + std::string(migration.track) + "/" + std::string(migration.name));
      record(connection.get(), migration);
      ++count;
    }
    run(connection.get(), "commit", "Committing the migrations");
  } catch (...) {
    // The outcome of the rollback is ignored so that the original exception is the one that
    // reaches the caller.
    PQclear(PQexec(connection.get(), "rollback"));
    throw;
  }
  return count;
}

void checkServingDatabase(const std::string& databaseUrl, const std::vector<Migration>& migrations) {
  Connection connection(PQconnectdb(databaseUrl.c_str()), &PQfinish);
  if (PQstatus(connection.get()) != CONNECTION_OK)
    throw std::runtime_error(std::string("Could not connect to the database: ") + PQerrorMessage(connection.get()));
  std::unique_ptr<PGresult, decltype(&PQclear)> login(
      PQexec(connection.get(),
             "select current_user, rolsuper or rolbypassrls from pg_roles where rolname = current_user"),
      &PQclear);
  if (PQresultStatus(login.get()) != PGRES_TUPLES_OK || PQntuples(login.get()) != 1)
    throw std::runtime_error(std::string("Could not read the login role: ") + PQerrorMessage(connection.get()));
  // Booleans arrive as text, "t" or "f", and column 1 is true when either of the two role
  // attributes is set.
  if (std::string_view(PQgetvalue(login.get(), 0, 1)) == "t")
    throw std::runtime_error("The database login " + std::string(PQgetvalue(login.get(), 0, 0)) +
                             " is a superuser or bypasses row-level security; the service logs in as "
                             "\"authenticator\" (scripts/local-postgres gateway-url)");
  // Stops at the first missing migration. On a database that was never prepared the lookup itself
  // fails and throws, so that case is refused too.
  for (const Migration& migration : migrations)
    if (!applied(connection.get(), migration))
      throw std::runtime_error("Migration " + std::string(migration.track) + "/" + std::string(migration.name) +
                               " is not applied yet: run quorvel-backend --migrate-only as the database owner");
}

}  // namespace quorvel::server
