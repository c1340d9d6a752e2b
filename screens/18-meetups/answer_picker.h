#pragma once
// The two-segment control that answers a meetup invitation: "Accept" on the left,
// "Decline" on the right. The given answer selects and tints its segment (green,
// red), colours that segment's title to stand on the tint, and turns its title into
// "Accepted" or "Declined"; none and pending select
// nothing. A tap on the other segment reports its answer once through `onPick`; the
// control never changes the answer by itself.
//
//   AnswerPicker(meetup.myStatus, [=](Answer answer) { send(answer); })

#include <functional>
#include <optional>
#include <string>

#include "backend/answer.h"
#include "platform/graphics/color.h"
#include "platform/ui/view/view.h"
#include "stores/meetup.h"

namespace quorvel {

struct AnswerLook {
  std::string leftTitle;
  std::string rightTitle;
  int selected;  // -1 (none), 0 or 1
  DynamicColor tint;
  DynamicColor selectedTitle;
};

AnswerLook answerLook(std::optional<MeetStatus> current);

View AnswerPicker(std::optional<MeetStatus> current, std::function<void(Answer)> onPick);

}  // namespace quorvel
