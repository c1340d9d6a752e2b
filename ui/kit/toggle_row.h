#pragma once
// A settings row with a title, an optional subtitle and a switch tinted with the
// theme's control tint, at least 56 pt tall. The switch writes the caller's Boolean;
// the row keeps no copy of it.
//
//   ToggleRow("Class reminders", "10 minutes before", Binding<bool>(...))

#include <optional>
#include <string>

#include "platform/ui/view/binding.h"
#include "platform/ui/view/view.h"

namespace quorvel {

View ToggleRow(std::string title, std::optional<std::string> subtitle, Binding<bool> isOn);

}  // namespace quorvel
