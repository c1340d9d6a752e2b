#pragma once
// Lets work that may outlive its owner (a task, a timer, a posted callback) see whether
// the owner is still there, so that work whose owner has gone does nothing. The owner
// keeps a `Lifetime` member; the work holds the `LifetimeWatch` it took from it.
//
//   refreshTimer = Clock::shared().schedule(delay, [this, alive = lifetime.watch()] {
//     if (alive) refresh();
//   });

#include <memory>

namespace quorvel {

class LifetimeWatch {
public:
  // True while the owner lives.
  explicit operator bool() const { return !token.expired(); }

private:
  friend class Lifetime;
  explicit LifetimeWatch(std::weak_ptr<const int> token) : token(std::move(token)) {}
  std::weak_ptr<const int> token;
};

class Lifetime {
public:
  Lifetime() = default;
  // Work watches one owner at one address: an owner is neither copied nor moved.
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;

  LifetimeWatch watch() const { return LifetimeWatch(token); }

private:
  std::shared_ptr<const int> token = std::make_shared<const int>(0);
};

}  // namespace quorvel
