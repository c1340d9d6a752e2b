/*
 * Sends changes of the friends state through one path: note the old sharing settings, change the
 * state, save it, then report if a setting differs. Answers to requests use the same path with the
 * report suppressed, and call their own callback last.
 */
#include "model/friends_store.h"

#include <algorithm>

#include "model/shared_storage.h"
#include "platform/runtime/main_queue.h"

namespace quorvel {

FriendsStore::FriendsStore() {
  // No callback can be set yet, so loading saves the state back but reports nothing.
  if (std::optional<FriendsState> loaded = loadStored<FriendsState>(storageKey)) setState(std::move(*loaded));
}

FriendsStore::SharingSettings FriendsStore::sharingSettings(const FriendsState& state) {
  return {state.shareMode, state.paused, state.sameClass};
}

void FriendsStore::setState(FriendsState state) {
  assertOnMainQueue();
  // Copied before the change, as the stored state holds the new values afterwards.
  const SharingSettings previous = sharingSettings(storedState.get());
  storedState.set(std::move(state));
  stateDidChange(previous);
}

void FriendsStore::mutateState(const std::function<void(FriendsState&)>& change) {
  assertOnMainQueue();
  const SharingSettings previous = sharingSettings(storedState.get());
  storedState.mutate(change);
  stateDidChange(previous);
}

void FriendsStore::stateDidChange(const SharingSettings& previous) {
  const FriendsState& current = storedState.get();
  saveStored(current, storageKey);
  if (sharingSettings(current) == previous) return;
  if (!syncSuppressed && onSharingChange) onSharingChange(current);
}

void FriendsStore::removeSuppressed(std::vector<std::string> FriendsState::* list, const std::string& id) {
  syncSuppressed = true;
  mutateState([&](FriendsState& state) { std::erase(state.*list, id); });
  syncSuppressed = false;
}

void FriendsStore::accept(const std::string& id) {
  const std::string accepted = id;  // `id` may be an element of a list about to change
  syncSuppressed = true;
  mutateState([&](FriendsState& state) { std::erase(state.incoming, accepted); });
  // Looked up after the first change. A new friend therefore means two changes and two saves, an
  // existing one a single change.
  const std::vector<std::string>& friends = storedState.get().friends;
  if (std::find(friends.begin(), friends.end(), accepted) == friends.end())
    mutateState([&](FriendsState& state) { state.friends.insert(state.friends.begin(), accepted); });
  syncSuppressed = false;
  // The flag is down again by now, so a sharing setting changed inside the callback is reported.
  if (onAccept) onAccept(accepted);
}

void FriendsStore::decline(const std::string& id) {
  // Copied because `id` may refer to an element of the list; after the erase it could name another
  // request or none.
  const std::string declined = id;
  removeSuppressed(&FriendsState::incoming, declined);
  if (onDecline) onDecline(declined);
}

void FriendsStore::cancel(const std::string& id) {
  const std::string cancelled = id;
  removeSuppressed(&FriendsState::pending, cancelled);
  if (onCancel) onCancel(cancelled);
}

void FriendsStore::remove(const std::string& id) {
  const std::string removed = id;
  removeSuppressed(&FriendsState::friends, removed);
  if (onRemove) onRemove(removed);
}

}  // namespace quorvel
