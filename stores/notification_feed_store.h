#pragma once
// The in-app notification feed in display order (newest first, as fetched), saved as a
// whole under "quorvel.notifications.v1" after every change so the widgets read the same
// list. Read marks and removals are reported through the callbacks, which the app model
// installs to mirror them on the backend; they run after the list has been saved, also
// when no item had the id. Main queue only.
//
//   feed.setItems(itemsFromRows);
//   feed.setRead(item.id, true);     // then onMarkRead({item.id}, true)

#include <functional>
#include <string>
#include <vector>

#include "platform/observation/observed.h"
#include "stores/notif.h"

namespace quorvel {

class NotificationFeedStore final {
public:
  // Loads the stored list and writes it back; a missing
  // or unreadable list leaves the feed empty and writes nothing.
  NotificationFeedStore();
  NotificationFeedStore(const NotificationFeedStore&) = delete;
  NotificationFeedStore& operator=(const NotificationFeedStore&) = delete;

  // Observed reads.
  const std::vector<Notif>& items() const { return storedItems.get(); }
  int unreadCount() const;

  // Observers are told only of a difference; the list is saved either way.
  void setItems(std::vector<Notif> items);
  void setRead(const std::string& id, bool read);
  void markAllRead();
  void remove(const std::string& id);

  std::function<void(const std::vector<std::string>& ids, bool read)> onMarkRead;
  std::function<void(const std::string& id)> onRemove;

private:
  void save() const;

  Observed<std::vector<Notif>> storedItems;
};

}  // namespace quorvel
