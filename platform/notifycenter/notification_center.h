#pragma once
// Named in-process notifications with plain-value payloads (texts, flags, numbers,
// lists and dictionaries of them): how the app and its menu-bar plug-in talk without
// calling each other's functions. This is a shared library, so the app and a plug-in
// loaded later with dlopen meet in the one default centre.
//
//   NotificationCenter::defaultCenter().post("QuorWindowToolbar", {{"visible", false}});
//   ObserverToken token = NotificationCenter::defaultCenter().addObserver(
//       "QuorMenuBarAction", NotificationCenter::Delivery::mainQueue,
//       [](const Notification& note) { perform(note.userInfo.value("id", "")); });

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/json.h"

namespace quorvel {

struct Notification {
  std::string name;
  // A JSON object; empty when the poster gave nothing.
  nlohmann::json userInfo = nlohmann::json::object();
};

struct ObserverToken {
  std::uint64_t id = 0;
  friend bool operator==(const ObserverToken&, const ObserverToken&) = default;
};

class NotificationCenter {
public:
  enum class Delivery {
    // The observer runs inside `post`, on the posting thread.
    postingThread,
    // The observer runs later, on the queue given to `setMainQueue`.
    mainQueue,
  };
  using Observer = std::function<void(const Notification&)>;
  using QueuePoster = std::function<void(std::function<void()>)>;

  static NotificationCenter& defaultCenter();

  NotificationCenter();
  ~NotificationCenter();
  NotificationCenter(const NotificationCenter&) = delete;
  NotificationCenter& operator=(const NotificationCenter&) = delete;

  // How main-queue observers are reached; the app sets it once at start. Until then they
  // are not called (the library cannot see the app's queue by itself).
  void setMainQueue(QueuePoster poster);

  // Observes every posting of `name`, from any poster. Any thread.
  ObserverToken addObserver(std::string name, Delivery delivery, Observer observer);
  void removeObserver(ObserverToken token);
  // Calls the observers of `name` in the order they were added. Any thread; an observer
  // may add or remove observers, which counts from the next posting on.
  void post(const std::string& name, nlohmann::json userInfo = nlohmann::json::object());

private:
  struct State;
  std::unique_ptr<State> state;
};

}  // namespace quorvel
