#pragma once
// Whether the session an access token belongs to still exists: signing out
// and a reused refresh token end sessions before their tokens expire. The
// answer is kept for a short while, since every request asks; destructive
// functions and realtime joins ask the database at once. Sessions this
// gateway ends are forgotten here at once; another gateway learns of them
// within the cache lifetime. Requests on every thread share one cache; the
// answers are kept in shards by session, each under a lock of its own, never
// held across a query.
//
//   if (!co_await liveSessions.exists(sessionId, Freshness::Now)) ...refuse...

#include "server/gateway/pg_pool.h"
#include "server/gateway/sharded.h"
#include "server/gateway/sweep_turn.h"

#include <boost/asio/awaitable.hpp>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quorvel::server {

enum class Freshness { Cached, Now };

class LiveSessions {
public:
  using Clock = std::chrono::steady_clock;

  LiveSessions(PgPool& pool, Clock::duration cacheLifetime)
      : pool(pool), cacheLifetime(cacheLifetime), sweeps(cacheLifetime) {}

  boost::asio::awaitable<bool> exists(std::string sessionId, Freshness freshness);
  // The sessions among these that still exist, as cached; one query asks after
  // all those not known lately.
  boost::asio::awaitable<std::unordered_set<std::string>> live(std::vector<std::string> sessionIds);
  // Sessions this gateway has just ended.
  void ended(const std::vector<std::string>& sessionIds);
  // Also tells `follower` of the sessions ended here (another loop's cache of the same answers);
  // set before any request comes.
  void whenEnded(std::function<void(const std::vector<std::string>&)> follower);

private:
  struct Answer {
    bool exists = false;
    Clock::time_point checkedAt;
  };
  using Answers = std::unordered_map<std::string, Answer>;
  // The answer known for the session, unless it is older than the cache lifetime.
  std::optional<bool> cached(const std::string& sessionId, Clock::time_point now);
  void remember(const std::string& sessionId, Answer answer);
  void forgetOldAnswers(Clock::time_point now);

  PgPool& pool;
  Clock::duration cacheLifetime;
  Sharded<Answers> answers;
  SweepTurn sweeps;
  std::function<void(const std::vector<std::string>&)> follower;
};

}  // namespace quorvel::server
