#pragma once
// The panel a screen shows in place of content it does not have yet: an icon badge, a
// bold title, a muted message, an optional row of buttons and an optional hint, centred
// in the width offered. Where the page publishes its height (`MacPageHeightKey`), the
// panel is at least that height less 200, with its content centred in it. The texts are
// shown as given.
//
//   EmptyStateView{.symbol = "calendar", .title = "No events", .message = "Events you add show here.",
//                  .actionTitle = "Add event", .actionSymbol = "plus", .action = [&] { model.addEvent(); }}.body()

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/view/views.h"

namespace quorvel {

struct EmptyStateView {
  // One of the further buttons after the secondary one.
  struct MoreButton {
    std::string title;
    std::string symbol;
    std::function<void()> action;
  };

  std::string symbol;
  std::string title;
  std::string message;
  std::optional<std::string> actionTitle{};
  std::optional<std::string> actionSymbol{};
  std::optional<std::string> secondaryTitle{};
  std::function<void()> secondaryAction{};
  std::vector<MoreButton> more{};
  std::optional<std::string> hint{};
  std::function<void()> action{};

  // The row of buttons shows when there is an action title or a secondary title; each
  // button needs its title and its action, and `more` follows them only inside that row.
  View body() const;
};

}  // namespace quorvel
