/*
 * Keeps the map of accounts in step with the saved list: a lookup loads it on first need, an
 * update replaces it and saves, and a reload compares the saved list with the map. The lock guards
 * the map and the loaded flag, while the revision is changed on the main queue after the lock is
 * released.
 */
#include "model/friend_directory.h"

#include "model/shared_storage.h"
#include "platform/runtime/main_queue.h"

namespace quorvel {

namespace {

Account placeholderAccount(std::string_view id) {
  Account account;
  account.id = std::string(id);
  account.name = "Friend";
  account.color = SubjectColor::slate;
  return account;
}

std::map<std::string, Account, std::less<>> accountsById(const std::vector<Account>& list) {
  std::map<std::string, Account, std::less<>> map;
  for (const Account& account : list) map.insert_or_assign(account.id, account);
  return map;
}

}  // namespace

void FriendDirectoryRevision::setValue(std::int64_t value) {
  assertOnMainQueue();
  storedValue.set(value);
}

void FriendDirectoryRevision::increment() {
  assertOnMainQueue();
  storedValue.mutate([](std::int64_t& value) { ++value; });
}

FriendDirectory& FriendDirectory::shared() {
  static FriendDirectory* const directory = new FriendDirectory;
  return *directory;
}

Account FriendDirectory::account(std::string_view id) {
  // Registers the reader without touching the counter itself, which only the main queue may read.
  revision.source().recordRead();
  // The reader is registered before the map is read, so a replacement between the two steps still
  // reaches it.
  std::lock_guard guard(lock);
  loadIfNeeded();
  const auto found = accounts.find(id);
  return found == accounts.end() ? placeholderAccount(id) : found->second;
}

void FriendDirectory::loadIfNeeded() {
  if (loaded) return;
  // Set before decoding, so a list that is missing or does not decode is not tried again at the
  // next lookup.
  loaded = true;
  accounts = accountsById(loadStoredArray<Account>(storageKey).value_or(std::vector<Account>{}));
}

void FriendDirectory::reloadFromShared() {
  assertOnMainQueue();
  bool changed = false;
  {
    std::lock_guard guard(lock);
    auto saved = accountsById(loadStoredArray<Account>(storageKey).value_or(std::vector<Account>{}));
    changed = !loaded || saved != accounts;
    accounts = std::move(saved);
    loaded = true;
  }
  // Outside the lock, because an observer told here may call `account`, and locking a `std::mutex`
  // twice on one thread is undefined.
  if (changed) revision.increment();
}

void FriendDirectory::update(const std::vector<Account>& list) {
  {
    std::lock_guard guard(lock);
    accounts = accountsById(list);
    loaded = true;  // a later first lookup must not bring back the older saved list
  }
  saveStoredArray(list, storageKey);
  if (MainQueue::shared().isCurrentThread()) {
    revision.increment();
  } else {
    MainQueue::shared().post([this] { revision.increment(); });
  }
}

}  // namespace quorvel
