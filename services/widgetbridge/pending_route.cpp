/*
 * Keeps one route record in the shared defaults. A write stores the route with the current Unix
 * seconds and then posts, so a listener that takes it at once finds it; a take reads the record,
 * deletes it and only then judges it.
 */
#include "services/widgetbridge/pending_route.h"

#include "model/shared_storage.h"
#include "platform/foundation/json.h"
#include "platform/notifycenter/notification_center.h"
#include "platform/runtime/clock.h"

namespace quorvel {

namespace {

constexpr double freshSeconds = 30.0;

}  // namespace

void writePendingRoute(const std::string& route) {
  sharedDefaults().setDictionary(pendingRouteKey, {{"route", route}, {"at", Clock::shared().now().unixSeconds()}});
  NotificationCenter::defaultCenter().post(std::string(pendingRouteDidSet));
}

std::optional<std::string> takePendingRoute() {
  const std::optional<nlohmann::ordered_json> record = sharedDefaults().dictionary(pendingRouteKey);
  // Removed before the checks, so a malformed or stale record cannot turn up again on the next
  // take.
  sharedDefaults().remove(pendingRouteKey);
  if (!record) return std::nullopt;
  const auto route = record->find("route");
  const auto at = record->find("at");
  if (route == record->end() || !route->is_string() || at == record->end() || !at->is_number()) return std::nullopt;
  if (Clock::shared().now().unixSeconds() - at->get<double>() >= freshSeconds) return std::nullopt;
  return route->get<std::string>();
}

}  // namespace quorvel
