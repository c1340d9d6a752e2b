// What one attacking client does to everyone else: while an attack runs
// against quorvel-backend, another signed-in client reads its profile over
// and over. Each benchmark's time is that client's round trip; the counters
// give its 99th percentile and slowest round trip and the gateway's peak
// memory during the attack (goals: the other client under 100 ms, the peak
// under 300 MB).
//
// The attacks: 32 MiB of "[" posted to /rest/v1 with only the publishable
// key, 16 MiB WebSocket messages on the realtime and the push sockets, and a
// progressive JPEG of a few hundred bytes declaring 30000 x 30000 pixels sent
// to a scan function, each from four clients at once.

#include "platform/foundation/base64.h"
#include "server/gateway/testing/backend_fixture.h"
#include "server/gateway/testing/raw_connection.h"
#include "server/reader/testing/fixture_pictures.h"

#include <benchmark/benchmark.h>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <thread>

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
using quorvel::server::testing::Backend;
using quorvel::server::testing::RawConnection;
using quorvel::server::testing::Session;

constexpr int attackers = 4;

Backend& backend() {
  static Backend service({"--auth-requests-per-minute", "100000", "--scan-schedule-daily-limit", "100000"});
  return service;
}

const Session& bystander() {
  static const Session session = backend().signIn("bystander@example.com");
  return session;
}

const Session& attacker() {
  static const Session session = backend().signIn("attacker@example.com");
  return session;
}

// The gateway's peak resident memory since the last reset, in megabytes.
double peakMegabytes() {
  std::ifstream status("/proc/" + std::to_string(backend().processId()) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  return 0;
}

void resetPeak() { std::ofstream("/proc/" + std::to_string(backend().processId()) + "/clear_refs") << "5"; }

// Runs `attack` over and over on each attacker thread while the benchmark times the bystander.
void underAttack(benchmark::State& state, const std::function<void()>& attack) {
  const Session& reader = bystander();
  auto http = backend().client();
  resetPeak();
  std::atomic<bool> stop = false;
  std::vector<std::thread> threads;
  for (int index = 0; index < attackers; ++index)
    threads.emplace_back([&] {
      while (!stop) {
        try {
          attack();
        } catch (const std::exception&) {
          // A connection the gateway cut short is what the attacker must expect.
        }
      }
    });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  std::vector<double> latencies;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    auto reply = http.send("GET", "/rest/v1/profiles?select=id", Backend::as(reader));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (reply.status != 200) state.SkipWithError(("the bystander got " + std::to_string(reply.status)).c_str());
    state.SetIterationTime(seconds);
    latencies.push_back(seconds);
  }
  stop = true;
  for (std::thread& thread : threads) thread.join();
  std::sort(latencies.begin(), latencies.end());
  state.counters["p99_ms"] = latencies[latencies.size() * 99 / 100] * 1000;
  state.counters["slowest_ms"] = latencies.back() * 1000;
  state.counters["peak_MB"] = peakMegabytes();
}

void BM_Bystander_Alone(benchmark::State& state) {
  underAttack(state, [] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); });
}

void BM_Bystander_RestBodyOfBrackets(benchmark::State& state) {
  static const std::string brackets(32 * 1024 * 1024, '[');
  underAttack(state, [] {
    RawConnection connection(backend().port(), "127.0.0.2");
    std::string head =
        quorvel::server::testing::postHead("/rest/v1/rpc/set_locker_code", Backend::anonymous(), brackets.size());
    if (connection.send(head)) connection.send(brackets);
    connection.untilClosed(std::chrono::seconds(30));
  });
}

// A WebSocket message of 16 MiB on the given path.
void sendWebSocketMessage(const std::string& path) {
  static const std::string message(16 * 1024 * 1024, 'x');
  asio::io_context context;
  beast::websocket::stream<beast::tcp_stream> socket(context);
  beast::get_lowest_layer(socket).connect(
      asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), backend().port()));
  socket.handshake("127.0.0.1", path + "?apikey=" + Backend::publishableKey() + "&vsn=1.0.0");
  socket.text(true);
  socket.write(asio::buffer(message));
  beast::flat_buffer buffer;
  socket.read(buffer);
}

void BM_Bystander_RealtimeMessageOf16MiB(benchmark::State& state) {
  underAttack(state, [] { sendWebSocketMessage("/realtime/v1/websocket"); });
}

void BM_Bystander_PushMessageOf16MiB(benchmark::State& state) {
  underAttack(state, [] { sendWebSocketMessage("/push/v1/device"); });
}

void BM_Bystander_ProgressiveJpegBomb(benchmark::State& state) {
  static const std::string body =
      nlohmann::json{{"image", quorvel::base64::encode(quorvel::server::reader::testing::jpegClaiming(
                                   30000, 30000, quorvel::server::reader::testing::JpegEncoding::Progressive))},
                     {"mime", "image/jpeg"}}
          .dump();
  attacker();
  underAttack(state,
              [] { backend().client().send("POST", "/functions/v1/scan-schedule", Backend::as(attacker()), body); });
}

BENCHMARK(BM_Bystander_Alone)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_Bystander_RestBodyOfBrackets)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_Bystander_RealtimeMessageOf16MiB)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_Bystander_PushMessageOf16MiB)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_Bystander_ProgressiveJpegBomb)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
