#pragma once
// The two capsule header buttons beside `GlassIconButton`: one opens its content in a
// popover under it, the other opens a menu of items. Both wear a `MacHeaderLabel`
// (30 pt symbol square) whose title slides out on hover and is also the tooltip.
//
//   MacHeaderPopover("line.3.horizontal.decrease", "Filter", Theme::foregroundColor(), [] { return panel(); })
//   MacHeaderMenu("calendar", "View · Month", Theme::foregroundColor(), views::MenuOnChoice::closes, items)

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/view/views.h"

namespace quorvel {

// What assistive technology reads for a control: its label (the title when none) and its value.
struct HeaderControlSpeech {
  std::optional<std::string> label{};
  std::string value{};
};

View MacHeaderPopover(std::string symbol, std::string title, DynamicColor tint, std::function<View()> content,
                      HeaderControlSpeech speech = {});

View MacHeaderMenu(std::string symbol, std::string title, DynamicColor tint, views::MenuOnChoice onChoice, Views items,
                   HeaderControlSpeech speech = {});

}  // namespace quorvel
