/*
 * Implements change notification and read tracking for observed values. A read inside a tracking
 * scope adds the value's address to the thread's innermost scope, and watching that scope later
 * turns the addresses into subscriptions. Registering and notifying assert that they run on the
 * main queue. A subscription refers to the observer list only weakly, so it may outlive the value
 * it watches.
 */
#include "platform/observation/observed.h"

#include <algorithm>

#include "platform/runtime/main_queue.h"

namespace quorvel {

namespace {
thread_local TrackingScope* currentScope = nullptr;
std::uint64_t allChanges = 0;
}  // namespace

struct Observable::Observers {
  std::uint64_t nextId = 1;
  std::uint64_t notifications = 0;
  // Callbacks are shared so that the copy made in `notify` keeps one alive while it unsubscribes
  // itself. One removed by an earlier observer is still called in that round.
  std::vector<std::pair<std::uint64_t, std::shared_ptr<std::function<void()>>>> entries;
};

Subscription& Subscription::operator=(Subscription&& other) noexcept {
  if (this != &other) {
    cancel();
    registry = std::move(other.registry);
    unregister = std::move(other.unregister);
    // A moved-from std::function may still hold its target; clearing it keeps the source from
    // unregistering the entry this object now owns.
    other.unregister = nullptr;
  }
  return *this;
}

void Subscription::cancel() {
  if (unregister && !registry.expired()) unregister();
  unregister = nullptr;
  registry.reset();
}

Observable::Observable() : observers(std::make_shared<Observers>()) {}

Subscription Observable::observe(std::function<void()> observer) const {
  assertOnMainQueue();
  const std::uint64_t id = observers->nextId++;
  observers->entries.emplace_back(id, std::make_shared<std::function<void()>>(std::move(observer)));
  std::weak_ptr<Observers> weakObservers = observers;
  return Subscription(observers, [weakObservers, id] {
    if (auto list = weakObservers.lock())
      std::erase_if(list->entries, [id](const auto& entry) { return entry.first == id; });
  });
}

void Observable::notify() const {
  assertOnMainQueue();
  // Counted before any observer runs, so an observer that reads something derived from this value
  // already finds it out of date.
  ++observers->notifications;
  ++allChanges;
  // Observers may subscribe or unsubscribe while being told, so tell a copy of the list.
  const auto entries = observers->entries;
  for (const auto& [id, observer] : entries) (*observer)();
}

std::uint64_t Observable::changeCount() const { return observers->notifications; }

std::uint64_t Observable::changesSoFar() { return allChanges; }

void Observable::recordRead() const {
  if (currentScope) currentScope->record(this);
}

TrackingScope::TrackingScope() : enclosing(currentScope) { currentScope = this; }

TrackingScope::~TrackingScope() { end(); }

void TrackingScope::end() {
  // The destructor ends the scope too, so a second call has to do nothing.
  if (!active) return;
  active = false;
  if (currentScope == this) currentScope = enclosing;
}

TrackingScope* TrackingScope::current() { return currentScope; }

void TrackingScope::record(const Observable* observable) {
  if (std::find(recorded.begin(), recorded.end(), observable) == recorded.end()) recorded.push_back(observable);
}

std::vector<Subscription> TrackingScope::watch(const std::function<void()>& onChange) const {
  std::vector<Subscription> subscriptions;
  subscriptions.reserve(recorded.size());
  for (const Observable* observable : recorded) subscriptions.push_back(observable->observe(onChange));
  return subscriptions;
}

void ReadWatcher::watch(const TrackingScope& reads) {
  ++runs;
  for (const Observable* observable : reads.reads()) {
    // A value not watched before gets an entry with an empty subscription, which counts as
    // inactive and is filled in below.
    Watch& watch = watches[observable];
    watch.run = runs;
    // A subscription that went inactive watched a value that is gone; another one now has its address.
    if (!watch.subscription.isActive()) watch.subscription = observable->observe(onChange);
  }
  // Entries without this run's number were not read this time, and erasing them unsubscribes. If
  // run 1 reads a and b, and run 2 reads a and c, then b still carries 1 and goes.
  std::erase_if(watches, [this](const auto& entry) { return entry.second.run != runs; });
}

}  // namespace quorvel
