#pragma once
// The standard close and confirm buttons of the sheets. From system version 26 they
// are the platform's own close and confirm buttons, which the layer draws as glass
// buttons with the symbol (the confirm one prominent); before, a plain button with
// the symbol. Either way the button is named "Close" or "Done". The sheet decides
// tint and size.
//
//   .toolbarItem(View::ToolbarPlacement::cancellation, QuorCloseButton([&] { dismiss(); }))

#include <functional>

#include "platform/ui/view/view.h"

namespace quorvel {

View QuorCloseButton(std::function<void()> action);
View QuorConfirmButton(std::function<void()> action);

}  // namespace quorvel
