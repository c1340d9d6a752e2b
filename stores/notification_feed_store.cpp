/*
 * Holds the feed in an observed list and writes it to shared storage after changes. The mutators
 * check the queue, change the list, save it, and then call the matching callback if one is
 * installed; setItems has none to call.
 */
#include "stores/notification_feed_store.h"

#include <algorithm>

#include "model/shared_storage.h"
#include "platform/runtime/main_queue.h"

namespace quorvel {

namespace {

constexpr std::string_view feedKey = "quorvel.notifications.v1";

}  // namespace

NotificationFeedStore::NotificationFeedStore() {
  std::optional<std::vector<Notif>> stored = loadStoredArray<Notif>(feedKey);
  if (stored) setItems(std::move(*stored));
}

int NotificationFeedStore::unreadCount() const {
  const std::vector<Notif>& list = items();
  return static_cast<int>(std::count_if(list.begin(), list.end(), [](const Notif& item) { return !item.read; }));
}

void NotificationFeedStore::setItems(std::vector<Notif> items) {
  assertOnMainQueue();
  storedItems.set(std::move(items));
  save();
}

void NotificationFeedStore::setRead(const std::string& id, bool read) {
  assertOnMainQueue();
  const std::vector<Notif>& list = storedItems.get();
  // Marks only the first item with the id, whereas remove erases every match.
  const auto found = std::find_if(list.begin(), list.end(), [&](const Notif& item) { return item.id == id; });
  if (found != list.end()) {
    // The list is read-only here, so the position is carried into the mutation as an index.
    const auto index = static_cast<std::size_t>(found - list.begin());
    storedItems.mutate([&](std::vector<Notif>& items) { items[index].read = read; });
    save();
  }
  // Outside the branch: an unknown id changes and saves nothing but is still reported.
  if (onMarkRead) onMarkRead({id}, read);
}

void NotificationFeedStore::markAllRead() {
  assertOnMainQueue();
  // Collected before the marks are set, since afterwards no item would be unread. With nothing
  // unread the callback still runs, with an empty list.
  std::vector<std::string> unreadIDs;
  for (const Notif& item : storedItems.get())
    if (!item.read) unreadIDs.push_back(item.id);
  storedItems.mutate([](std::vector<Notif>& items) {
    for (Notif& item : items) item.read = true;
  });
  save();
  if (onMarkRead) onMarkRead(unreadIDs, true);
}

void NotificationFeedStore::remove(const std::string& id) {
  assertOnMainQueue();
  // A copy: the caller's id may belong to an item that the removal destroys.
  const std::string removedID = id;
  storedItems.mutate([&](std::vector<Notif>& items) {
    std::erase_if(items, [&](const Notif& item) { return item.id == removedID; });
  });
  save();
  if (onRemove) onRemove(removedID);
}

void NotificationFeedStore::save() const { saveStoredArray(storedItems.get(), feedKey); }

}  // namespace quorvel
