#pragma once
// What the three friend-code sheets share: the frame around a sheet's content (in the
// compact layout a navigation bar with the title and a close button, in the wide
// layout the content bare) and the card that states an outcome.
//
//   CodeSheetChrome{.title = "My QR code", .content = stack}.body()
//   CodeResult{.symbol = "checkmark.circle.fill", .title = "Request sent to Ana", .tint = accent}.body()

#include <optional>
#include <string>

#include "platform/ui/view/view.h"

namespace quorvel {

class AppModel;

struct CodeSheetChrome {
  std::string title;
  View content;

  View body() const;

  // Finishes the sheet on screen and dismisses it; never parks it.
  static void close(AppModel& model);
};

struct CodeResult {
  std::string symbol;
  std::string title;
  std::optional<std::string> detail{};
  DynamicColor tint = Color::black();

  View body() const;
};

}  // namespace quorvel
