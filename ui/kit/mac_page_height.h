#pragma once
// The height of the shell's page area, which the shell writes into the environment of
// the tab contents and page-filling views (the empty-state panel) read; 0 where no
// page height is known, outside the tab contents or before the first measurement.
//
//   page.environment<MacPageHeightKey>(measuredHeight);
//   const double pageHeight = macPageHeight(context.environment());

#include "platform/ui/view/environment.h"

namespace quorvel {

struct MacPageHeightKey {
  using Value = double;
  static Value defaultValue() { return 0; }
};

inline double macPageHeight(const Environment& environment) { return environment.value<MacPageHeightKey>(); }

}  // namespace quorvel
