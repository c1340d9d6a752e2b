#pragma once
// Listens for the row changes of the published tables: has the change trigger
// attached to each of them when it starts (by realtime.attach_broadcast_triggers,
// as the service role, since the gateway's login owns no table), then hands
// every committed change to the callback, in commit order. It writes down how
// far it has read (realtime.change_feeds), and the change log keeps what it has
// not read yet. A lost connection is reopened, and the changes committed while
// it was lost are read from the log and handed on first, each change once,
// however long the transaction that wrote them was open. So are the changes let
// pass while too many handed on wait to be decided (see UndecidedChanges): the
// feed never holds more than that in memory. The log is read back, purged now
// and then, and the record written, on the connections of `pool`, never
// blocking the feed's thread.

#include "server/gateway/pg_pool.h"
#include "server/gateway/row_change.h"
#include "server/gateway/undecided_changes.h"

#include <boost/asio/any_io_executor.hpp>

#include <chrono>

#include <functional>
#include <memory>
#include <string>

namespace quorvel::server {

class ChangeFeed {
public:
  // Attaches the triggers (blocking; the database is local).
  // Every change handed on counts in `undecided` until whoever takes it says it is decided.
  ChangeFeed(boost::asio::any_io_executor executor, std::string databaseUrl, PgPool& pool, UndecidedChanges& undecided,
             std::function<void(RowChange)> onChange);
  ~ChangeFeed();

  void start();
  void stop();
  // Waits at most `within` until the feed first listens: what commits before then is never
  // handed on. False when it did not listen in time; it goes on trying meanwhile.
  bool waitUntilListening(std::chrono::milliseconds within) const;

private:
  struct Impl;
  std::shared_ptr<Impl> impl;
};

}  // namespace quorvel::server
