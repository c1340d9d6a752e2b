#pragma once
// The close control of the friend sheets: the kit's close button at the toolbar's
// cancellation place, and the routine that finishes the sheet on screen in the app
// model and dismisses it (never parking it).
//
//   content.toolbarItem(View::ToolbarPlacement::cancellation, closeToolbarItem([=] { closeFriendSheet(*model); }))

#include <functional>

#include "platform/ui/view/view.h"

namespace quorvel {

class AppModel;

View closeToolbarItem(std::function<void()> action);
void closeFriendSheet(AppModel& model);

}  // namespace quorvel
