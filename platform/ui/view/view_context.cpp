/*
 * Turns scroll and device requests into queued page commands: `scrollTo` uses the queue directly
 * during a body's call, while the scroll proxy and `PageCommands` hold it weakly and send nothing
 * once it is gone.
 */
#include "platform/ui/view/view_context.h"

#include "platform/ui/view/view_commands.h"

namespace quorvel {

namespace {
const char* anchorName(ScrollAnchor anchor) {
  switch (anchor) {
    case ScrollAnchor::top: return "start";
    case ScrollAnchor::center: return "center";
    case ScrollAnchor::bottom: return "end";
  }
  // Reached only by a value outside the enumerators, which then scrolls as `top` does.
  return "start";
}
}  // namespace

void ViewContext::scrollTo(const std::string& id, ScrollAnchor anchor, bool animated) {
  commands->add({"scrollTo", id, anchorName(anchor), animated});
}

std::function<void(const std::string&, ScrollAnchor, bool)> ViewContext::scrollProxy() const {
  // A local copy, because capturing the member would capture `this`, and the context lasts only
  // for the body's call.
  std::weak_ptr<ViewCommands> target = commands;
  return [target](const std::string& id, ScrollAnchor anchor, bool animated) {
    if (auto live = target.lock()) live->add({"scrollTo", id, anchorName(anchor), animated});
  };
}

void PageCommands::copyString(const std::string& text) const {
  if (auto live = target.lock()) live->add({"copy", text, {}, false});
}

void PageCommands::setIdleTimerDisabled(bool disabled) const {
  // The target names the timer's state, so true sends "disabled".
  if (auto live = target.lock()) live->add({"idleTimer", disabled ? "disabled" : "enabled", {}, false});
}

void PageCommands::setFullScreen(bool full) const {
  if (auto live = target.lock()) live->add({"fullScreen", full ? "enter" : "exit", {}, false});
}

void PageCommands::lightImpact() const {
  if (auto live = target.lock()) live->add({"haptic", "light", {}, false});
}

void PageCommands::softImpact() const {
  if (auto live = target.lock()) live->add({"haptic", "soft", {}, false});
}

void PageCommands::successNotification() const {
  if (auto live = target.lock()) live->add({"haptic", "success", {}, false});
}

}  // namespace quorvel
