/*
 * Asks for a redraw of the controls by bumping a counter file in the app group container; the bump
 * and the count share one path function, so they cannot drift apart.
 */
#include "platform/widgetkit/control_center.h"

#include "platform/container/container.h"
#include "platform/widgetkit/request_counter.h"

namespace quorvel {

ControlCenter& ControlCenter::shared() {
  static ControlCenter center;
  return center;
}

std::filesystem::path ControlCenter::reloadRequestFile() const {
  return container::appGroupContainer() / "widgetkit" / "control-reload-requests";
}

std::uint64_t ControlCenter::reloadRequestCount() const { return requestCount(reloadRequestFile()); }

void ControlCenter::reloadAllControls() { bumpRequestCounter(reloadRequestFile()); }

}  // namespace quorvel
