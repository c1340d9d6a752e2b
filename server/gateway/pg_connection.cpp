#include "server/gateway/pg_connection.h"

#include "server/gateway/pg_error.h"

#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <poll.h>
#include <sys/socket.h>
#include <stdexcept>
#include <unordered_map>

namespace quorvel::server {

namespace asio = boost::asio;

namespace {

std::optional<std::string> field(const PGresult* result, int code) {
  const char* value = PQresultErrorField(result, code);
  if (!value) return std::nullopt;
  return std::string(value);
}

PgError errorOf(const PGresult* result) {
  return PgError(field(result, PG_DIAG_SQLSTATE).value_or("XX000"),
                 field(result, PG_DIAG_MESSAGE_PRIMARY).value_or(PQresultErrorMessage(result)),
                 field(result, PG_DIAG_MESSAGE_DETAIL), field(result, PG_DIAG_MESSAGE_HINT));
}

}  // namespace

// Statements with parameters are prepared once per connection and then only
// bound and run: the server parses and plans each text once, not per request.
// Beyond this many texts (they follow the shape of a request, not its values)
// the rest go unprepared.
constexpr size_t preparedLimit = 256;

struct PgConnection::Impl {
  PGconn* connection = nullptr;
  asio::posix::stream_descriptor socket;
  bool cancelled = false;
  // Set while a pipeline is out: one left before its sync was read (a statement that
  // could not be queued, a lost step) leaves results behind that the next pipeline
  // would take for its own, so the connection is not used again.
  bool unfinished = false;
  std::unordered_map<std::string, std::string> prepared;  // SQL text -> statement name
  long lastName = 0;

  explicit Impl(asio::any_io_executor executor) : socket(executor) {}

  void throwIfCancelled() const {
    if (cancelled) throw boost::system::system_error(asio::error::operation_aborted);
  }

  asio::awaitable<void> flush() {
    for (;;) {
      int status = PQflush(connection);
      if (status == 0) co_return;
      if (status < 0)
        throw DatabaseUnavailable(std::string("Could not send to the database: ") + PQerrorMessage(connection));
      throwIfCancelled();
      co_await socket.async_wait(asio::posix::stream_descriptor::wait_write, asio::use_awaitable);
      if (!PQconsumeInput(connection))
        throw DatabaseUnavailable(std::string("Lost the database connection: ") + PQerrorMessage(connection));
    }
  }

  // The next result of the pipeline, or nullptr at the end of one statement's results.
  asio::awaitable<PGresult*> next() {
    while (PQisBusy(connection)) {
      throwIfCancelled();
      co_await socket.async_wait(asio::posix::stream_descriptor::wait_read, asio::use_awaitable);
      if (!PQconsumeInput(connection))
        throw DatabaseUnavailable(std::string("Lost the database connection: ") + PQerrorMessage(connection));
    }
    co_return PQgetResult(connection);
  }
};

PgConnection::PgConnection(asio::any_io_executor executor, const std::string& url)
    : impl(std::make_unique<Impl>(executor)) {
  impl->connection = PQconnectdb(url.c_str());
  auto giveUp = [&](const std::string& what) {
    std::string message = what + PQerrorMessage(impl->connection);
    PQfinish(impl->connection);
    impl->connection = nullptr;
    return DatabaseUnavailable(message);
  };
  if (PQstatus(impl->connection) != CONNECTION_OK) throw giveUp("Could not connect to the database: ");
  // A server that begins to shut down right after accepting the session ends it at the first statement.
  PgResult timezone(PQexec(impl->connection, "set timezone = 'UTC'"));
  if (PQresultStatus(timezone.native()) != PGRES_COMMAND_OK || PQstatus(impl->connection) != CONNECTION_OK)
    throw giveUp("The database ended the session it had just accepted: ");
  if (PQsetnonblocking(impl->connection, 1) != 0 || PQenterPipelineMode(impl->connection) != 1)
    throw giveUp("Could not switch the database connection to pipeline mode: ");
  impl->socket.assign(PQsocket(impl->connection));
}

PgConnection::~PgConnection() {
  if (impl->socket.is_open()) impl->socket.release();  // libpq owns the descriptor
  if (impl->connection) PQfinish(impl->connection);
}

bool PgConnection::insideTransaction() const { return PQtransactionStatus(impl->connection) != PQTRANS_IDLE; }

bool PgConnection::broken() const {
  // A cancelled connection is somewhere in a pipeline: nothing can use it again.
  return impl->cancelled || impl->unfinished || PQstatus(impl->connection) != CONNECTION_OK;
}

bool PgConnection::closedByServer() {
  if (broken()) return true;
  // An idle connection has nothing to read unless the server said goodbye (a
  // restart or shutdown ends every session with an error and closes it).
  pollfd descriptor{PQsocket(impl->connection), POLLIN, 0};
  if (::poll(&descriptor, 1, 0) <= 0) return false;
  if (!PQconsumeInput(impl->connection) || PQstatus(impl->connection) != CONNECTION_OK) return true;
  char byte = 0;
  return ::recv(descriptor.fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

void PgConnection::cancel() {
  impl->cancelled = true;
  boost::system::error_code ignored;
  impl->socket.cancel(ignored);
}

void PgConnection::moveTo(const asio::any_io_executor& executor) {
  if (impl->socket.get_executor() == executor) return;
  impl->socket.release();  // libpq owns the descriptor
  impl->socket = asio::posix::stream_descriptor(executor, PQsocket(impl->connection));
}

asio::awaitable<std::vector<PgResult>> PgConnection::pipeline(const std::vector<PgStatement>& statements) {
  impl->unfinished = true;
  // The names this pipeline prepares, known once their preparation succeeded.
  std::unordered_map<std::string, std::string> preparing;
  std::vector<const std::string*> preparedHere(statements.size(), nullptr);
  for (size_t index = 0; index < statements.size(); ++index) {
    const PgStatement& statement = statements[index];
    std::vector<const char*> values;
    values.reserve(statement.parameters.size());
    for (const auto& parameter : statement.parameters) values.push_back(parameter ? parameter->c_str() : nullptr);
    const int count = static_cast<int>(values.size());
    const std::string* name = nullptr;
    if (!statement.parameters.empty()) {
      if (auto known = impl->prepared.find(statement.sql); known != impl->prepared.end()) name = &known->second;
      else if (auto queued = preparing.find(statement.sql); queued != preparing.end()) name = &queued->second;
      else if (impl->prepared.size() + preparing.size() < preparedLimit) {
        auto added = preparing.emplace(statement.sql, "quorvel_" + std::to_string(++impl->lastName)).first;
        name = &added->second;
        preparedHere[index] = &added->first;
        if (!PQsendPrepare(impl->connection, name->c_str(), statement.sql.c_str(), count, nullptr))
          throw DatabaseUnavailable(std::string("Could not queue a statement: ") + PQerrorMessage(impl->connection));
      }
    }
    bool queued = name ? PQsendQueryPrepared(impl->connection, name->c_str(), count, values.data(), nullptr, nullptr, 0)
                       : PQsendQueryParams(impl->connection, statement.sql.c_str(), count, nullptr, values.data(),
                                           nullptr, nullptr, 0);
    if (!queued)
      throw DatabaseUnavailable(std::string("Could not queue a statement: ") + PQerrorMessage(impl->connection));
  }
  if (!PQpipelineSync(impl->connection))
    throw DatabaseUnavailable(std::string("Could not end a pipeline: ") + PQerrorMessage(impl->connection));
  co_await impl->flush();

  std::vector<PgResult> results;
  std::optional<PgError> failure;
  for (size_t index = 0; index < statements.size(); ++index) {
    if (const std::string* sql = preparedHere[index]) {
      PgResult preparation;
      while (PGresult* piece = co_await impl->next()) preparation = PgResult(piece);
      if (PQresultStatus(preparation.native()) == PGRES_COMMAND_OK) impl->prepared.emplace(*sql, preparing.at(*sql));
      else if (PQresultStatus(preparation.native()) == PGRES_FATAL_ERROR && !failure)
        failure = errorOf(preparation.native());
    }
    PgResult result;
    while (PGresult* piece = co_await impl->next()) result = PgResult(piece);
    ExecStatusType status = PQresultStatus(result.native());
    if (status == PGRES_FATAL_ERROR && !failure) failure = errorOf(result.native());
    results.push_back(std::move(result));
  }
  PgResult sync(co_await impl->next());
  if (PQresultStatus(sync.native()) != PGRES_PIPELINE_SYNC) {
    // A server shutting down ends the session in the middle of a pipeline, or where its end is
    // due, once the statements are answered (the connection still looks open then).
    const PgError ending = errorOf(sync.native());
    if (PQresultStatus(sync.native()) == PGRES_FATAL_ERROR && connectionLost(ending.sqlState))
      throw DatabaseUnavailable(ending.what());
    if (PQstatus(impl->connection) != CONNECTION_OK || (failure && connectionLost(failure->sqlState)))
      throw DatabaseUnavailable(failure ? failure->what() : "Lost the database connection in the middle of a pipeline");
    throw std::runtime_error(std::string("The database answered out of step with the pipeline: ") +
                             PQresStatus(PQresultStatus(sync.native())) + " where its end was due" +
                             (sync.native() ? std::string(" (") + PQresultErrorMessage(sync.native()) + ")" : ""));
  }
  impl->unfinished = false;
  if (failure && connectionLost(failure->sqlState)) throw DatabaseUnavailable(failure->what());
  // A table changed under a prepared statement ("cached plan must not change result type"):
  // the texts are prepared afresh from now on.
  if (failure && failure->sqlState == "0A000") impl->prepared.clear();
  if (failure) throw *failure;
  co_return results;
}

asio::awaitable<PgResult> PgConnection::query(const PgStatement& statement) {
  std::vector<PgStatement> batch{statement};
  auto results = co_await pipeline(batch);
  co_return std::move(results.front());
}

}  // namespace quorvel::server
