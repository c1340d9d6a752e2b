#pragma once
// Realtime channels of row changes over one WebSocket to the service. Listeners are
// registered on a channel before it is subscribed; each gets its own stream of
// changes on the main queue. The client keeps the connection itself: it connects for
// the first channel, sends heartbeats, hands refreshed access tokens to the joined
// channels, reconnects and rejoins with back-off after an error, and closes the
// connection when the last channel is gone.
//
//   RealtimeChannel channel = client.realtime().channel("friends-" + makeUUID());
//   AsyncStream<PostgresChange> changes = channel.onPostgresChange({.table = "friendships"});
//   co_await channel.subscribe();                    // throws RealtimeError when refused
//   while (auto change = co_await changes.next()) refetch();
//
// Destroying the handle (as cancelling the task that holds it does) leaves the channel
// and ends its streams. Lives on the main queue.

#include <functional>
#include <memory>
#include <string>

#include "backend/auth_client.h"
#include "backend/backend_connection.h"
#include "backend/realtime_message.h"
#include "platform/runtime/async_stream.h"

namespace quorvel {

class RealtimeClient;

class RealtimeChannel {
public:
  RealtimeChannel(RealtimeChannel&& other) noexcept;
  RealtimeChannel& operator=(RealtimeChannel&& other) noexcept;
  ~RealtimeChannel();

  const std::string& topic() const { return name; }
  // Registers a listener; only before `subscribe`.
  AsyncStream<PostgresChange> onPostgresChange(PostgresChangeFilter filter);
  // Runs `action` on the main queue each time the channel is joined again after its
  // first join (a new connection, a refused join tried again): what changed in between
  // never arrived as changes, so the listener reads it afresh.
  void onRejoin(std::function<void()> action);
  // Joins and waits for the service's answer: returns once joined, throws `RealtimeError`
  // when the join is refused and `TransportError` when the service cannot be reached or
  // leaves the join unanswered for `RealtimeClient::joinTimeoutSeconds`.
  // Either way the client goes on rejoining in the background.
  Awaitable<void> subscribe();
  // Leaves the channel and ends its streams; the handle is then empty.
  void remove();

private:
  friend class RealtimeClient;
  struct Shared;
  RealtimeChannel(std::weak_ptr<Shared> client, int id, std::string topic);

  std::weak_ptr<Shared> client;
  int id = 0;
  std::string name;
};

class RealtimeClient {
public:
  RealtimeClient(const BackendConnection& connection, AuthClient& auth);
  ~RealtimeClient();
  RealtimeClient(const RealtimeClient&) = delete;
  RealtimeClient& operator=(const RealtimeClient&) = delete;

  // A new channel on the topic "realtime:<name>", not yet joined.
  RealtimeChannel channel(const std::string& name);
  // Channels that exist (joined or not).
  std::size_t channelCount() const;
  // Channels the service has answered a join for: what is sent from now on reaches them.
  std::size_t joinedChannelCount() const;

  static constexpr double heartbeatSeconds = 25;
  static constexpr double connectTimeoutSeconds = 10;
  // How long a join may go unanswered on a live connection before it counts as failed.
  static constexpr double joinTimeoutSeconds = 10;

private:
  std::shared_ptr<RealtimeChannel::Shared> shared;
};

// The WebSocket address of the project's realtime service, with the key and protocol version.
std::string realtimeURL(const BackendConfiguration& configuration);

}  // namespace quorvel
