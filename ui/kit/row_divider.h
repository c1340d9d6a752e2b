#pragma once
// The hairline between two rows: 1 pt of the border colour from `inset` points after
// the leading edge to the trailing edge.
//
//   RowDivider(16)

#include "platform/ui/view/view.h"

namespace quorvel {

View RowDivider(double inset);

}  // namespace quorvel
