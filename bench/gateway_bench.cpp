// What the gateway adds to a REST select and an RPC: each call over HTTP on
// loopback through quorvel-backend, beside the same SQL sent straight to
// PostgreSQL with libpq, in one run against one fresh database.
//
// Both sides do the same database work in the same single round trip: the
// gateway pipelines `begin read only; select <the role's time-outs>,
// set_config(claims …), set_config('role', …); <query>; commit`, so the direct side pipelines exactly
// those statements, the opening and the query text produced by the gateway's
// own code, with the claims of the same signed-in user. The direct side runs
// twice: sending the texts each time, and with the statements that take
// parameters prepared once, as the gateway prepares them on each connection.

#include "server/gateway/catalogue.h"
#include "server/gateway/rest_query.h"
#include "server/gateway/rest_sql.h"
#include "server/gateway/testing/backend_fixture.h"
#include "server/gateway/transaction.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using quorvel::server::PgStatement;
using quorvel::server::testing::Backend;
using quorvel::server::testing::Session;

// One kept-alive connection and one prepared request, so that the client's
// own cost per call stays a small, constant part of the figure.
class GatewayCall {
public:
  GatewayCall(unsigned short port, http::verb method, const std::string& target, const Session& session,
              const std::string& body) {
    stream.connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
    stream.socket().set_option(asio::ip::tcp::no_delay(true));
    request = {method, target, 11};
    request.set(http::field::host, "127.0.0.1");
    request.set("apikey", Backend::publishableKey());
    request.set(http::field::authorization, "Bearer " + session.accessToken);
    if (method == http::verb::post) request.set(http::field::content_type, "application/json");
    request.body() = body;
    request.keep_alive(true);
    request.prepare_payload();
  }

  // The whole reply body; throws unless the gateway answered 200 and kept the connection.
  const std::string& send() {
    http::write(stream, request);
    response = {};
    http::read(stream, buffer, response);
    if (response.result_int() != 200 || !response.keep_alive())
      throw std::runtime_error("The gateway answered " + std::to_string(response.result_int()) + ": " +
                               response.body());
    return response.body();
  }

private:
  asio::io_context context;
  beast::tcp_stream stream{context};
  beast::flat_buffer buffer;
  http::request<http::string_body> request;
  http::response<http::string_body> response;
};

// The gateway's round trip, sent by hand on one blocking connection in pipeline
// mode; with a name prefix, the statements with parameters are prepared once
// beforehand, as the gateway prepares them once per connection.
class DirectCall {
public:
  DirectCall(PGconn* connection, std::vector<PgStatement> statements, const std::string& prefix)
      : connection(connection), statements(std::move(statements)) {
    for (const PgStatement& statement : this->statements) {
      values.emplace_back();
      for (const auto& parameter : statement.parameters)
        values.back().push_back(parameter ? parameter->c_str() : nullptr);
      names.emplace_back();
      if (prefix.empty() || statement.parameters.empty()) continue;
      names.back() = prefix + std::to_string(names.size());
      if (!PQsendPrepare(connection, names.back().c_str(), statement.sql.c_str(),
                         static_cast<int>(statement.parameters.size()), nullptr) ||
          !PQpipelineSync(connection))
        fail("prepare");
      for (PGresult* result = PQgetResult(connection); result; result = PQgetResult(connection)) {
        bool prepared = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
        if (!prepared) fail("prepare " + statement.sql);
      }
      PGresult* sync = PQgetResult(connection);
      PQclear(sync);
    }
  }

  // The first column of the first row of the query's result.
  const std::string& send(size_t queryIndex) {
    for (size_t index = 0; index < statements.size(); ++index) {
      const int count = static_cast<int>(values[index].size());
      bool queued = names[index].empty() ? PQsendQueryParams(connection, statements[index].sql.c_str(), count, nullptr,
                                                             values[index].data(), nullptr, nullptr, 0)
                                         : PQsendQueryPrepared(connection, names[index].c_str(), count,
                                                               values[index].data(), nullptr, nullptr, 0);
      if (!queued) fail("queue");
    }
    if (!PQpipelineSync(connection)) fail("sync");
    for (size_t index = 0; index < statements.size(); ++index) {
      while (PGresult* result = PQgetResult(connection)) {
        ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
          PQclear(result);
          fail(statements[index].sql);
        }
        if (index == queryIndex)
          answer.assign(PQgetvalue(result, 0, 0), static_cast<size_t>(PQgetlength(result, 0, 0)));
        PQclear(result);
      }
    }
    PGresult* sync = PQgetResult(connection);
    bool inStep = PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
    PQclear(sync);
    if (!inStep) fail("the end of the pipeline");
    return answer;
  }

private:
  [[noreturn]] void fail(const std::string& what) const {
    throw std::runtime_error("Direct call failed at " + what + ": " + PQerrorMessage(connection));
  }

  PGconn* connection;
  std::vector<PgStatement> statements;
  std::vector<std::vector<const char*>> values;
  std::vector<std::string> names;  // empty for a statement sent unprepared
  std::string answer;
};

std::string base64UrlDecode(const std::string& text) {
  std::string decoded;
  unsigned bits = 0;
  int count = 0;
  for (char c : text) {
    int value = c >= 'A' && c <= 'Z'   ? c - 'A'
                : c >= 'a' && c <= 'z' ? c - 'a' + 26
                : c >= '0' && c <= '9' ? c - '0' + 52
                : c == '-'             ? 62
                : c == '_'             ? 63
                                       : -1;
    if (value < 0) break;
    bits = (bits << 6) | static_cast<unsigned>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      decoded += static_cast<char>((bits >> count) & 0xff);
    }
  }
  return decoded;
}

// The claims exactly as the gateway writes them into request.jwt.claims.
std::string claimsOf(const Session& session) {
  const std::string& token = session.accessToken;
  size_t start = token.find('.') + 1;
  return nlohmann::json::parse(base64UrlDecode(token.substr(start, token.find('.', start) - start))).dump();
}

// The statements the gateway sends for one signed-in request around `query`.
std::vector<PgStatement> inTransaction(const std::string& claims, const std::string& method, const std::string& path,
                                       PgStatement query) {
  quorvel::server::Identity identity{.role = "authenticated", .claims = nlohmann::json::parse(claims)};
  std::vector<PgStatement> statements = quorvel::server::openingStatements(
      identity, quorvel::server::AccessMode::ReadOnly, {.method = method, .path = path});
  statements.push_back(std::move(query));
  statements.emplace_back("commit");
  return statements;
}

std::string targetOf(const std::string& path, const std::vector<std::pair<std::string, std::string>>& query) {
  std::string target = path;
  for (const auto& [key, value] : query)
    target += (target == path ? "?" : "&") + key + "=" + quorvel::server::testing::encode(value);
  return target;
}

// Keeps each benchmark's time per call, to print the ratios after the table:
// the median of the repetitions when there are several.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Iteration)
        repetitions[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
      else if (run.aggregate_name == "median") medians[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void printRatio(const std::string& label, const std::string& gateway, const std::string& direct) {
    auto through = microseconds(gateway);
    auto straight = microseconds(direct);
    if (!through || !straight) return;
    std::printf("%s: gateway %.1f us, libpq %.1f us, ratio %.3f (the gateway adds %.1f%%, %.1f us)\n", label.c_str(),
                *through, *straight, *through / *straight, (*through / *straight - 1) * 100, *through - *straight);
  }

private:
  std::optional<double> microseconds(const std::string& name) {
    if (medians.count(name)) return medians[name];
    std::vector<double>& values = repetitions[name];
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  }

  std::map<std::string, std::vector<double>> repetitions;
  std::map<std::string, double> medians;
};

template <typename Call>
void measure(const std::string& name, Call call) {
  benchmark::RegisterBenchmark(name.c_str(),
                               [call](benchmark::State& state) mutable {
                                 try {
                                   for (auto _ : state) benchmark::DoNotOptimize(call().size());
                                 } catch (const std::exception& failure) {
                                   state.SkipWithError(failure.what());
                                 }
                               })
      ->UseRealTime()
      ->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quorvel::server;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  try {
    Backend backend;
    Session session = backend.signIn("bench@example.com");
    auto stored =
        backend.client().send("POST", "/rest/v1/rpc/set_locker_code", Backend::as(session), R"({"p_code":"B-17"})");
    if (stored.status != 204) throw std::runtime_error("Could not store a locker code: " + stored.body);

    Catalogue catalogue = Catalogue::load(backend.url());
    RestSql sql(catalogue);
    std::string claims = claimsOf(session);

    const std::string selectPath = "/rest/v1/universities";
    const std::vector<std::pair<std::string, std::string>> selectQuery{
        {"select", "slug,name,full_name,city,email_domains,features"}, {"slug", "eq.nova-sbe"}};
    const std::string rpcPath = "/rest/v1/rpc/get_locker_code";
    const TableInfo* universities = catalogue.table("universities");
    const FunctionInfo* lockerCode = catalogue.function("get_locker_code");
    if (!universities || !lockerCode) throw std::runtime_error("The schema lacks universities or get_locker_code");

    std::unique_ptr<PGconn, decltype(&PQfinish)> connection(PQconnectdb(backend.url().c_str()), &PQfinish);
    if (PQstatus(connection.get()) != CONNECTION_OK)
      throw std::runtime_error(std::string("Could not connect: ") + PQerrorMessage(connection.get()));
    // As the gateway's own connections are set up.
    PQclear(PQexec(connection.get(), "set timezone = 'UTC'"));
    if (PQenterPipelineMode(connection.get()) != 1) throw std::runtime_error("Could not enter pipeline mode");
    // The query follows the gateway's opening statements.
    const size_t queryIndex =
        openingStatements(Identity{.role = "authenticated", .claims = nlohmann::json::parse(claims)},
                          AccessMode::ReadOnly, {.method = "GET", .path = selectPath})
            .size();

    auto selectThroughGateway =
        std::make_shared<GatewayCall>(backend.port(), http::verb::get, targetOf(selectPath, selectQuery), session, "");
    const auto selectStatements =
        inTransaction(claims, "GET", selectPath, sql.select(*universities, parseTableQuery(selectQuery)));
    const auto rpcStatements =
        inTransaction(claims, "POST", rpcPath, sql.call(*lockerCode, nlohmann::json::object(), TableQuery{}));
    auto selectDirect = std::make_shared<DirectCall>(connection.get(), selectStatements, "");
    auto selectPrepared = std::make_shared<DirectCall>(connection.get(), selectStatements, "select_");
    auto rpcThroughGateway = std::make_shared<GatewayCall>(backend.port(), http::verb::post, rpcPath, session, "{}");
    auto rpcDirect = std::make_shared<DirectCall>(connection.get(), rpcStatements, "");
    auto rpcPrepared = std::make_shared<DirectCall>(connection.get(), rpcStatements, "rpc_");

    // The same answers, or the comparison means nothing.
    std::string selected = selectThroughGateway->send();
    if (selected != selectDirect->send(queryIndex) || selected != selectPrepared->send(queryIndex) ||
        selected.find("nova-sbe") == std::string::npos)
      throw std::runtime_error("The select answers differ: " + selected + " / " + selectDirect->send(queryIndex));
    if (rpcThroughGateway->send() != rpcDirect->send(queryIndex) || rpcDirect->send(queryIndex) != "\"B-17\"" ||
        rpcPrepared->send(queryIndex) != "\"B-17\"")
      throw std::runtime_error("The RPC answers differ: " + rpcThroughGateway->send() + " / " +
                               rpcDirect->send(queryIndex));

    measure("rest_select/gateway", [selectThroughGateway] { return selectThroughGateway->send(); });
    measure("rest_select/libpq", [selectDirect, queryIndex] { return selectDirect->send(queryIndex); });
    measure("rest_select/libpq_prepared", [selectPrepared, queryIndex] { return selectPrepared->send(queryIndex); });
    measure("rpc/gateway", [rpcThroughGateway] { return rpcThroughGateway->send(); });
    measure("rpc/libpq", [rpcDirect, queryIndex] { return rpcDirect->send(queryIndex); });
    measure("rpc/libpq_prepared", [rpcPrepared, queryIndex] { return rpcPrepared->send(queryIndex); });

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("REST select", "rest_select/gateway", "rest_select/libpq");
    reporter.printRatio("RPC", "rpc/gateway", "rpc/libpq");
    reporter.printRatio("REST select, libpq prepared", "rest_select/gateway", "rest_select/libpq_prepared");
    reporter.printRatio("RPC, libpq prepared", "rpc/gateway", "rpc/libpq_prepared");
    benchmark::Shutdown();
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "gateway_bench: %s\n", failure.what());
    return 1;
  }
  return 0;
}
