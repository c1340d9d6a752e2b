#include "server/gateway/transaction.h"

#include <stdexcept>

namespace quorvel::server {

namespace asio = boost::asio;

Transaction::Transaction(PgLease lease, std::vector<PgStatement> opening)
    : lease(std::move(lease)), opening(std::move(opening)) {}

namespace {

// Everything a request's transaction starts with, in one statement: the
// time-outs set for the role (`alter role … set statement_timeout`, for this
// database or all), which a session that only switches role would not get;
// the claims, method and path; last the role itself. The time-outs are read
// while still the login, which may read the catalogue.
constexpr const char* requestOpening =
    "select (select count(set_config(t.name, t.value, true)) from ("
    "  select split_part(c.setting, '=', 1) as name, substr(c.setting, strpos(c.setting, '=') + 1) as value"
    "    from pg_catalog.pg_db_role_setting s cross join lateral unnest(s.setconfig) as c(setting)"
    "   where s.setrole = $1::text::regrole"
    "     and s.setdatabase in (0, (select d.oid from pg_catalog.pg_database d where d.datname = current_database()))"
    "     and split_part(c.setting, '=', 1) in ('statement_timeout', 'lock_timeout', 'idle_in_transaction_session_timeout')"
    "   order by s.setdatabase) t), "
    "set_config('request.jwt.claims', $2, true), set_config('request.method', $3, true), "
    "set_config('request.path', $4, true), set_config('role', $1::text, true)";

std::vector<PgStatement> serviceOpening() {
  std::vector<PgStatement> statements;
  statements.emplace_back("begin");
  statements.emplace_back("set local role service_role");
  return statements;
}

}  // namespace

std::vector<PgStatement> openingStatements(const Identity& identity, AccessMode mode, const RequestContext& context) {
  // The role is one of two fixed names, never text from the request. The
  // login itself has no rights: leaving the role leaves nothing to use.
  const std::string role = identity.signedIn() ? "authenticated" : "anon";
  std::vector<PgStatement> statements;
  statements.emplace_back(mode == AccessMode::ReadOnly ? "begin read only" : "begin");
  statements.emplace_back(requestOpening, role, identity.claims.dump(), context.method, context.path);
  return statements;
}

asio::awaitable<Transaction> Transaction::begin(PgPool& pool, const Identity& identity, AccessMode mode,
                                                const RequestContext& context) {
  // A signed-in caller's requests share the connections its account may hold. A local, not a
  // temporary: g++ 12 destroys the temporaries of a co_await expression twice.
  std::string account = identity.signedIn() ? identity.userId() : std::string();
  PgLease lease = co_await pool.acquire(std::move(account));
  co_return Transaction(std::move(lease), openingStatements(identity, mode, context));
}

asio::awaitable<Transaction> Transaction::beginAsService(PgPool& pool) {
  co_return Transaction(co_await pool.acquire(), serviceOpening());
}

asio::awaitable<std::vector<PgResult>> Transaction::run(std::vector<PgStatement> statements) {
  size_t skipped = opening.size();
  if (!opening.empty()) {
    statements.insert(statements.begin(), std::make_move_iterator(opening.begin()),
                      std::make_move_iterator(opening.end()));
    opening.clear();
  }
  auto results = co_await lease->pipeline(statements);
  results.erase(results.begin(), results.begin() + static_cast<long>(skipped));
  co_return results;
}

asio::awaitable<PgResult> Transaction::query(PgStatement statement) {
  std::vector<PgStatement> batch;
  batch.push_back(std::move(statement));
  auto results = co_await run(std::move(batch));
  co_return std::move(results.front());
}

asio::awaitable<PgResult> Transaction::queryAndCommit(PgStatement statement) {
  std::vector<PgStatement> batch;
  batch.push_back(std::move(statement));
  batch.emplace_back("commit");
  auto results = co_await run(std::move(batch));
  co_return std::move(results.front());
}

asio::awaitable<std::vector<PgResult>> Transaction::queryAllAndCommit(std::vector<PgStatement> statements) {
  statements.emplace_back("commit");
  auto results = co_await run(std::move(statements));
  results.pop_back();
  co_return results;
}

asio::awaitable<void> Transaction::commit() {
  if (opening.empty()) co_await lease->query({"commit"});
}

asio::awaitable<void> Transaction::rollback() {
  if (opening.empty()) co_await lease->query({"rollback"});
}

}  // namespace quorvel::server
