#pragma once
// The six-box entry of a one-time code: one hidden field takes typing, pasting and the
// system's code autofill, and the boxes show its digits. Whatever is entered is reduced
// to at most six numeric characters; 0.25 s after a change that leaves six, the owner's
// `onComplete` runs (each such change schedules one call, and nothing cancels it). A
// rejected code turns every border to the destructive colour. The field takes focus
// when the boxes come on screen and on a tap anywhere on the row.
//
//   CodeBoxes{.code = flow.code.binding(), .invalid = flow.codeError.get().has_value(),
//             .onComplete = [flow] { flow.verifyCode(); }}.body()

#include <functional>
#include <string>

#include "platform/ui/view/views.h"

namespace quorvel {

struct CodeBoxes {
  static constexpr int boxCount = 6;

  Binding<std::string> code;
  bool invalid = false;
  std::function<void()> onComplete;

  View body() const;
};

// The numeric characters of `text` (Unicode's numeric property, any script), the first
// `limit` of them, in order.
std::string numericPrefix(std::string_view text, std::size_t limit);

}  // namespace quorvel
