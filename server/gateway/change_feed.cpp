#include "server/gateway/change_feed.h"

#include "server/gateway/crypto.h"
#include "server/gateway/log.h"
#include "server/gateway/pg_error.h"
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

#include <charconv>
#include <chrono>
#include <future>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

namespace quorvel::server {

namespace asio = boost::asio;

namespace {

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;

constexpr auto reconnectDelay = std::chrono::seconds(1);
// How often the feed writes down how far it has read (which also tells the log's purge it is
// live), and how often the log loses what every live feed has handed on (see the migration).
constexpr auto recordInterval = std::chrono::seconds(1);
constexpr auto purgeInterval = std::chrono::seconds(60);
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
        id(randomHex(16)),
        markChannel("quorvel_feed_" + id),
        timer(executor),
        purgeTimer(executor),
        recordTimer(executor),
        roomTimer(executor) {}

  asio::any_io_executor executor;
  std::string url;
  PgPool& pool;
  UndecidedChanges& undecided;
  std::function<void(RowChange)> onChange;
  // The feed's row in realtime.change_feeds, and the channel of its marks.
  const std::string id;
  const std::string markChannel;
  asio::steady_timer timer;
  asio::steady_timer purgeTimer;
  asio::steady_timer recordTimer;
  asio::steady_timer roomTimer;
  std::unique_ptr<asio::posix::stream_descriptor> socket;
  bool stopped = false;
  // How far the feed has read (see realtime.change_feeds): every change of a transaction that
  // `handedOnTo` shows is handed on, and every notification of one that `readTo` shows was read.
  // Both are taken when the feed first listens: what committed before is none of its concern.
  std::optional<PgSnapshot> handedOnTo;
  std::optional<PgSnapshot> readTo;
  // The changes handed on that `handedOnTo` does not show yet, by log number, with their writers:
  // a catch-up reads them from the log again, and skips them.
  std::unordered_map<long long, uint64_t> handedOn;
  // The feed's marks are numbered; those numbered below `marksValidFrom` were sent before the last
  // catch-up ended, so what they show may have been let pass since.
  long long nextMark = 0;
  long long marksValidFrom = 0;
  // Too many changes wait to be decided: the notifications are let pass, and read from the log later.
  bool behind = false;
  // What the last catch-up read from the log; a notification it shows was handed on from there.
  std::optional<PgSnapshot> caughtUpTo;
  std::promise<void> firstListen;
  std::shared_future<void> listening = firstListen.get_future().share();
  bool listened = false;

  // Hands the change on unless it was already; changes from before the log have no number.
  void handOn(RowChange change) {
    if (change.logId && change.writer && !handedOn.try_emplace(*change.logId, *change.writer).second) return;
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

  void handedOnThrough(PgSnapshot snapshot) {
    std::erase_if(handedOn, [&](const auto& change) { return snapshot.shows(change.second); });
    handedOnTo = std::move(snapshot);
  }

  // A mark is the feed's own notification: its number and a snapshot taken before it was queued.
  // A transaction the snapshot shows had queued its notifications before, and notifications come
  // in the order they were queued: once the mark is here, so are they.
  void marked(std::string_view text) {
    long long number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end == text.data() + text.size() || *end != ' ') return;
    std::optional<PgSnapshot> snapshot = PgSnapshot::parse(text.substr(static_cast<size_t>(end - text.data()) + 1));
    if (!snapshot || number < marksValidFrom) return;
    readTo = *snapshot;
    // Letting notifications pass, the feed hands on what it read only once it has caught up.
    if (!behind) handedOnThrough(std::move(*snapshot));
  }

  void take(const PGnotify& notification) {
    if (markChannel == notification.relname) return marked(notification.extra);
    // The rest is read from the log: every change notified is committed, so the log shows it.
    if (!behind) handOnText(notification.extra);
    if (undecided.full()) behind = true;
  }

  asio::awaitable<void> pause(std::chrono::milliseconds length) {
    boost::system::error_code ignored;
    roomTimer.expires_after(length);
    co_await roomTimer.async_wait(asio::redirect_error(asio::use_awaitable, ignored));
  }

  // What committed since the feed last handed everything on (while it was away or behind), read
  // from the log page by page as the changes before are decided, once LISTEN is in place: the
  // changes of the transactions that a snapshot taken now shows and `handedOnTo` did not, however
  // long they were open. Later changes come as notifications, which wait on the feed's connection
  // meanwhile and are then handed on unless the snapshot showed them. Read on connections of the
  // pool, so the thread serves the hub meanwhile.
  asio::awaitable<void> catchUp() {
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
    // Listening for the first time, the feed reads nothing from the log: a transaction that
    // commits between LISTEN and the snapshot is handed on from its notification.
    const bool readsTheLog = handedOnTo.has_value();
    long long after = 0;
    while (handedOnTo) {
      while (!undecided.roomForPage() && !stopped) co_await pause(roomCheckInterval);
      if (stopped) co_return;
      // Locals, not temporaries: g++ 12 destroys the temporaries of a co_await expression twice.
      PgStatement read(
          "select (message || jsonb_build_object('log_id', id, 'xid', xid::text))::text, id from realtime.change_log "
          "where xid >= $1::xid8 and pg_visible_in_snapshot(xid, $2::pg_snapshot) "
          "and not pg_visible_in_snapshot(xid, $3::pg_snapshot) and id > $4::bigint order by id limit $5::int",
          std::to_string(handedOnTo->xmin), snapshot->text, handedOnTo->text, std::to_string(after),
          std::to_string(undecided.pageSize()));
      auto transaction = co_await Transaction::beginAsService(pool);
      const PgResult page = co_await transaction.queryAndCommit(std::move(read));
      for (int row = 0; row < page.rows(); ++row) handOnText(std::string(page.text(row, 0)).c_str());
      if (page.rows() > 0) after = std::stoll(std::string(page.text(page.rows() - 1, 1)));
      if (static_cast<size_t>(page.rows()) < undecided.pageSize()) break;
    }
    readTo = *snapshot;
    handedOnThrough(*snapshot);
    if (readsTheLog) caughtUpTo = std::move(snapshot);
    marksValidFrom = nextMark;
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
        while (PGnotify* notification = PQnotifies(connection)) {
          std::unique_ptr<PGnotify, decltype(&PQfreemem)> owned(notification, &PQfreemem);
          take(*notification);
        }
      } while (::poll(&readable, 1, 0) > 0);
      if (undecided.roomForPage()) co_return;
      co_await pause(roomCheckInterval);
    }
  }

  // Writes down how far the feed has read, which also tells the log's purge that the feed is
  // live, and sends the next mark through the notification queue.
  asio::awaitable<void> record() {
    if (!handedOnTo || !readTo) co_return;
    const std::string number = std::to_string(nextMark++);
    std::vector<PgStatement> statements;
    statements.emplace_back(
        "insert into realtime.change_feeds (id, handed_on, read, seen_at) "
        "values ($1, $2::pg_snapshot, $3::pg_snapshot, now()) on conflict (id) do update "
        "set handed_on = excluded.handed_on, read = excluded.read, seen_at = excluded.seen_at",
        id, handedOnTo->text, readTo->text);
    statements.emplace_back("select pg_notify($1, $2 || ' ' || pg_current_snapshot()::text)", markChannel, number);
    auto transaction = co_await Transaction::beginAsService(pool);
    co_await transaction.queryAllAndCommit(std::move(statements));
  }

  // On a connection of the pool too: a purge of many changes takes a while in the database.
  asio::awaitable<void> purge() {
    auto transaction = co_await Transaction::beginAsService(pool);
    co_await transaction.queryAndCommit(
        PgStatement("select realtime.purge_change_log()", std::vector<std::optional<std::string>>{}));
  }

  // Runs a step now and then until the feed stops. A database that is away is left to the
  // next time: the feed reconnects meanwhile and the step then sees where it stands.
  static asio::awaitable<void> nowAndThen(std::shared_ptr<Impl> self, asio::awaitable<void> (Impl::*step)(),
                                          asio::steady_timer& timer, std::chrono::seconds interval,
                                          const char* failing) {
    while (!self->stopped) {
      try {
        co_await (self.get()->*step)();
      } catch (const DatabaseUnavailable&) {
      } catch (const std::exception& failure) {
        logLine(std::string("[realtime] ") + failing + " failed: " + failure.what());
      }
      if (self->stopped) co_return;
      boost::system::error_code ignored;
      timer.expires_after(interval);
      co_await timer.async_wait(asio::redirect_error(asio::use_awaitable, ignored));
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
    execute(connection.get(), "listen " + markChannel);
    co_await catchUp();
    if (!listened) {
      listened = true;
      firstListen.set_value();
    }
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
        take(*notification);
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
  asio::co_spawn(impl->executor,
                 Impl::nowAndThen(impl, &Impl::purge, impl->purgeTimer, purgeInterval, "purging the change log"),
                 asio::detached);
  asio::co_spawn(impl->executor,
                 Impl::nowAndThen(impl, &Impl::record, impl->recordTimer, recordInterval,
                                  "recording how far the change feed has read"),
                 asio::detached);
}

bool ChangeFeed::waitUntilListening(std::chrono::milliseconds within) const {
  return impl->listening.wait_for(within) == std::future_status::ready;
}

void ChangeFeed::stop() {
  impl->stopped = true;
  impl->timer.cancel();
  impl->purgeTimer.cancel();
  impl->recordTimer.cancel();
  impl->roomTimer.cancel();
  if (impl->socket) impl->socket->cancel();
}

}  // namespace quorvel::server
