#pragma once
// /auth/v1: e-mail one-time codes (otp, verify), refresh tokens, logout and
// the current user, with per-address rate limits: one for sign-in requests,
// one for refreshes.

#include "server/gateway/gatekeeper.h"
#include "server/gateway/http_message.h"
#include "server/gateway/one_time_codes.h"
#include "server/gateway/outbox.h"
#include "server/gateway/pg_pool.h"
#include "server/gateway/rate_limiter.h"
#include "server/gateway/sessions.h"
#include "server/gateway/settings.h"

#include <boost/asio/awaitable.hpp>

namespace quorvel::server {

class AuthApi {
public:
  AuthApi(PgPool& pool, const Settings& settings, const Gatekeeper& gatekeeper, const Sessions& sessions,
          LiveSessions& liveSessions, const OneTimeCodes& codes, Outbox& outbox);

  boost::asio::awaitable<HttpResponse> handle(const HttpRequest& request, const std::vector<std::string>& segments);

  // Finds the user with this address; an unknown address gets none, or a new user (and
  // so the profile) when asked to create one.
  enum class IfUnknown { none, create };
  static boost::asio::awaitable<std::optional<std::string>> findUser(Transaction& transaction, const std::string& email,
                                                                     IfUnknown ifUnknown);

private:
  boost::asio::awaitable<HttpResponse> sendCode(const HttpRequest& request);
  boost::asio::awaitable<HttpResponse> verify(const HttpRequest& request);
  boost::asio::awaitable<HttpResponse> token(const HttpRequest& request);
  boost::asio::awaitable<HttpResponse> logout(const HttpRequest& request);
  boost::asio::awaitable<HttpResponse> currentUser(const HttpRequest& request);
  static void limit(RateLimiter& limiter, const HttpRequest& request);
  // The sign-in limit, counted in the database so that it holds across gateway processes.
  boost::asio::awaitable<void> limitSignIn(const HttpRequest& request);
  // Logout and the current user need a signed-in caller whose session exists.
  static void refuseUnlessSignedIn(const Admission& admission);

  PgPool& pool;
  const Settings& settings;
  const Gatekeeper& gatekeeper;
  const Sessions& sessions;
  LiveSessions& liveSessions;
  const OneTimeCodes& codes;
  Outbox& outbox;
  RateLimiter refreshLimiter;
};

// A plausible address: one "@", a dot in the domain, no spaces; lower case.
bool validEmail(const std::string& email);
// Throwaway mail services whose addresses are refused at sign-up.
bool temporaryEmailDomain(const std::string& email);

}  // namespace quorvel::server
