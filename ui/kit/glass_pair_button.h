#pragma once
// Two icon buttons side by side in one capsule, split by a hairline of the border
// colour; each label text is its button's accessibility label and tooltip. The
// calendar header steps back and forth with it.
//
//   GlassPairButton("chevron.left", "chevron.right", "Previous month", "Next month", back, forward)

#include <functional>
#include <string>

#include "platform/ui/view/view.h"

namespace quorvel {

View GlassPairButton(std::string leftSymbol, std::string rightSymbol, std::string leftLabel, std::string rightLabel,
                     std::function<void()> left, std::function<void()> right);

}  // namespace quorvel
