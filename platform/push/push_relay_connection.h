#pragma once
// The app's place on the push relay while a student is signed in: joined with the
// device token, it hands every push (those queued while the app was away first) through
// the notification extension to the notification centre, which shows it, and joins
// again when the connection is lost or the relay does not know the token yet (after
// 1 s, doubling up to a minute). Main queue only.
//
//   PushRelayConnection::shared().join(pushRelayURL(projectURL), publishableKey, tokenHex);
//   PushRelayConnection::shared().leave();   // signed out

#include <optional>
#include <string>

#include "platform/observation/observed.h"
#include "platform/runtime/task.h"

namespace quorvel {

class PushRelayConnection {
public:
  static PushRelayConnection& shared();

  // Joins with these values, leaving a place held with others; the same values again
  // change nothing.
  void join(std::string relayURL, std::string apiKey, std::string tokenHex);
  void leave();

  enum class State { left, connecting, joined, waitingToRetry };
  // Observed; `joined` once the relay accepted the token on the connection open now.
  State state() const { return current.get(); }

private:
  struct Place {
    std::string relayURL;
    std::string apiKey;
    std::string tokenHex;
    friend bool operator==(const Place&, const Place&) = default;
  };
  static Awaitable<void> stayJoined(Place place, Observed<State>& state);

  std::optional<Place> place;
  Task connection;
  Observed<State> current{State::left};
};

}  // namespace quorvel
