/*
 * Supplies the friend sheets' close button and the routine that finishes and then dismisses the
 * sheet on screen.
 */
#include "screens/17-friend-sheets/friend_sheet_close.h"

#include "app/model/app_model.h"
#include "ui/kit/sheet_buttons.h"

namespace quorvel {

View closeToolbarItem(std::function<void()> action) { return QuorCloseButton(std::move(action)); }

void closeFriendSheet(AppModel& model) {
  // The id must be read before the next line empties model.sheet. With no sheet shown, finishSheet
  // is skipped.
  if (const std::optional<AppSheet>& shown = model.sheet.get()) model.finishSheet(shown->id());
  model.sheet.set(std::nullopt);
}

}  // namespace quorvel
