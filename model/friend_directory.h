#pragma once
// The one place in the process where friends' accounts live: a map from account id to
// `Account`, replaced wholly by the app model after every read of the backend's friend
// rows and saved under "quorvel.frienddir.v1" for the next launch and the widget
// extension. Lookups are plain calls, so they register the caller as an observer of a
// revision counter that every replacement bumps; views that show accounts are redrawn.
//
// Lookups may come from any thread (shortcut queries run off the main thread), so the
// map is guarded by a real lock; the revision only changes on the main queue.
//
//   const Account friendAccount = FriendDirectory::shared().account(id);
//   FriendDirectory::shared().update(accountsFromRows);

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "model/account.h"
#include "platform/observation/observed.h"

namespace quorvel {

// The directory's change counter.
class FriendDirectoryRevision final {
public:
  // Observed read. Main queue only.
  std::int64_t value() const { return storedValue.get(); }
  // Observers are told only of a difference. Main queue only.
  void setValue(std::int64_t value);
  // Always told to observers. Main queue only.
  void increment();

  const Observable& source() const { return storedValue.source(); }

private:
  Observed<std::int64_t> storedValue;
};

class FriendDirectory final {
public:
  static constexpr std::string_view storageKey = "quorvel.frienddir.v1";

  // Created on first use, never released.
  static FriendDirectory& shared();

  FriendDirectory() = default;
  FriendDirectory(const FriendDirectory&) = delete;
  FriendDirectory& operator=(const FriendDirectory&) = delete;

  // A copy of the account with exactly this id, or a placeholder named "Friend" with it.
  // The first lookup loads the saved list (unless an update came first). Any thread.
  Account account(std::string_view id);
  // Replaces the whole map (a repeated id: the later record wins), saves the list as
  // given and bumps the revision, on the main queue when called from another thread.
  void update(const std::vector<Account>& accounts);
  // Takes the saved list again, as another process (the app) last saved it, and bumps the
  // revision when that changed anything: how the long-lived widget program follows the
  // app. Main queue only.
  void reloadFromShared();

  FriendDirectoryRevision revision;

private:
  // With `lock` held.
  void loadIfNeeded();

  std::mutex lock;
  std::map<std::string, Account, std::less<>> accounts;
  bool loaded = false;
};

}  // namespace quorvel
