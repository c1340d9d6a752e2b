#pragma once
// The chips of the parked scan sheets of the selected tab, stacked up from the
// bottom-trailing corner in the order they were parked; a chip shows whether its scan
// is still reading and brings the sheet back on screen. Shown on every layout, above
// the side panels; its empty area lets taps through.
//
//   ZStack({content, sidePanels, MacPanelDock()})

#include <vector>

#include "app/model/app_model.h"
#include "platform/ui/view/view.h"

namespace quorvel {

// The parked sheets that get a chip: not on screen, and of a scan whose tab is selected.
std::vector<AppSheet> dockSheets(const AppModel& model);

View MacPanelDock();

}  // namespace quorvel
