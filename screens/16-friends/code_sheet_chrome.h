#pragma once
// What the three friend-code sheets share: the frame around a sheet's content (in the
// compact layout a navigation bar with the title and a close button, in the wide
// layout the content bare), the card that states an outcome, the spinner shown while
// the sheet waits, and how long an outcome stays before the sheet closes.
//
//   CodeSheetChrome{.title = "My QR code", .content = stack}.body()
//   CodeResult{.symbol = "checkmark.circle.fill", .title = "Request sent to Ana", .tint = accent}.body()

#include <optional>
#include <string>

#include "platform/ui/view/environment.h"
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

View codeSheetSpinner(double top, ControlSize size = ControlSize::regular);

// Seconds an outcome stays on screen before the sheet closes itself.
constexpr double codeSheetCloseDelay = 1.8;

}  // namespace quorvel
