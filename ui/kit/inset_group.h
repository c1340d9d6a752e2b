#pragma once
// The rounded card that groups the rows of a settings-style list: the rows stacked
// without spacing (dividers are rows of their own) across the full width offered, on
// the surface colour with 20 pt corners. It adds no padding; rows bring their own.
//
//   InsetGroup({ToggleRow("Reminders", std::nullopt, reminders), RowDivider(16), ToggleRow(...)})

#include "platform/ui/view/view.h"

namespace quorvel {

View InsetGroup(Views content);

}  // namespace quorvel
