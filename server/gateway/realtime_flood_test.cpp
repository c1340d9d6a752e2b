// A flood of row changes while the realtime side can decide none of them (the
// session check of every delivery waits behind a lock): the gateway holds no
// more of them than its queue limit, reading the rest from the change log once
// there is room, and every change still reaches its subscriber once, in order.

#include "server/gateway/testing/backend_fixture.h"
#include "server/gateway/testing/websocket_client.h"

#include <gtest/gtest.h>

#include <libpq-fe.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace quorvel::server {
namespace {

using testing::Backend;
using testing::WebSocketClient;

long kilobytes(int process, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(process) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
  return 0;
}

constexpr int flooded = 20000;
constexpr int notesLength = 6000;
constexpr long floodKilobytes = static_cast<long>(flooded) * notesLength / 1024;

TEST(RealtimeFlood, ChangesBeyondTheQueueLimitAreReadFromTheLogAndEachArrivesOnce) {
  // The address sanitizer keeps freed memory aside (256 MB unless told), which would count as held here.
  const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
  setenv("ASAN_OPTIONS",
         ((sanitizerOptions ? std::string(sanitizerOptions) + ":" : std::string()) + "quarantine_size_mb=4").c_str(),
         1);
  // Every delivery asks after its subscriber's session, so a lock on the sessions holds every decision back.
  Backend backend({"--realtime-queue-limit", "200", "--session-cache-lifetime", "0"});
  auto owner = backend.signIn("flood@example.com");
  WebSocketClient watching(backend.port(), "/realtime/v1/websocket?apikey=" + Backend::publishableKey() + "&vsn=1.0.0");
  watching.send({{"topic", "realtime:schedule"},
                 {"event", "phx_join"},
                 {"ref", "1"},
                 {"join_ref", "1"},
                 {"payload",
                  {{"config", {{"postgres_changes", {{{"event", "*"}, {"schema", "public"}, {"table", "classes"}}}}}},
                   {"access_token", owner.accessToken}}}});
  for (auto message = watching.next(); message; message = watching.next())
    if ((*message)["event"] == "phx_reply") {
      ASSERT_EQ((*message)["payload"]["status"], "ok") << *message;
      break;
    }
  const long before = kilobytes(backend.processId(), "VmRSS:");

  std::unique_ptr<PGconn, decltype(&PQfinish)> holder(PQconnectdb(backend.ownerDatabaseUrl().c_str()), &PQfinish);
  ASSERT_EQ(PQstatus(holder.get()), CONNECTION_OK) << PQerrorMessage(holder.get());
  PQclear(PQexec(holder.get(), "begin; lock table auth.sessions in access exclusive mode"));
  const std::string floodWriter = *backend.sql(
      "with made as (insert into public.classes (id, user_id, subject, day, start_time, end_time, notes) "
      "select gen_random_uuid(), $1::uuid, 'Flood ' || n, 1 + n % 5, '08:00', '09:00', repeat('x', $3::int) "
      "from generate_series(1, $2::int) n returning 1) "
      "select pg_current_xact_id()::text from made limit 1",
      {owner.userId, std::to_string(flooded), std::to_string(notesLength)})[0][0];
  // The feed writes down how far it has read the notifications, handed on or let pass.
  bool readThrough = false;
  for (int attempt = 0; !readThrough && attempt < 600; ++attempt) {
    readThrough = *backend.sql(
                      "select count(*)::text from realtime.change_feeds "
                      "where pg_visible_in_snapshot($1::xid8, read)",
                      {floodWriter})[0][0] != "0";
    if (!readThrough) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(readThrough) << "the change feed never read through the flood";
  const long held = kilobytes(backend.processId(), "VmRSS:") - before;
  PQclear(PQexec(holder.get(), "commit"));
  backend.sql(
      "insert into public.classes (id, user_id, subject, day, start_time, end_time) "
      "values (gen_random_uuid(), $1::uuid, 'After', 1, '10:00', '11:00')",
      {owner.userId});

  int next = 1;
  std::string failure;
  while (failure.empty()) {
    auto message = watching.next(std::chrono::seconds(30));
    if (!message) {
      failure = "nothing more came after Flood " + std::to_string(next - 1);
      break;
    }
    if ((*message)["event"] != "postgres_changes") continue;
    const std::string subject = (*message)["payload"]["data"]["record"]["subject"];
    const std::string expected = next <= flooded ? "Flood " + std::to_string(next) : "After";
    if (subject != expected) failure = "got " + subject + " where " + expected + " was due";
    if (subject == "After") break;
    ++next;
  }
  const long peak = kilobytes(backend.processId(), "VmHWM:") - before;
  RecordProperty("held_kilobytes", static_cast<int>(held));
  RecordProperty("peak_kilobytes", static_cast<int>(peak));
  EXPECT_EQ(failure, "") << "every change once and in order, then the later one";
  // Held all at once, the flood's rows alone take its size; bounded, they take a small part of it, whatever its size.
  EXPECT_LT(held, floodKilobytes / 3) << "the gateway grew by " << held << " kB while " << floodKilobytes
                                      << " kB of changes waited";
  // The peak also holds the batches being decided on the connection threads at that moment.
  EXPECT_LT(peak, floodKilobytes / 2) << "the gateway grew by " << peak << " kB at its peak";
}

}  // namespace
}  // namespace quorvel::server
