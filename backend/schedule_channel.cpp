#include "backend/schedule_channel.h"

#include <array>

#include <boost/asio/experimental/awaitable_operators.hpp>

#include "platform/foundation/uuid.h"
#include "platform/runtime/task.h"

namespace quorvel {

using namespace boost::asio::experimental::awaitable_operators;

namespace {

constexpr std::array<const char*, 6> plannerTables = {"classes",        "class_overrides", "calendar_events",
                                                      "day_off_ranges", "schedule_terms",  "exams"};

Awaitable<void> relay(AsyncStream<PostgresChange> changes, std::function<void()> onChange) {
  while (const std::optional<PostgresChange> change = co_await changes.next()) onChange();
}

}  // namespace

Awaitable<void> runScheduleChannel(BackendClient& client, std::function<void()> onChange) {
  RealtimeChannel channel = client.realtime().channel("schedule-live-" + makeUUID());
  std::vector<AsyncStream<PostgresChange>> streams;
  for (const char* table : plannerTables) streams.push_back(channel.onPostgresChange({"*", "public", table, ""}));
  bool cancelled = false;
  try {
    co_await channel.subscribe();
  } catch (...) {
    // A refused or unreachable channel stays quiet; the client keeps rejoining it.
    cancelled = isCancellation(std::current_exception());
  }
  if (cancelled) {
    channel.remove();
    co_return;
  }
  auto listening = relay(streams[0], onChange) && relay(streams[1], onChange) && relay(streams[2], onChange) &&
                   relay(streams[3], onChange) && relay(streams[4], onChange) && relay(streams[5], onChange);
  try {
    co_await std::move(listening);
  } catch (...) {
    // Cancelling the task ends the waits with a cancellation; the channel goes below.
  }
  channel.remove();
}

}  // namespace quorvel
