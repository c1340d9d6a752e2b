#pragma once
// The chips of the parked scan sheets of the selected tab, stacked up from the
// bottom-trailing corner in the order they were parked; a chip shows whether its scan
// is still reading and brings the sheet back on screen. Shown on every layout, above
// the side panels, as an overlay in the bottom-trailing corner: it is only as large as
// its chips, so the area around them takes taps as if it were not there.
//
//   content.overlay(MacPanelDock(), Alignment::bottomTrailing())

#include <vector>

#include "app/model/app_model.h"
#include "platform/ui/view/view.h"

namespace quorvel {

// The parked sheets that get a chip: not on screen, and of a scan whose tab is selected.
std::vector<AppSheet> dockSheets(const AppModel& model);

View MacPanelDock();

}  // namespace quorvel
