/*
 * Holds one place on the push relay and reopens it with growing pauses. `join` records the place
 * and starts the `stayJoined` task, which reports its progress through `current` until `leave`
 * cancels it. Pushes go from `receivePushes` to `presentPush`, then through the service host to
 * the notification centre.
 */
#include "platform/push/push_relay_connection.h"

#include <algorithm>

#include "platform/http/transport_error.h"
#include "platform/notifications/user_notification_center.h"
#include "platform/push/notification_service_host.h"
#include "platform/push/push_relay_client.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/main_queue.h"

namespace quorvel {

namespace {

constexpr double firstRetrySeconds = 1;
constexpr double longestRetrySeconds = 60;

// Shows one push: through the notification extension, then in the current centre.
void presentPush(const std::string& id, const nlohmann::json& payload) {
  NotificationServiceHost::shared().process(pushNotificationRequest(id, payload), [](NotificationRequest shown) {
    // The centre is looked up when the push is ready to show, not when it arrived.
    UserNotificationCenter::current().deliver(std::move(shown));
  });
}

}  // namespace

PushRelayConnection& PushRelayConnection::shared() {
  static PushRelayConnection connection;
  return connection;
}

void PushRelayConnection::join(std::string relayURL, std::string apiKey, std::string tokenHex) {
  assertOnMainQueue();
  Place wanted{.relayURL = std::move(relayURL), .apiKey = std::move(apiKey), .tokenHex = std::move(tokenHex)};
  if (place == wanted) return;
  // Must come before the new place is stored, because it clears `place`; it also cancels the old
  // task before another starts writing to `current`.
  leave();
  place = wanted;
  // The task keeps a reference to `current`, so this object must outlive it.
  connection = Task::start(stayJoined(std::move(wanted), current));
}

void PushRelayConnection::leave() {
  assertOnMainQueue();
  connection.cancel();
  connection = Task();
  place.reset();
  current.set(State::left);
}

Awaitable<void> PushRelayConnection::stayJoined(Place place, Observed<State>& state) {
  double retrySeconds = firstRetrySeconds;
  // A named local: g++ 12 destroys the temporaries of a co_await expression twice.
  PushCallbacks callbacks{.onJoined =
                              [&] {
                                state.set(State::joined);
                                retrySeconds = firstRetrySeconds;
                              },
                          .onPush = presentPush};
  for (;;) {
    state.set(State::connecting);
    try {
      co_await receivePushes(place.relayURL, place.apiKey, place.tokenHex, callbacks);
    } catch (const PushTokenRefused&) {
      // Registered a moment later, or again after another account used the device.
    } catch (const TransportError& error) {
      // Cancellation has to end the loop: swallowed here, it would go on to overwrite `left` with
      // `waitingToRetry`.
      if (error.kind == TransportErrorKind::cancelled) throw;
    }
    // A refused token, a failed connection and an orderly close by the relay all lead here.
    state.set(State::waitingToRetry);
    co_await Clock::shared().sleep(retrySeconds);
    // Without an accepted join the pauses run 1, 2, 4, 8, 16, 32 and then 60 s, since 64 is
    // capped.
    retrySeconds = std::min(retrySeconds * 2, longestRetrySeconds);
  }
}

}  // namespace quorvel
