#pragma once
// What a stateful view's body sees while it renders: its environment, its own
// state slots and the page commands it may send (scroll to an id).
//
//   View Counter() {
//     return Component([](ViewContext& context) {
//       State<int> count = context.state("count", 0);
//       return Button("Tapped " + std::to_string(count.get()), [count] { count.set(count.get() + 1); });
//     });
//   }

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/view/environment.h"
#include "platform/ui/view/view_state.h"

namespace quorvel {

class ViewCommands;

enum class ScrollAnchor : std::uint8_t { top, center, bottom };

// The page's device services that closures reach after the render: the clipboard, the
// screen's wake lock (the idle timer) and haptics. Each sends a page command ("copy",
// "idleTimer", "haptic"), which tests read from the frames; a handle outliving its
// session sends nothing.
class PageCommands {
public:
  explicit PageCommands(std::weak_ptr<ViewCommands> target) : target(std::move(target)) {}

  // Replaces the general pasteboard's contents with `text`.
  void copyString(const std::string& text) const;
  // True keeps the screen from dimming and locking until it is set false again.
  void setIdleTimerDisabled(bool disabled) const;
  // Asks the page to fill the screen, or to leave full screen; the page reports the change.
  void setFullScreen(bool full) const;
  // The light impact of a new feedback generator, at once.
  void lightImpact() const;
  // The soft impact of a new feedback generator, at full intensity, at once.
  void softImpact() const;
  // The success notification of a new feedback generator, at once.
  void successNotification() const;

private:
  std::weak_ptr<ViewCommands> target;
};

class ViewContext {
public:
  // A context lives for one body's call, inside the render that holds what it refers to.
  ViewContext(const Environment& environment, const std::string& path, ViewStateStore& store,
              const std::shared_ptr<ViewCommands>& commands)
      : currentEnvironment(environment), identityPath(path), store(store), commands(commands) {}

  const Environment& environment() const { return currentEnvironment; }
  const std::string& path() const { return identityPath; }

  template <class T>
  State<T> state(const std::string& name, const T& initial) {
    return State<T>(store.slot<T>(identityPath, name, initial));
  }

  // Scrolls the nearest scroll view so the view with identity `id` shows at `anchor`.
  void scrollTo(const std::string& id, ScrollAnchor anchor = ScrollAnchor::top, bool animated = true);
  // The same command, for closures that run after the render (a button's action).
  std::function<void(const std::string& id, ScrollAnchor, bool animated)> scrollProxy() const;
  PageCommands pageCommands() const { return PageCommands(commands); }

private:
  const Environment& currentEnvironment;
  const std::string& identityPath;
  ViewStateStore& store;
  const std::shared_ptr<ViewCommands>& commands;
};

}  // namespace quorvel
