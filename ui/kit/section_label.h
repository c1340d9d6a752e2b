#pragma once
// The small upper-case heading above a grouped card, at the leading edge of the full
// width, marked as a heading.
//
//   SectionLabel("Notifications")

#include <string>

#include "platform/ui/view/view.h"

namespace quorvel {

View SectionLabel(std::string text);

}  // namespace quorvel
