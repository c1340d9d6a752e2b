#include "platform/appkit/window.h"

namespace quorvel::appkit {

void Window::addObserver(WindowEvent event, std::function<void()> observer) {
  observers.emplace_back(event, std::move(observer));
}

void Window::post(WindowEvent event) const {
  // A copy: an observer may add observers, which count from the next event on.
  const auto current = observers;
  for (const auto& [observed, observer] : current)
    if (observed == event) observer();
}

}  // namespace quorvel::appkit
