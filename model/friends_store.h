#pragma once
// The student's own friendships and sharing settings, saved under "quorvel.friends.v1"
// on every assignment. Answers to requests report themselves through `onAccept`,
// `onDecline`, `onCancel` and `onRemove`; a change of a sharing setting reports itself
// through `onSharingChange` unless `syncSuppressed` is set, which the app model does
// while it applies the backend's own values. Main queue only.
//
//   FriendsStore friends;
//   friends.onSharingChange = [weak](const FriendsState& state) { ... };
//   friends.mutateState([](FriendsState& state) { state.shareMode = FriendsState::ShareMode::full; });

#include <functional>
#include <string>
#include <string_view>

#include "model/friends_state.h"
#include "platform/observation/observed.h"

namespace quorvel {

class FriendsStore final {
public:
  static constexpr std::string_view storageKey = "quorvel.friends.v1";

  // Starts from the default state, then assigns the saved one when it decodes (which
  // saves it back once); otherwise writes nothing and leaves the stored data alone.
  FriendsStore();
  FriendsStore(const FriendsStore&) = delete;
  FriendsStore& operator=(const FriendsStore&) = delete;

  // Observed read.
  const FriendsState& state() const { return storedState.get(); }
  // Observers are told only of a difference; saved either way.
  void setState(FriendsState state);
  // An in-place change of one or more fields: always told to observers, then saved.
  void mutateState(const std::function<void(FriendsState&)>& change);

  // Each removes every occurrence of the id from its list, saves, then calls its
  // callback, whether or not the id was listed; `accept` also puts it first in `friends`.
  void accept(const std::string& id);
  void decline(const std::string& id);
  void cancel(const std::string& id);
  void remove(const std::string& id);

  std::function<void(const FriendsState&)> onSharingChange;
  std::function<void(const std::string&)> onAccept;
  std::function<void(const std::string&)> onDecline;
  std::function<void(const std::string&)> onCancel;
  std::function<void(const std::string&)> onRemove;
  bool syncSuppressed = false;

private:
  struct SharingSettings {
    FriendsState::ShareMode shareMode;
    bool paused;
    bool sameClass;
    friend bool operator==(const SharingSettings&, const SharingSettings&) = default;
  };
  static SharingSettings sharingSettings(const FriendsState& state);

  // Saves, then reports a change of a sharing setting.
  void stateDidChange(const SharingSettings& previous);
  // Removes the id from one list with the sharing report suppressed.
  void removeSuppressed(std::vector<std::string> FriendsState::* list, const std::string& id);

  Observed<FriendsState> storedState;
};

}  // namespace quorvel
