/*
 * Brings queued pushes from the database outbox to devices connected by WebSocket. A device joins
 * with its token in serve, which enters it in the joined map and delivers what has been waiting;
 * from then on queued starts a delivery for each inserted row whose token is joined. Taking a push
 * deletes its row, so a push for a token that is not joined stays in the outbox until the device
 * joins or the push expires. A separate timed loop deletes the expired ones.
 */
#include "server/functions/push_relay.h"

#include "server/gateway/client_json.h"
#include "server/gateway/log.h"
#include "server/gateway/pg_error.h"
#include "server/gateway/transaction.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace quorvel::server {

namespace asio = boost::asio;

namespace {

// Runs alone in the sweep and as a subquery of takePushes, so it must remain a single statement
// without parameters. Both parts of takePushes see the same rows and the same now(), hence the
// opposite comparisons: with a lifetime of 60 seconds, a push exactly 60 seconds old is taken and
// one of 61 is dropped.
const std::string dropExpiredPushes =
    "delete from public.push_outbox "
    "  where queued_at < now() - make_interval(secs => (private.setting('push_lifetime_seconds'))::int)";

// Expired pushes are dropped; the others for this token, still owned by the
// account they were queued for, are taken out in queue order.
const std::string takePushes =
    "with _expired as (" + dropExpiredPushes +
    "), "
    "_taken as (delete from public.push_outbox o using public.devices d "
    "  where o.token = $1 and d.token = o.token and d.user_id = o.user_id "
    "    and o.queued_at >= now() - make_interval(secs => (private.setting('push_lifetime_seconds'))::int) "
    "  returning o.id, o.notification, o.avatar_path, d.environment) "
    "select id::text, notification::text, avatar_path, environment from _taken order by id";

nlohmann::json message(const std::string& type) { return {{"type", type}}; }

// Keeps a device among the joined ones while its connection is served, however serving
// ends: a delivery can throw (the pool closing as the service stops), and a connection
// left behind would keep its socket's timers, and so the event loop, alive.
class JoinedDevice {
public:
  using Devices = std::multimap<std::string, std::shared_ptr<WebSocketConnection>>;

  JoinedDevice(Devices& joined, const std::string& token, std::shared_ptr<WebSocketConnection> connection)
      : joined(joined), entry(joined.emplace(token, std::move(connection))) {}
  ~JoinedDevice() { joined.erase(entry); }
  // A copy would erase the same map entry a second time.
  JoinedDevice(const JoinedDevice&) = delete;
  JoinedDevice& operator=(const JoinedDevice&) = delete;

private:
  Devices& joined;
  // Names this one connection among several with the same token. Multimap iterators stay valid
  // while other entries come and go.
  Devices::iterator entry;
};

}  // namespace

// State shared by the relay and the sweeping coroutine; each holds a reference, so the timer
// exists for as long as the coroutine waits on it.
struct PushRelay::Sweeper {
  Sweeper(asio::any_io_executor executor, std::chrono::seconds interval) : timer(executor), interval(interval) {}
  asio::steady_timer timer;
  std::chrono::seconds interval;
  bool stopped = false;
};

void PushRelay::startSweeping(std::chrono::seconds interval) {
  sweeper = std::make_shared<Sweeper>(executor, interval);
  asio::co_spawn(executor, sweep(sweeper, pool), asio::detached);
}

void PushRelay::stopSweeping() {
  if (!sweeper) return;
  // The sweep discards the error of its wait, so a cancelled wait looks like an elapsed one; this
  // flag tells it to end.
  sweeper->stopped = true;
  sweeper->timer.cancel();
}

asio::awaitable<void> PushRelay::sweep(std::shared_ptr<Sweeper> sweeper, PgPool& pool) {
  for (;;) {
    // Waits before it deletes, so the first sweep comes one full interval after the start.
    sweeper->timer.expires_after(sweeper->interval);
    boost::system::error_code ignored;
    co_await sweeper->timer.async_wait(asio::redirect_error(asio::use_awaitable, ignored));
    if (sweeper->stopped) co_return;
    try {
      auto transaction = co_await Transaction::beginAsService(pool);
      co_await transaction.queryAndCommit({dropExpiredPushes});
    } catch (const PgError& failure) {
      logLine(std::string("[push] could not drop the expired pushes: ") + failure.what());
    } catch (const PoolBusy& failure) {
      logLine(std::string("[push] could not drop the expired pushes: ") + failure.what());
    } catch (const DatabaseUnavailable& failure) {
      // The next sweep tries again; a restarting database must not end the sweeping.
      logLine(std::string("[push] could not drop the expired pushes: ") + failure.what());
    }
  }
}

asio::awaitable<bool> PushRelay::registered(const std::string& token) {
  auto transaction = co_await Transaction::beginAsService(pool);
  PgResult row = co_await transaction.queryAndCommit({"select 1 from public.devices where token = $1", token});
  co_return row.rows() == 1;
}

// Takes the token by value: queued starts this detached, and its own list of tokens is gone before
// the delivery ends.
asio::awaitable<void> PushRelay::deliver(std::string token) {
  PgResult pushes;
  try {
    auto transaction = co_await Transaction::beginAsService(pool);
    pushes = co_await transaction.queryAndCommit({takePushes, token});
  } catch (const PgError& failure) {
    logLine(std::string("[push] could not take the queued pushes: ") + failure.what());
    co_return;
  } catch (const DatabaseUnavailable& failure) {
    logLine(std::string("[push] could not take the queued pushes: ") + failure.what());
    co_return;
  }
  // Looked up only after the query, as devices can join or leave while it is awaited. Nothing is
  // awaited in the loop below, so no other coroutine on this loop can change the range between two
  // sends.
  auto [first, last] = joined.equal_range(token);
  for (int index = 0; index < pushes.rows(); ++index) {
    nlohmann::json notification = nlohmann::json::parse(pushes.text(index, 1));
    // The link is made at delivery rather than at queueing, so time spent in the outbox does not
    // count against its lifetime.
    if (auto avatar = pushes.optionalText(index, 2))
      notification["avatar_url"] = baseUrl() + "/storage/v1" + links.linkTo("avatars", *avatar, linkLifetime);
    nlohmann::json push = message("push");
    push["id"] = std::string(pushes.text(index, 0));
    push["environment"] = std::string(pushes.text(index, 3));
    push["notification"] = std::move(notification);
    std::string text = push.dump();
    for (auto device = first; device != last; ++device) device->second->send(text);
  }
}

void PushRelay::queued(const RowChange& change) {
  if (change.type != "INSERT") return;
  // A change too large to carry its values names no token: every joined device looks.
  std::vector<std::string> tokens;
  // The object check comes first because value() throws on anything else. In the other branch
  // upper_bound jumps past equal keys: devices joined under a, a and b yield the tokens a and b,
  // one delivery each.
  if (change.record.is_object() && change.record.value("token", nlohmann::json()).is_string())
    tokens.push_back(change.record["token"].get<std::string>());
  else
    for (auto device = joined.begin(); device != joined.end(); device = joined.upper_bound(device->first))
      tokens.push_back(device->first);
  // Without a joined device the rows must stay where they are, since a delivery deletes what it
  // takes even when there is nobody to send it to.
  for (std::string& token : tokens)
    if (joined.contains(token)) asio::co_spawn(executor, deliver(std::move(token)), asio::detached);
}

asio::awaitable<void> PushRelay::serve(std::shared_ptr<WebSocketConnection> connection, const HttpRequest& upgrade) {
  if (!gatekeeper.knownApiKey(upgrade)) {
    connection->close();
    co_return;
  }
  // Empty until a join succeeds; its destructor then removes the device on whichever path this
  // coroutine ends.
  std::optional<JoinedDevice> device;
  while (auto text = co_await connection->receive()) {
    auto frame = parseClientJson(*text);
    // Once joined, further frames are read but ignored, so a connection serves one token. Text
    // that is no JSON fails the object check and is skipped without closing the connection.
    if (device || !frame.is_object() || frame.value("type", nlohmann::json()) != "join" ||
        !frame.value("token", nlohmann::json()).is_string())
      continue;
    std::string given = frame["token"].get<std::string>();
    bool known = false;
    try {
      known = co_await registered(given);
    } catch (const PgError& failure) {
      logLine(std::string("[push] could not check a device: ") + failure.what());
    } catch (const DatabaseUnavailable& failure) {
      // Not a refusal: the device connects again later and is checked then.
      logLine(std::string("[push] could not check a device: ") + failure.what());
      connection->close();
      co_return;
    }
    if (!known) {
      nlohmann::json refused = message("error");
      refused["reason"] = "unknown_token";
      connection->send(refused.dump());
      connection->close();
      co_return;
    }
    // Entered before the waiting pushes are fetched: a push inserted during that query then finds
    // the device joined and gets a delivery of its own.
    device.emplace(joined, given, connection);
    connection->send(message("joined").dump());
    co_await deliver(given);
  }
}

}  // namespace quorvel::server
