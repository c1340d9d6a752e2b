/*
 * Holds the three onboarding values as observed fields and copies each assignment to the shared
 * defaults: the state as JSON, the session and owner as plain values.
 */
#include "stores/onboarding_store.h"

#include "model/shared_storage.h"
#include "platform/runtime/main_queue.h"

namespace quorvel {

namespace {

constexpr std::string_view stateKey = "quorvel.onboarding.v1";
constexpr std::string_view sessionKey = "quorvel.session.v1";
constexpr std::string_view ownerKey = "quorvel.owner.v1";

}  // namespace

OnboardingStore::OnboardingStore() {
  // The fields are set directly, so loading the session and owner writes nothing back; only the
  // state goes through its setter.
  storedSession.set(sharedDefaults().boolean(sessionKey));
  storedOwner.set(sharedDefaults().string(ownerKey));
  if (std::optional<OnboardingState> stored = loadStored<OnboardingState>(stateKey)) setState(std::move(*stored));
}

void OnboardingStore::setState(OnboardingState state) {
  assertOnMainQueue();
  storedState.set(std::move(state));
  saveStored(storedState.get(), stateKey);
}

void OnboardingStore::setSession(bool session) {
  assertOnMainQueue();
  storedSession.set(session);
  sharedDefaults().setBoolean(sessionKey, session);
}

void OnboardingStore::setOwner(std::optional<std::string> owner) {
  assertOnMainQueue();
  storedOwner.set(std::move(owner));
  // The parameter has been moved from by now, so the stored value is the one to read.
  if (storedOwner.get()) sharedDefaults().setString(ownerKey, *storedOwner.get());
  else sharedDefaults().remove(ownerKey);
}

}  // namespace quorvel
