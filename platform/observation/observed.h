#pragma once
// Observable values that notify only on a real change. Reading a value inside a
// `TrackingScope` records the dependency, which is how the view layer and tracked
// tasks learn what to re-run.
//
//   Observed<std::vector<ClassItem>> classes;
//   classes.set(loaded);                       // notifies only when different
//   classes.mutate([](auto& list) { ... });    // in-place change: always notifies
//   Subscription watch = classes.observe([] { render(); });

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorvel {

class Observable;

// Keeps an observer registered; dropping it (or calling `cancel`) unregisters.
class Subscription {
public:
  Subscription() = default;
  Subscription(std::weak_ptr<void> registry, std::function<void()> unregister)
      : registry(std::move(registry)), unregister(std::move(unregister)) {}
  Subscription(Subscription&& other) noexcept { *this = std::move(other); }
  Subscription& operator=(Subscription&& other) noexcept;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { cancel(); }

  void cancel();
  // Whether the observable is still there and this still watches it.
  bool isActive() const { return unregister && !registry.expired(); }

private:
  std::weak_ptr<void> registry;
  std::function<void()> unregister;
};

// The identity and observer list of one observable value.
class Observable {
public:
  Observable();
  Observable(const Observable&) = delete;
  Observable& operator=(const Observable&) = delete;

  Subscription observe(std::function<void()> observer) const;
  void notify() const;
  // How many times observers were told of a change; a reader that kept something made
  // from the value compares it to tell whether that still holds.
  std::uint64_t changeCount() const;
  // How many changes all observable values have told of so far: two readings around a call
  // tell whether it changed anything.
  static std::uint64_t changesSoFar();
  // Expires with this value, so a reader that kept its address can tell it from a later
  // value at the same address.
  std::weak_ptr<const void> lifetime() const { return observers; }
  // Records this value as read by the current tracking scope, if any.
  void recordRead() const;

private:
  struct Observers;
  std::shared_ptr<Observers> observers;
};

// Collects the observable values read while it is the current scope (one render,
// one tracked task) and can then watch them all.
class TrackingScope {
public:
  TrackingScope();
  ~TrackingScope();
  TrackingScope(const TrackingScope&) = delete;
  TrackingScope& operator=(const TrackingScope&) = delete;

  // Stops recording; reads after this belong to the enclosing scope again.
  void end();
  const std::vector<const Observable*>& reads() const { return recorded; }
  // Calls `onChange` when any recorded value changes.
  std::vector<Subscription> watch(const std::function<void()>& onChange) const;

  static TrackingScope* current();
  void record(const Observable* observable);

private:
  std::vector<const Observable*> recorded;
  TrackingScope* enclosing = nullptr;
  bool active = true;
};

// Watches what the last run of a tracked piece of work read, until the next run: a value
// both runs read keeps its subscription, so a render that reads the same few hundred
// values as the one before subscribes to none of them again.
class ReadWatcher {
public:
  explicit ReadWatcher(std::function<void()> onChange) : onChange(std::move(onChange)) {}

  // From now on watches what `reads` recorded, and nothing else.
  void watch(const TrackingScope& reads);
  std::size_t size() const { return watches.size(); }

private:
  struct Watch {
    Subscription subscription;
    std::uint64_t run = 0;
  };
  std::function<void()> onChange;
  std::unordered_map<const Observable*, Watch> watches;
  std::uint64_t runs = 0;
};

enum class NotifyPolicy { onChange, always };

template <class T>
class Observed {
public:
  Observed() = default;
  explicit Observed(T initial, NotifyPolicy policy = NotifyPolicy::onChange)
      : value(std::move(initial)), policy(policy) {}

  const T& get() const {
    observable.recordRead();
    return value;
  }
  // Stores `newValue`; notifies when it differs (or always, by policy). Returns whether observers were told.
  // A value without equality cannot be told apart, so every write of it notifies.
  bool set(T newValue) {
    bool changed = true;
    if constexpr (std::equality_comparable<T>) changed = policy == NotifyPolicy::always || !(newValue == value);
    value = std::move(newValue);
    if (changed) observable.notify();
    return changed;
  }
  template <class Mutation>
  void mutate(Mutation&& mutation) {
    std::forward<Mutation>(mutation)(value);
    observable.notify();
  }

  Subscription observe(std::function<void()> observer) const { return observable.observe(std::move(observer)); }
  const Observable& source() const { return observable; }

private:
  T value{};
  NotifyPolicy policy = NotifyPolicy::onChange;
  Observable observable;
};

}  // namespace quorvel
