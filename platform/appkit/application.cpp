/*
 * Holds the window list, the update observers and at most one alert in a process-wide object that
 * is never destroyed. Activating, quitting and redraw requests go to callbacks installed from
 * outside, and do nothing while the callback is empty. Changes to the windows or the alert end in
 * setNeedsDisplay().
 */
#include "platform/appkit/application.h"

#include <algorithm>

namespace quorvel::appkit {

Application& Application::shared() {
  static Application* application = new Application;
  return *application;
}

void Application::addWindow(std::shared_ptr<Window> window) {
  windowList.push_back(std::move(window));
  setNeedsDisplay();
}

void Application::removeWindow(const std::shared_ptr<Window>& window) {
  std::erase(windowList, window);
  setNeedsDisplay();
}

void Application::activate(bool) const {
  if (onActivate) onActivate();
}

void Application::terminate() const {
  if (onTerminate) onTerminate();
}

void Application::addWindowDidUpdateObserver(std::function<void(Window&)> observer) {
  updateObservers.push_back(std::move(observer));
}

void Application::windowDidUpdate(Window& window) const {
  // Iterates over a copy, so an observer may add another while it runs; the new one is first
  // called on the next update.
  const auto current = updateObservers;
  for (const auto& observer : current) observer(window);
}

void Application::presentAlert(Alert shown) {
  alert = std::move(shown);
  setNeedsDisplay();
}

void Application::dismissAlert() {
  alert.reset();
  setNeedsDisplay();
}

void Application::setNeedsDisplay() const {
  if (onDisplayChange) onDisplayChange();
}

std::optional<bool> Application::standardDefaultsBoolean(const std::string& key) const {
  return readStandardDefaultsBoolean ? readStandardDefaultsBoolean(key) : std::nullopt;
}

}  // namespace quorvel::appkit
