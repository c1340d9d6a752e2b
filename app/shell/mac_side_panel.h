#pragma once
// On wide layouts a sheet is a side panel instead of a bottom sheet: a 440 pt panel
// floating 8 pt from the trailing, top and bottom edges over a dimming scrim, with the
// sheet's title and its controls on top. A parked sheet keeps its panel (so its screen
// lives on) but the panel is invisible, takes no input and is hidden from accessibility.
// Collapse, the scrim and Escape dismiss through the model, which parks a sheet with
// panel work; Close and Cancel finish the sheet.
//
//   for (const AppSheet& sheet : panelSheets(model)) layer.push_back(MacSidePanel(sheet, PanelPresence::shown));

#include "app/model/app_sheet.h"
#include "platform/ui/view/view.h"
#include "screens/14-photo-input/panel_hidden.h"

namespace quorvel {

// How the panels come, go and fade: 0.35 s on the curve (0.32, 0.72), (0, 1).
Animation sidePanelAnimation();

enum class PanelPresence { shown, parked };

View MacSidePanel(AppSheet sheet, PanelPresence presence);

}  // namespace quorvel
