#pragma once
// The fields of a placed widget's settings form: a switch for a Bool, a picker of the
// cases of an enumeration, a text field, and a list of switches for a choice of
// entities (none chosen means all). Each reads the placement's value as it is now and
// keeps a change at once.
//
//   Panel("Settings", {SettingsFields(board, *board.settings())})

#include "platform/ui/view/view.h"
#include "widgets/board/widget_board.h"

namespace quorvel {

View SettingsFields(WidgetBoard& board, const SettingsForm& form);

}  // namespace quorvel
