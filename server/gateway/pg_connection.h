#pragma once
// One asynchronous libpq connection in pipeline mode: a batch of statements
// goes out in a single round trip and their results come back in order. A
// statement with parameters is prepared on its first use on the connection
// (in the same round trip) and reused after.
//
//   auto results = co_await connection.pipeline({{"begin", {}}, {"select $1", {"x"}}});

#include "server/gateway/pg_result.h"
#include "server/gateway/pg_statement.h"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>

#include <memory>
#include <string>
#include <vector>

namespace quorvel::server {

class PgConnection {
public:
  // Connects (blocking; the database is local) and enters pipeline mode.
  // Failures to connect or to reach the database later are DatabaseUnavailable.
  PgConnection(boost::asio::any_io_executor executor, const std::string& url);
  ~PgConnection();
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;

  // Runs the statements in one round trip. When one fails, the later ones
  // are skipped by the server and PgError of the failed one is thrown.
  boost::asio::awaitable<std::vector<PgResult>> pipeline(const std::vector<PgStatement>& statements);
  boost::asio::awaitable<PgResult> query(const PgStatement& statement);

  bool insideTransaction() const;
  // Broken when the database went away, once cancelled, or when a pipeline ended
  // before its last result was read.
  bool broken() const;
  // For an idle connection: whether the server has closed it since its last use.
  bool closedByServer();
  // Ends the wait of the statements running now, and of any later ones, with
  // operation_aborted: for stopping the service while a request waits for the database.
  // Called on the loop the connection works on.
  void cancel();
  // Makes the connection wait for the database on this loop from now on: for a connection
  // handed from one request's loop to another's. Nothing may be waiting on it meanwhile.
  void moveTo(const boost::asio::any_io_executor& executor);

private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace quorvel::server
