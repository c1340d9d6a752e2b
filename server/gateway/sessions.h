#pragma once
// Sessions of signed-in users: each sign-in opens one, with an access token
// (a signed JWT) and a refresh token that works once.

#include "platform/foundation/json.h"
#include "server/gateway/jwt.h"
#include "server/gateway/live_sessions.h"
#include "server/gateway/transaction.h"

#include <boost/asio/awaitable.hpp>

#include <chrono>
#include <string>

namespace quorvel::server {

class Sessions {
public:
  Sessions(const JwtCodec& codec, std::chrono::seconds accessTokenLifetime, LiveSessions& liveSessions)
      : codec(codec), accessTokenLifetime(accessTokenLifetime), liveSessions(liveSessions) {}

  // Opens a session for the user and answers the session JSON.
  boost::asio::awaitable<nlohmann::json> open(Transaction& transaction, const std::string& userId) const;
  // Exchanges a refresh token for the next one of its session; a token used
  // twice ends its session, and its access tokens stop working.
  boost::asio::awaitable<nlohmann::json> refresh(Transaction& transaction, const std::string& refreshToken) const;
  static boost::asio::awaitable<nlohmann::json> user(Transaction& transaction, const std::string& userId);

private:
  boost::asio::awaitable<nlohmann::json> issue(Transaction& transaction, const std::string& userId,
                                               const std::string& sessionId) const;

  const JwtCodec& codec;
  std::chrono::seconds accessTokenLifetime;
  LiveSessions& liveSessions;
};

}  // namespace quorvel::server
