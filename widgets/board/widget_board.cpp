#include "widgets/board/widget_board.h"

#include <algorithm>
#include <utility>

#include "model/friend_directory.h"
#include "platform/foundation/uuid.h"
#include "platform/runtime/main_queue.h"
#include "platform/widgetkit/control_center.h"
#include "widgets/bundle/quorvel_widgets_bundle.h"

namespace quorvel {

WidgetBoard::WidgetBoard(int systemVersion) : version(systemVersion) { registerQuorvelWidgetsBundle(kinds, systemVersion); }

void WidgetBoard::start() {
  assertOnMainQueue();
  FriendDirectory::shared().reloadFromShared();
  std::vector<WidgetInfo> recorded = WidgetCenter::shared().currentConfigurations();
  // A placement recorded without an id (by an older board) gets one now, so it can be told apart.
  bool named = false;
  for (WidgetInfo& widget : recorded)
    if (widget.id.empty()) {
      widget.id = makeUUID();
      named = true;
    }
  if (named) WidgetCenter::shared().setCurrentConfigurations(recorded);
  placed.set(recorded);
  runner.setPlacements(recorded);
  timelineRequests = std::make_unique<ReloadWatcher>(WidgetCenter::shared().reloadRequestFile(), [this] { reloadAllTimelines(); });
  timelineRequests->start();
  controlRequests = std::make_unique<ReloadWatcher>(ControlCenter::shared().reloadRequestFile(),
                                                    [this] { controlsDrawn.set(controlsDrawn.get() + 1); });
  controlRequests->start();
}

void WidgetBoard::place(const std::string& kind, WidgetFamily family) {
  const WidgetKindDescription* description = kinds.widget(kind);
  if (!description || std::find(description->supportedFamilies.begin(), description->supportedFamilies.end(), family) ==
                          description->supportedFamilies.end()) {
    lastProblem.set("A " + kind + " widget does not come in " + std::string(familyName(family)) + ".");
    return;
  }
  std::vector<WidgetInfo> next = placed.get();
  next.push_back({.kind = kind, .family = family, .id = makeUUID()});
  record(std::move(next));
}

void WidgetBoard::remove(const std::string& placementID) {
  std::vector<WidgetInfo> next = placed.get();
  std::erase_if(next, [&](const WidgetInfo& widget) { return widget.id == placementID; });
  if (inspectedID.get() == placementID) inspectedID.set(std::nullopt);
  record(std::move(next));
}

void WidgetBoard::record(std::vector<WidgetInfo> placements) {
  try {
    WidgetCenter::shared().setCurrentConfigurations(placements);
  } catch (const WidgetConfigurationError& failure) {
    lastProblem.set(std::string("The widgets could not be kept: ") + failure.what());
    return;
  }
  lastProblem.set("");
  runner.setPlacements(placements);
  placed.set(std::move(placements));
}

void WidgetBoard::reloadAllTimelines() {
  // The program lives long: the friends the app saved since are read again too.
  FriendDirectory::shared().reloadFromShared();
  runner.reloadAllTimelines();
  controlsDrawn.set(controlsDrawn.get() + 1);
}

}  // namespace quorvel
