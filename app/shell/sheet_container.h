#pragma once
// The bottom sheet of compact layouts: per sheet, whether the router's screen is shown
// as it is or in the titled layout (a title line over a scroll view whose content height
// is measured), its background, drag indicator, swipe-down dismissal and the heights it
// may rest at. It holds no close action: a sheet closes through its own controls or the
// system's swipe, which the shell writes back into the model.
//
//   State<double> height = context.state("sheetContentHeight", initialSheetContentHeight);
//   view.sheet(shown, [=] { return SheetContainer(sheet, height); },
//              sheetContainerOptions(sheet, model, height.get()));

#include <string>
#include <vector>

#include "app/model/app_model.h"
#include "platform/ui/view/view.h"
#include "platform/ui/view/view_state.h"

namespace quorvel {

// Every new presentation starts from this content height.
inline constexpr double initialSheetContentHeight = 300;

// `occurrence`, `aboutYou`, `editProfile` and `deleteAccount`.
bool isTitledSheet(const AppSheet& sheet);
// "large", "medium" or a height in points, by case.
std::vector<std::string> sheetDetents(const AppSheet& sheet, const AppModel& model, double contentHeight);
SheetOptions sheetContainerOptions(const AppSheet& sheet, const AppModel& model, double contentHeight);

// The sheet's content; a titled sheet stores its measured content height in `contentHeight`.
View SheetContainer(const AppSheet& sheet, State<double> contentHeight);

}  // namespace quorvel
