#pragma once
// Groups views that draw glass (the glass chips of a filter row) in the platform's
// glass-effect container on system version 26 or later; before, the content stands
// as it is and `spacing` is not used. No `spacing`: the container's own default.
//
//   QuorGlassContainer(std::nullopt, ScrollView(Axis::horizontal, {HStack(8, VerticalAlignment::center, chips)}))

#include <optional>

#include "platform/ui/view/view.h"

namespace quorvel {

View QuorGlassContainer(std::optional<double> spacing, View content);

}  // namespace quorvel
