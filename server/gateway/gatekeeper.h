#pragma once
// Decides who a request is: every request carries the publishable key as
// `apikey`; the bearer is either that key again (anonymous) or an access
// token this service signed whose session has not ended. Anything else is
// refused before any handler runs.

#include "server/gateway/http_message.h"
#include "server/gateway/identity.h"
#include "server/gateway/jwt.h"
#include "server/gateway/live_sessions.h"

#include <boost/asio/awaitable.hpp>

#include <optional>
#include <string>

namespace quorvel::server {

struct Admission {
  std::optional<Identity> identity;
  enum class Refusal { None, NoApiKey, BadToken, ExpiredToken, SessionEnded } refusal = Refusal::None;
  std::string problem;
};

class Gatekeeper {
public:
  Gatekeeper(const JwtCodec& codec, std::string publishableKey, LiveSessions& sessions)
      : codec(codec), publishableKey(std::move(publishableKey)), sessions(sessions) {}

  boost::asio::awaitable<Admission> admit(const HttpRequest& request, Freshness freshness = Freshness::Cached) const;
  // Checks an access token alone (the realtime service gets it in a message).
  boost::asio::awaitable<Admission> admitToken(std::string token, Freshness freshness) const;
  // The token's signature, expiry, role and subject, without asking after its session.
  Admission checkToken(const std::string& token) const;
  // The key and the bearer token of a request, as checkToken checks them.
  Admission checkHeaders(const HttpRequest& request) const;
  bool knownApiKey(const std::string& key) const;
  // A WebSocket upgrade carries the publishable key as query parameter or header "apikey".
  bool knownApiKey(const HttpRequest& upgrade) const;

private:
  // Refuses a signed-in admission whose session has ended.
  boost::asio::awaitable<Admission> sessionChecked(Admission admission, Freshness freshness) const;

  const JwtCodec& codec;
  std::string publishableKey;
  LiveSessions& sessions;
};

}  // namespace quorvel::server
