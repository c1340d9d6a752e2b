#include "backend/auth_service.h"

#include "backend/backend_client.h"
#include "backend/locker_keychain.h"
#include "backend/row_fields.h"
#include "platform/foundation/uuid.h"
#include "platform/keychain/keychain.h"
#include "platform/runtime/best_effort.h"
#include "platform/runtime/main_queue.h"

namespace quorvel {

AuthService::AuthService() : AuthService(BackendConfiguration::fromBuildSettings()) {}

AuthService::AuthService(BackendConfiguration configuration)
    : ownClient(std::make_unique<BackendClient>(std::move(configuration))), backend(*ownClient) {
  if (const auto& stored = backend.auth().currentSession()) adoptUser(stored->user);
  listener = Task::start(listen(backend.auth().events()));
}

AuthService::~AuthService() { listener.cancel(); }

Awaitable<void> AuthService::listen(AsyncStream<AuthEvent> events) {
  const LifetimeWatch alive = lifetime.watch();
  while (auto event = co_await events.next()) {
    if (!alive) co_return;
    handle(*event);
  }
}

void AuthService::handle(const AuthEvent& event) {
  assertOnMainQueue();
  if (event.kind == AuthEventKind::signedOut) {
    const bool wasSignedIn = signedInUser.get().has_value();
    signedInUser.set(std::nullopt);
    signedInEmail.set(std::nullopt);
    if (wasSignedIn && !signingOut && onSessionEnded) onSessionEnded();
    return;
  }
  if (event.session) adoptUser(event.session->user);
}

void AuthService::adoptUser(const AuthUser& user) {
  signedInUser.set(platformUUIDText(user.id));
  signedInEmail.set(user.email);
}

std::string AuthService::requireUser() const {
  const std::optional<std::string>& user = signedInUser.get();
  if (!user) throw BackendError(BackendErrorCase::notSignedIn);
  return *user;
}

std::uint64_t AuthService::signInCount() const { return backend.auth().signIns(); }

Awaitable<void> AuthService::signOut() {
  // Read before the client is asked: its signed-out event may clear the id while the request runs.
  const std::optional<std::string> user = signedInUser.get();
  const std::uint64_t signIns = signInCount();
  signingOut = true;
  // No network or a session already gone: this device has forgotten it all the same.
  // A cancellation ends the task too, but only once this device has.
  try {
    co_await bestEffort(backend.auth().signOutLocally());
  } catch (...) {
    forgetSignedInUser(user, signIns);
    throw;
  }
  forgetSignedInUser(user, signIns);
}

void AuthService::forgetSignedInUser(const std::optional<std::string>& user, std::uint64_t signInsBefore) {
  signingOut = false;
  // Someone signed in while the old session was ended: theirs stays, and so does their locker code.
  const bool newerSession = signInCount() != signInsBefore;
  // The user's locker code must not outlive their session on this device.
  if (user && (!newerSession || signedInUser.get() != user)) keychain::remove(lockerKeychainQuery(*user));
  if (newerSession) return;
  signedInUser.set(std::nullopt);
  signedInEmail.set(std::nullopt);
}

Awaitable<std::vector<SchoolInfo>> AuthService::fetchSchools() {
  const json::Json reply = co_await backend.from("universities")
                               .select("slug,name,full_name,group_name,kind,city,aliases,email_domains,features")
                               .eq("listed", "true")
                               .order("name", SortOrder::ascending, NullsPlacement::last)
                               .fetch();
  co_return json::decodeRows<SchoolInfo>(reply, "the schools",
                                         [](const json::Json& row) { return row.get<SchoolInfo>(); });
}

}  // namespace quorvel
