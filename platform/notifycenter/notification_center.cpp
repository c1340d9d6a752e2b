/*
 * Keeps a mutex-guarded list of named observers and hands each posting to those whose name
 * matches. A posting copies the matching entries and the queue poster under the lock, then
 * delivers with the lock released, so an observer can call back into the centre without
 * deadlocking on the non-recursive mutex.
 */
#include "platform/notifycenter/notification_center.h"

#include <mutex>
#include <vector>

namespace quorvel {

struct NotificationCenter::State {
  struct Entry {
    std::uint64_t id;
    std::string name;
    Delivery delivery;
    // Shared so that a posting under way, or a call still waiting in the main queue, keeps the
    // callable alive after its entry is removed; such a call still runs.
    std::shared_ptr<const Observer> observer;
  };
  std::mutex mutex;
  std::vector<Entry> entries;
  std::uint64_t lastId = 0;
  QueuePoster mainQueue;
};

NotificationCenter& NotificationCenter::defaultCenter() {
  static NotificationCenter center;
  return center;
}

NotificationCenter::NotificationCenter() : state(std::make_unique<State>()) {}

NotificationCenter::~NotificationCenter() = default;

void NotificationCenter::setMainQueue(QueuePoster poster) {
  std::lock_guard lock(state->mutex);
  state->mainQueue = std::move(poster);
}

ObserverToken NotificationCenter::addObserver(std::string name, Delivery delivery, Observer observer) {
  std::lock_guard lock(state->mutex);
  // Incremented before use, so the first id is 1 and a default token, whose id is 0, matches no
  // entry in `removeObserver`.
  const std::uint64_t id = ++state->lastId;
  state->entries.push_back({id, std::move(name), delivery, std::make_shared<const Observer>(std::move(observer))});
  return {id};
}

void NotificationCenter::removeObserver(ObserverToken token) {
  std::lock_guard lock(state->mutex);
  std::erase_if(state->entries, [&](const State::Entry& entry) { return entry.id == token.id; });
}

void NotificationCenter::post(const std::string& name, nlohmann::json userInfo) {
  std::vector<State::Entry> observers;
  QueuePoster mainQueue;
  {
    std::lock_guard lock(state->mutex);
    for (const State::Entry& entry : state->entries)
      if (entry.name == name) observers.push_back(entry);
    mainQueue = state->mainQueue;
  }
  // One immutable notification serves all observers; it is shared because a queued call may run
  // after `post` has returned.
  const auto notification = std::make_shared<const Notification>(Notification{name, std::move(userInfo)});
  for (const State::Entry& entry : observers) {
    if (entry.delivery == Delivery::postingThread) (*entry.observer)(*notification);
    else if (mainQueue) mainQueue([observer = entry.observer, notification] { (*observer)(*notification); });
  }
}

}  // namespace quorvel
