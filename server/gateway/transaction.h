#pragma once
// One request's database work, in one transaction, as the request's role with
// its claims set, so that row-level security decides what it reaches:
//
//   begin [read only];
//   select <the role's time-outs>, set_config('request.jwt.claims', $claims, true), ...,
//          set_config('role', 'authenticated', true);
//   <statements>; commit
//
// The opening statements travel in the same round trip as the first statement.
// A transaction that is neither committed nor rolled back ends with its lease
// and is rolled back before the connection's next use.

#include "server/gateway/identity.h"
#include "server/gateway/pg_pool.h"

#include <boost/asio/awaitable.hpp>

#include <optional>
#include <string>
#include <vector>

namespace quorvel::server {

enum class AccessMode { ReadOnly, ReadWrite };

struct RequestContext {
  std::string method;
  std::string path;
};

// What opens a transaction as the identity's role, sent in the round trip of
// its first statement (the gateway benchmark sends the same by hand).
std::vector<PgStatement> openingStatements(const Identity& identity, AccessMode mode, const RequestContext& context);

class Transaction {
public:
  // As the identity's role, under row-level security.
  static boost::asio::awaitable<Transaction> begin(PgPool& pool, const Identity& identity, AccessMode mode,
                                                   const RequestContext& context);
  // As the service role (row-level security bypassed), for the authentication
  // service and the edge functions.
  static boost::asio::awaitable<Transaction> beginAsService(PgPool& pool);

  boost::asio::awaitable<PgResult> query(PgStatement statement);
  // Runs the last statement and commits in the same round trip.
  boost::asio::awaitable<PgResult> queryAndCommit(PgStatement statement);
  // Runs the statements and commits, all in one round trip; one result per statement.
  boost::asio::awaitable<std::vector<PgResult>> queryAllAndCommit(std::vector<PgStatement> statements);
  boost::asio::awaitable<void> commit();
  boost::asio::awaitable<void> rollback();

private:
  explicit Transaction(PgLease lease, std::vector<PgStatement> opening);
  boost::asio::awaitable<std::vector<PgResult>> run(std::vector<PgStatement> statements);

  PgLease lease;
  std::vector<PgStatement> opening;
};

}  // namespace quorvel::server
