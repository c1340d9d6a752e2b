#pragma once
// How many of the row changes the change feed has handed on are not decided yet
// (sent to their subscribers, found to have none, or taken by the extension),
// counted across the gateway's loops. The feed stops handing changes on once
// `limit` wait, so the changes waiting never hold more memory than that, and
// reads what it let pass from the change log once half of them are decided.
//
//   UndecidedChanges undecided(10000);
//   undecided.handedOn();           // the feed, for each change
//   undecided.decided(batch.size());  // the hub, once a batch is decided

#include <algorithm>
#include <atomic>
#include <cstddef>

namespace quorvel::server {

class UndecidedChanges {
public:
  explicit UndecidedChanges(size_t limit) : limit(std::max<size_t>(2, limit)) {}

  void handedOn(size_t count = 1) { waiting.fetch_add(count); }
  void decided(size_t count = 1) { waiting.fetch_sub(count); }

  bool full() const { return waiting.load() >= limit; }
  // Room for a page of changes read from the log: half the limit.
  bool roomForPage() const { return waiting.load() <= limit - pageSize(); }
  size_t pageSize() const { return limit / 2; }
  size_t now() const { return waiting.load(); }

private:
  const size_t limit;
  std::atomic<size_t> waiting = 0;
};

}  // namespace quorvel::server
