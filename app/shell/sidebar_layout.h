#pragma once
// The shell's own two-column tab layout before system version 18: a 230 pt column of
// tab rows (with the unread count on the notifications row) beside the selected tab's
// screen, on every device. Selecting a row goes through `AppModel::selectTab`.
//
//   View tabs = sidebarLayout(model, pageHeight);

#include "app/model/app_model.h"
#include "platform/ui/view/view.h"

namespace quorvel {

View sidebarLayout(AppModel& model, double pageHeight);

}  // namespace quorvel
