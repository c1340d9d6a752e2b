#include "server/gateway/change_feed.h"

#include "server/gateway/log.h"
#include "server/gateway/pg_snapshot.h"
#include "server/gateway/transaction.h"

#include <libpq-fe.h>
#include <poll.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <chrono>
#include <deque>
#include <optional>
#include <stdexcept>
#include <unordered_set>

namespace quorvel::server {

namespace asio = boost::asio;

namespace {

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;

constexpr auto reconnectDelay = std::chrono::seconds(1);
// Log numbers are taken when a change is written, not when it commits: a
// change numbered before the last one handed on may commit after it. Resuming
// reads back this far before the last change handed on, and what was handed
// on already within twice that is remembered and skipped.
constexpr const char* overlap = "30 seconds";
constexpr auto remembered = std::chrono::seconds(60);
// How often the log loses what is older than its keeping time.
constexpr auto purgeInterval = std::chrono::seconds(60);
constexpr const char* keepingTime = "5 minutes";
// How often a feed that fell behind looks whether the changes waiting have been decided.
constexpr auto roomCheckInterval = std::chrono::milliseconds(20);

Connection connect(const std::string& url) {
  Connection connection(PQconnectdb(url.c_str()), &PQfinish);
  if (PQstatus(connection.get()) != CONNECTION_OK)
    throw std::runtime_error(std::string("Could not connect to the database: ") + PQerrorMessage(connection.get()));
  return connection;
}

void execute(PGconn* connection, const std::string& sql) {
  std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(connection, sql.c_str()), &PQclear);
  if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
    throw std::runtime_error("\"" + sql + "\" failed: " + PQerrorMessage(connection));
}

void attachTriggers(const std::string& url) {
  Connection connection = connect(url);
  PQsetNoticeProcessor(connection.get(), [](void*, const char*) {}, nullptr);
  std::unique_ptr<PGresult, decltype(&PQclear)> result(
      PQexec(connection.get(),
             "begin; set local role service_role; select realtime.attach_broadcast_triggers(); commit"),
      &PQclear);
  if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
    throw std::runtime_error(std::string("Attaching the change triggers failed: ") + PQerrorMessage(connection.get()));
}

}  // namespace

struct ChangeFeed::Impl : std::enable_shared_from_this<Impl> {
  Impl(asio::any_io_executor executor, std::string url, PgPool& pool, UndecidedChanges& undecided,
       std::function<void(RowChange)> onChange)
      : executor(executor),
        url(std::move(url)),
        pool(pool),
        undecided(undecided),
        onChange(std::move(onChange)),
        timer(executor),
        purgeTimer(executor),
        roomTimer(executor) {}

  asio::any_io_executor executor;
  std::string url;
  PgPool& pool;
  UndecidedChanges& undecided;
  std::function<void(RowChange)> onChange;
  asio::steady_timer timer;
  asio::steady_timer purgeTimer;
  asio::steady_timer roomTimer;
  std::unique_ptr<asio::posix::stream_descriptor> socket;
  bool stopped = false;
  std::optional<long long> lastHandedOn;
  // Log numbers handed on lately, and when, oldest first.
  std::unordered_set<long long> handedOn;
  std::deque<std::pair<std::chrono::steady_clock::time_point, long long>> handedOnOrder;
  bool resuming = false;
  // Too many changes wait to be decided: the notifications are let pass, and read from the log later.
  bool behind = false;
  // What the last catch-up read from the log; a notification it shows was handed on from there.
  std::optional<PgSnapshot> caughtUpTo;

  // Hands the change on unless it was already; changes from before the log have no number.
  void handOn(RowChange change) {
    if (change.logId) {
      if (!handedOn.insert(*change.logId).second) return;
      const auto now = std::chrono::steady_clock::now();
      handedOnOrder.emplace_back(now, *change.logId);
      // While resuming, the time away does not count: what came just before it must stay remembered.
      while (!resuming && !handedOnOrder.empty() && now - handedOnOrder.front().first > remembered) {
        handedOn.erase(handedOnOrder.front().second);
        handedOnOrder.pop_front();
      }
      lastHandedOn = *change.logId;
    }
    undecided.handedOn();
    onChange(std::move(change));
  }

  void handOnText(const char* text) {
    try {
      RowChange change = RowChange::fromNotification(text);
      if (caughtUpTo && change.writer && caughtUpTo->shows(*change.writer)) return;
      handOn(std::move(change));
    } catch (const std::exception& failure) {
      logLine(std::string("[realtime] dropped a change: ") + failure.what());
    }
  }

  asio::awaitable<void> pause(std::chrono::milliseconds length) {
    boost::system::error_code ignored;
    roomTimer.expires_after(length);
    co_await roomTimer.async_wait(asio::redirect_error(asio::use_awaitable, ignored));
  }

  // What was committed while the feed was away or behind, read from the log in commit order, page
  // by page as the changes before are decided, once LISTEN is in place. The log shows what a
  // snapshot taken now shows; later changes come as notifications, which wait on the feed's
  // connection meanwhile and are then handed on unless the snapshot showed them. Read on
  // connections of the pool, so the thread serves the hub meanwhile.
  asio::awaitable<void> catchUp() {
    if (!lastHandedOn) co_return;
    const long long since = *lastHandedOn;
    std::optional<PgSnapshot> snapshot;
    {
      auto transaction = co_await Transaction::beginAsService(pool);
      const PgResult taken = co_await transaction.queryAndCommit(
          PgStatement("select pg_current_snapshot()::text", std::vector<std::optional<std::string>>{}));
      snapshot = PgSnapshot::parse(taken.text(0, 0));
      if (!snapshot)
        throw std::runtime_error("PostgreSQL gave a snapshot that cannot be read: " + std::string(taken.text(0, 0)));
    }
    caughtUpTo.reset();
    resuming = true;
    struct Resumed {
      bool& resuming;
      ~Resumed() { resuming = false; }
    } resumed{resuming};
    long long after = 0;
    for (;;) {
      while (!undecided.roomForPage() && !stopped) co_await pause(roomCheckInterval);
      if (stopped) co_return;
      // Locals, not temporaries: g++ 12 destroys the temporaries of a co_await expression twice.
      PgStatement read(std::string("select (message || jsonb_build_object('log_id', id, 'xid', xid::text))::text, id "
                                   "from realtime.change_log where at >= coalesce((select at from realtime.change_log "
                                   "where id = $1::bigint), '-infinity') - interval '") +
                           overlap +
                           "' and id > $2::bigint and pg_visible_in_snapshot(xid, $3::pg_snapshot) "
                           "order by id limit $4::int",
                       std::to_string(since), std::to_string(after), snapshot->text,
                       std::to_string(undecided.pageSize()));
      auto transaction = co_await Transaction::beginAsService(pool);
      const PgResult page = co_await transaction.queryAndCommit(std::move(read));
      for (int row = 0; row < page.rows(); ++row) handOnText(std::string(page.text(row, 0)).c_str());
      if (page.rows() > 0) after = std::stoll(std::string(page.text(page.rows() - 1, 1)));
      if (static_cast<size_t>(page.rows()) < undecided.pageSize()) break;
    }
    caughtUpTo = std::move(snapshot);
    behind = false;
  }

  // Lets the notifications pass until there is room again for what the log holds of them.
  asio::awaitable<void> letPassUntilRoom(PGconn* connection) {
    logLine("[realtime] " + std::to_string(undecided.now()) +
            " changes wait to be decided; the next ones are read from the change log once there is room");
    while (!stopped) {
      // Everything there is to read now: the server waits to send the rest meanwhile.
      pollfd readable{PQsocket(connection), POLLIN, 0};
      do {
        if (!PQconsumeInput(connection))
          throw std::runtime_error(std::string("lost the connection: ") + PQerrorMessage(connection));
        while (PGnotify* notification = PQnotifies(connection)) PQfreemem(notification);
      } while (::poll(&readable, 1, 0) > 0);
      if (undecided.roomForPage()) co_return;
      co_await pause(roomCheckInterval);
    }
  }

  // On a connection of the pool too: a purge of many changes takes a while in the database.
  static asio::awaitable<void> purgeNowAndThen(std::shared_ptr<Impl> self) {
    while (!self->stopped) {
      try {
        auto transaction = co_await Transaction::beginAsService(self->pool);
        co_await transaction.queryAndCommit(PgStatement(
            std::string("delete from realtime.change_log where at < now() - interval '") + keepingTime + "'",
            std::vector<std::optional<std::string>>{}));
      } catch (const std::exception& failure) {
        logLine(std::string("[realtime] purging the change log failed: ") + failure.what());
      }
      if (self->stopped) co_return;
      boost::system::error_code ignored;
      self->purgeTimer.expires_after(purgeInterval);
      co_await self->purgeTimer.async_wait(asio::redirect_error(asio::use_awaitable, ignored));
    }
  }

  static asio::awaitable<void> run(std::shared_ptr<Impl> self) {
    while (!self->stopped) {
      try {
        co_await self->listen();
      } catch (const std::exception& failure) {
        logLine(std::string("[realtime] change feed interrupted: ") + failure.what());
      }
      if (self->stopped) co_return;
      boost::system::error_code ignored;
      self->timer.expires_after(reconnectDelay);
      co_await self->timer.async_wait(asio::redirect_error(asio::use_awaitable, ignored));
    }
  }

  asio::awaitable<void> listen() {
    Connection connection = connect(url);
    execute(connection.get(), "set application_name = 'quorvel change feed'");
    execute(connection.get(), "listen quorvel_realtime");
    co_await catchUp();
    if (PQsetnonblocking(connection.get(), 1) != 0)
      throw std::runtime_error("Could not make the change feed connection non-blocking");
    socket = std::make_unique<asio::posix::stream_descriptor>(executor, PQsocket(connection.get()));
    struct Release {
      std::unique_ptr<asio::posix::stream_descriptor>& socket;
      ~Release() {
        socket->release();  // libpq owns the descriptor
        socket.reset();
      }
    } release{socket};
    while (!stopped) {
      if (behind) {
        co_await letPassUntilRoom(connection.get());
        co_await catchUp();
        continue;
      }
      boost::system::error_code error;
      co_await socket->async_wait(asio::posix::stream_descriptor::wait_read,
                                  asio::redirect_error(asio::use_awaitable, error));
      if (error) throw std::runtime_error("waiting for changes failed: " + error.message());
      if (!PQconsumeInput(connection.get()))
        throw std::runtime_error(std::string("lost the connection: ") + PQerrorMessage(connection.get()));
      while (PGnotify* notification = PQnotifies(connection.get())) {
        std::unique_ptr<PGnotify, decltype(&PQfreemem)> owned(notification, &PQfreemem);
        // The rest is read from the log: every change notified is committed, so the log shows it.
        if (!behind) handOnText(notification->extra);
        if (undecided.full()) behind = true;
      }
    }
  }
};

ChangeFeed::ChangeFeed(asio::any_io_executor executor, std::string databaseUrl, PgPool& pool,
                       UndecidedChanges& undecided, std::function<void(RowChange)> onChange)
    : impl(std::make_shared<Impl>(executor, std::move(databaseUrl), pool, undecided, std::move(onChange))) {
  attachTriggers(impl->url);
}

ChangeFeed::~ChangeFeed() { stop(); }

void ChangeFeed::start() {
  asio::co_spawn(impl->executor, Impl::run(impl), asio::detached);
  asio::co_spawn(impl->executor, Impl::purgeNowAndThen(impl), asio::detached);
}

void ChangeFeed::stop() {
  impl->stopped = true;
  impl->timer.cancel();
  impl->purgeTimer.cancel();
  impl->roomTimer.cancel();
  if (impl->socket) impl->socket->cancel();
}

}  // namespace quorvel::server
