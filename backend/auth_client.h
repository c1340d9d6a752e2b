#pragma once
// The authentication side of the backend client: e-mail one-time codes, verification
// by code or by token hash, the session kept in the keychain across launches and
// refreshed before it expires (and on demand), local sign-out, and the stream of
// authentication events, which starts with the stored session.
//
//   co_await client.auth().signInWithOTP("ana@uni.example");
//   AuthUser user = co_await client.auth().verifyOTP("ana@uni.example", "123456");
//
// Refusals throw `AuthError`. A refresh the service refuses for good (400, 401 or 403
// with a refusal code such as "refresh_token_not_found") ends the session, which
// listeners see as a signed-out event; a rate limit or a failing service keeps it and
// the refresh is tried again later.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "backend/auth_session.h"
#include "backend/backend_connection.h"
#include "platform/runtime/async_stream.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/lifetime.h"
#include "platform/runtime/task.h"

namespace quorvel {

enum class AuthEventKind { initialSession, signedIn, tokenRefreshed, signedOut };

struct AuthEvent {
  AuthEventKind kind;
  std::optional<AuthSession> session;
};

class AuthClient {
public:
  explicit AuthClient(const BackendConnection& connection);
  ~AuthClient();
  AuthClient(const AuthClient&) = delete;
  AuthClient& operator=(const AuthClient&) = delete;

  // The session as stored, without a network request; it may have expired.
  const std::optional<AuthSession>& currentSession() const { return session; }
  // Sessions this client began by signing in (refreshes do not count): a sign-out tells
  // by it that a newer session began while it waited.
  std::uint64_t signIns() const { return signInCount; }
  // The session, refreshed first when its access token expires within the margin; none when signed out.
  Awaitable<std::optional<AuthSession>> validSession();
  // A new stream of events whose first element is the initial session (with or without one).
  AsyncStream<AuthEvent> events();

  // Mails a code, creating the user when the address is unknown.
  Awaitable<void> signInWithOTP(std::string email);
  Awaitable<AuthUser> verifyOTP(std::string email, std::string code);
  Awaitable<AuthUser> verifyTokenHash(std::string tokenHash);
  Awaitable<AuthSession> refreshSession();
  // Forgets the session on this device at once, then asks the service to end it; that
  // request's failure is thrown after the local session is already gone.
  Awaitable<void> signOutLocally();

  // How long before expiry the token is refreshed.
  static constexpr double refreshMarginSeconds = 60;
  // After a refresh that failed for want of a network or a working service.
  static constexpr double refreshRetrySeconds = 30;

private:
  std::uint64_t signInCount = 0;
  struct RefreshFlight;

  Awaitable<HttpResponse> call(std::string path, nlohmann::json body, std::string bearer);
  Awaitable<AuthUser> verify(nlohmann::json body);
  Awaitable<AuthSession> performRefresh(std::string refreshToken);
  void adopt(AuthSession adopted, AuthEventKind kind);
  void forget();
  void broadcast(const AuthEvent& event);
  void scheduleRefresh(double delaySeconds);

  const BackendConnection& connection;
  std::optional<AuthSession> session;
  std::vector<AsyncStream<AuthEvent>> listeners;
  ScheduledWork refreshTimer;
  Task backgroundRefresh;
  std::shared_ptr<RefreshFlight> flight;
  Lifetime lifetime;
};

}  // namespace quorvel
