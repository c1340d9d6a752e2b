#include "server/gateway/change_feed.h"

#include "server/gateway/log.h"

#include <libpq-fe.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <chrono>
#include <stdexcept>

namespace quorvel::server {

namespace asio = boost::asio;

namespace {

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;

constexpr auto reconnectDelay = std::chrono::seconds(1);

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
  PQsetNoticeProcessor(
      connection.get(), [](void*, const char*) {}, nullptr);
  std::unique_ptr<PGresult, decltype(&PQclear)> result(
      PQexec(connection.get(),
             "begin; set local role service_role; select realtime.attach_broadcast_triggers(); commit"),
      &PQclear);
  if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
    throw std::runtime_error(std::string("Attaching the change triggers failed: ") + PQerrorMessage(connection.get()));
}

}  // namespace

struct ChangeFeed::Impl : std::enable_shared_from_this<Impl> {
  Impl(asio::any_io_executor executor, std::string url, std::function<void(RowChange)> onChange)
      : executor(executor), url(std::move(url)), onChange(std::move(onChange)), timer(executor) {}

  asio::any_io_executor executor;
  std::string url;
  std::function<void(RowChange)> onChange;
  asio::steady_timer timer;
  std::unique_ptr<asio::posix::stream_descriptor> socket;
  bool stopped = false;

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
    execute(connection.get(), "listen quorvel_realtime");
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
      boost::system::error_code error;
      co_await socket->async_wait(asio::posix::stream_descriptor::wait_read,
                                  asio::redirect_error(asio::use_awaitable, error));
      if (error) throw std::runtime_error("waiting for changes failed: " + error.message());
      if (!PQconsumeInput(connection.get()))
        throw std::runtime_error(std::string("lost the connection: ") + PQerrorMessage(connection.get()));
      while (PGnotify* notification = PQnotifies(connection.get())) {
        std::unique_ptr<PGnotify, decltype(&PQfreemem)> owned(notification, &PQfreemem);
        try {
          onChange(RowChange::fromNotification(notification->extra));
        } catch (const std::exception& failure) {
          logLine(std::string("[realtime] dropped a change: ") + failure.what());
        }
      }
    }
  }
};

ChangeFeed::ChangeFeed(asio::any_io_executor executor, std::string databaseUrl, std::function<void(RowChange)> onChange)
    : impl(std::make_shared<Impl>(executor, std::move(databaseUrl), std::move(onChange))) {
  attachTriggers(impl->url);
}

ChangeFeed::~ChangeFeed() { stop(); }

void ChangeFeed::start() { asio::co_spawn(impl->executor, Impl::run(impl), asio::detached); }

void ChangeFeed::stop() {
  impl->stopped = true;
  impl->timer.cancel();
  if (impl->socket) impl->socket->cancel();
}

}  // namespace quorvel::server
