#pragma once
// Commands for the page that are not part of the HTML: scroll to an id, move
// focus. They go out with the next frame, after its patch.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quorvel {

class ViewCommands {
public:
  struct Command {
    std::string kind;  // "scrollTo", "focus", "blur", "openURL", "copy", "idleTimer", "haptic", "fullScreen"
    // The identity (scrollTo), identity path (focus), address (openURL), text (copy),
    // "disabled" or "enabled" (idleTimer), style (haptic) or "enter" or "exit" (fullScreen) it acts on.
    std::string target;
    std::string anchor;
    bool animated = false;
    friend bool operator==(const Command&, const Command&) = default;
  };

  void add(Command command) {
    pending.push_back(std::move(command));
    if (onAdd) onAdd();
  }
  // Tells the session a frame must go out even when the HTML did not change.
  std::function<void()> onAdd;
  std::vector<Command> take() { return std::exchange(pending, {}); }
  bool empty() const { return pending.empty(); }

private:
  std::vector<Command> pending;
};

}  // namespace quorvel
