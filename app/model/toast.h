#pragma once
// The short-lived message at the bottom of the window. Every toast gets a new id, which
// is the overlay's view identity, so showing the same text twice shows two toasts.
// Not comparable and never stored.

#include <functional>
#include <optional>
#include <string>

namespace quorvel {

struct Toast {
  std::string id;  // a new UUID per toast
  std::string text;
  std::optional<std::string> actionTitle;
  std::function<void()> action;  // run on the main queue when the action button is pressed
};

// How long a toast that says a write or an action failed stays.
inline constexpr double failureToastSeconds = 3.4;

}  // namespace quorvel
