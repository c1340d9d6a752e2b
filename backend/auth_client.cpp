/*
 * Keeps one session in memory and in the keychain, and tells listeners when it changes. Sign-ins
 * and refreshes end in adopt, which stores the session, sets the next refresh and broadcasts;
 * sign-outs and final refusals end in forget. Timed and on-demand refreshes meet in
 * refreshSession, where one request serves all callers. The refresh coroutines can outlast the
 * client, so they check a lifetime watch after waiting before they touch its members.
 */
#include "backend/auth_client.h"

#include "backend/error_replies.h"
#include "model/json_fields.h"
#include "platform/keychain/keychain.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace quorvel {

namespace {

// The same clock runs the refresh timer, so expiry checks and the timer agree.
double nowUnixSeconds() { return Clock::shared().now().unixSeconds(); }

// A refresh the service refused for good (the token is unknown, used or revoked, the
// session or user gone), as opposed to one it could not answer now: a rate limit, a
// failing service or any other reply is tried again later, and the user stays signed in.
bool endsTheSession(const AuthError& error) {
  static constexpr std::array<std::string_view, 8> refusals{"refresh_token_not_found",
                                                            "refresh_token_already_used",
                                                            "session_not_found",
                                                            "session_expired",
                                                            "user_not_found",
                                                            "user_banned",
                                                            "bad_jwt",
                                                            "invalid_grant"};
  // Status and code must both match: a 500 with "user_not_found" keeps the session, and so does
  // the status 0 error refreshSession throws when nobody is signed in.
  const bool refusalStatus = error.status == 400 || error.status == 401 || error.status == 403;
  return refusalStatus && std::find(refusals.begin(), refusals.end(), error.errorCode) != refusals.end();
}

// An item that cannot be decoded counts as no session; it is not removed here.
std::optional<AuthSession> storedSession(const KeychainQuery& item) {
  const std::optional<std::string> stored = keychain::copy(item);
  if (!stored) return std::nullopt;
  try {
    return decodeAuthSession(*stored, nowUnixSeconds());
  } catch (const json::DecodingError&) {
    return std::nullopt;
  }
}

// Nobody awaits this outcome, so failures become a retry instead of an exception. Success needs no
// step here, since adopt has already set the next timer. The retry uses the client, hence the
// check of the watch before each call.
Awaitable<void> refreshInBackground(AuthClient& client, LifetimeWatch alive, std::function<void()> retry) {
  try {
    co_await client.refreshSession();
  } catch (const AuthError& error) {
    // A refused refresh has already ended the session; anything else is tried again.
    if (!endsTheSession(error) && alive) retry();
  } catch (const TransportError& error) {
    if (error.kind != TransportErrorKind::cancelled && alive) retry();
  } catch (const json::DecodingError&) {
    if (alive) retry();
  }
}

// Request bodies are built outside the coroutines: g++ 12 destroys the temporaries of a co_await expression twice.
nlohmann::json otpBody(const std::string& email) { return {{"email", email}, {"create_user", true}}; }
nlohmann::json codeBody(const std::string& email, const std::string& code) {
  return {{"type", "email"}, {"email", email}, {"token", code}};
}
nlohmann::json tokenHashBody(const std::string& tokenHash) {
  return {{"type", "magiclink"}, {"token_hash", tokenHash}};
}
nlohmann::json refreshBody(const std::string& refreshToken) { return {{"refresh_token", refreshToken}}; }

}  // namespace

// A refresh under way; callers that need the session meanwhile wait for its outcome
// instead of spending the single-use refresh token a second time.
struct AuthClient::RefreshFlight {
  // Each stream is a one-time wake-up; the pushed value means nothing, and the outcome is read
  // from the fields below.
  std::vector<AsyncStream<bool>> waiters;
  // Once the refresh is over, either this or the error is set, not both.
  std::optional<AuthSession> result;
  std::exception_ptr error;
};

AuthClient::AuthClient(const BackendConnection& connection)
    : connection(connection), session(storedSession(connection.configuration().sessionItem)) {
  // With expiry at 1000 and the time at 900, the refresh is due in 40 seconds. For a session
  // already past the margin the delay is negative, which scheduleRefresh raises to zero.
  if (session) scheduleRefresh(session->expiresAt - refreshMarginSeconds - nowUnixSeconds());
}

AuthClient::~AuthClient() {
  refreshTimer.cancel();
  backgroundRefresh.cancel();
  // Finishing the streams lets loops that wait for the next event come to an end.
  for (const auto& listener : listeners) listener.finish();
}

AsyncStream<AuthEvent> AuthClient::events() {
  AsyncStream<AuthEvent> stream;
  // Pushed before the stream joins the listeners, so the initial session precedes any broadcast.
  stream.push({AuthEventKind::initialSession, session});
  listeners.push_back(stream);
  return stream;
}

Awaitable<std::optional<AuthSession>> AuthClient::validSession() {
  if (!session) co_return std::nullopt;
  // A token expiring at 1000 is returned as it is at 939 and refreshed from 940 on. A failed
  // refresh is thrown to the caller.
  if (session->expiresAt - refreshMarginSeconds > nowUnixSeconds()) co_return session;
  co_return co_await refreshSession();
}

Awaitable<void> AuthClient::signInWithOTP(std::string email) { co_await call("/auth/v1/otp", otpBody(email), ""); }

Awaitable<AuthUser> AuthClient::verifyOTP(std::string email, std::string code) {
  co_return co_await verify(codeBody(email, code));
}

Awaitable<AuthUser> AuthClient::verifyTokenHash(std::string tokenHash) {
  co_return co_await verify(tokenHashBody(tokenHash));
}

Awaitable<AuthUser> AuthClient::verify(nlohmann::json body) {
  const HttpResponse response = co_await call("/auth/v1/verify", std::move(body), "");
  // Parsing without exceptions turns malformed text into a discarded value, which is not an object
  // and is left for the next check.
  const json::Json reply = json::Json::parse(response.body, nullptr, false);
  json::requireObject(reply, "the verification reply");
  // Without a session (a sign-up still to be confirmed) the reply is the bare user.
  if (!reply.contains("access_token")) co_return decodeAuthUser(reply);
  AuthSession verified = decodeAuthSession(response.body, nowUnixSeconds());
  // Copied first, because the session is moved away on the next line.
  const AuthUser user = verified.user;
  adopt(std::move(verified), AuthEventKind::signedIn);
  co_return user;
}

Awaitable<AuthSession> AuthClient::refreshSession() {
  if (!session) throw AuthError(0, "session_not_found", "nobody is signed in");
  if (flight) {
    AsyncStream<bool> done;
    // Holds the flight alive after its starter resets the member. From here on only this copy is
    // used, so waking up is sound even if the client has gone.
    auto joined = flight;
    joined->waiters.push_back(done);
    co_await done.next();
    if (joined->error) std::rethrow_exception(joined->error);
    co_return *joined->result;
  }
  auto started = std::make_shared<RefreshFlight>();
  flight = started;
  const LifetimeWatch alive = lifetime.watch();
  try {
    started->result = co_await performRefresh(session->refreshToken);
  } catch (...) {
    // Kept rather than rethrown at once, because the waiters must be woken on failure too.
    started->error = std::current_exception();
  }
  // Cleared before the waiters wake: a caller that tries again then starts a new refresh instead
  // of joining a finished one, whose wake-ups have already been sent.
  if (alive) flight.reset();
  for (const auto& waiter : started->waiters) waiter.push(true);
  if (started->error) std::rethrow_exception(started->error);
  co_return *started->result;
}

Awaitable<AuthSession> AuthClient::performRefresh(std::string refreshToken) {
  const LifetimeWatch alive = lifetime.watch();
  try {
    const HttpResponse response =
        co_await call("/auth/v1/token?grant_type=refresh_token", refreshBody(refreshToken), "");
    AuthSession refreshed = decodeAuthSession(response.body, nowUnixSeconds());
    if (alive) adopt(refreshed, AuthEventKind::tokenRefreshed);
    co_return refreshed;
  } catch (const AuthError& error) {
    // The session ends before the error travels on, so a caller that catches it already finds
    // nobody signed in.
    if (endsTheSession(error) && alive) forget();
    throw;
  }
}

Awaitable<void> AuthClient::signOutLocally() {
  if (!session) co_return;
  // Copied because forget empties the session, while the logout request still needs the token.
  const std::string accessToken = session->accessToken;
  forget();
  co_await call("/auth/v1/logout?scope=local", nlohmann::json::object(), accessToken);
}

Awaitable<HttpResponse> AuthClient::call(std::string path, nlohmann::json body, std::string bearer) {
  HttpRequest request = connection.request("POST", path, bearer);
  request.headers.push_back({"Content-Type", "application/json"});
  request.body = body.dump();
  HttpResponse response = co_await connection.send(std::move(request));
  if (!response.isSuccess()) throw decodeAuthError(response.status, response.body);
  co_return response;
}

void AuthClient::adopt(AuthSession adopted, AuthEventKind kind) {
  // Refreshes leave the count alone; AuthService::signOut compares it to notice a sign-in that
  // happened while it waited.
  if (kind == AuthEventKind::signedIn) ++signInCount;
  session = std::move(adopted);
  keychain::save(connection.configuration().sessionItem, encodeAuthSession(*session));
  scheduleRefresh(session->expiresAt - refreshMarginSeconds - nowUnixSeconds());
  // Sent last, so a listener reacting to the event finds the new session in memory.
  broadcast({kind, session});
}

void AuthClient::forget() {
  refreshTimer.cancel();
  session.reset();
  keychain::remove(connection.configuration().sessionItem);
  broadcast({AuthEventKind::signedOut, std::nullopt});
}

void AuthClient::broadcast(const AuthEvent& event) {
  for (const auto& listener : listeners) listener.push(event);
}

// Replaces any earlier timer, so at most one is pending. A refresh started 60 seconds before
// expiry that fails quickly is retried 30 seconds later, while the old token still has some time
// left.
void AuthClient::scheduleRefresh(double delaySeconds) {
  refreshTimer.cancel();
  refreshTimer = Clock::shared().schedule(std::max(0.0, delaySeconds), [this, alive = lifetime.watch()] {
    // The watch is tested first, since reading the session of a destroyed client would be invalid.
    if (!alive || !session) return;
    backgroundRefresh =
        Task::start(refreshInBackground(*this, lifetime.watch(), [this] { scheduleRefresh(refreshRetrySeconds); }));
  });
}

}  // namespace quorvel
