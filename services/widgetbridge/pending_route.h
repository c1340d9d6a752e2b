#pragma once
// The one slot through which intents and widgets ask the app to open a place: the route
// of a deep link without "quorvel://" ("card", "do/scan-event") and the moment it was
// written, a dictionary under "quorvel.pendingroute.v1". The app takes it when told or
// when it becomes active, and honours it only for 30 seconds.
//
//   writePendingRoute("card");                                   // an intent
//   if (std::optional<std::string> route = takePendingRoute()) ... // the app

#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

inline constexpr std::string_view pendingRouteKey = "quorvel.pendingroute.v1";
// Posted on the process's default notification centre after each write.
inline constexpr std::string_view pendingRouteDidSet = "quorvel.pendingroute.didset";

// Replaces any earlier record, stamped now.
void writePendingRoute(const std::string& route);

// The route when the record is well formed and under 30 s old (a stamp in the future
// counts as fresh); the record is removed in every case.
std::optional<std::string> takePendingRoute();

}  // namespace quorvel
