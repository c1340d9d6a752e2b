#pragma once
// A selectable capsule chip with a short text, for filters and choices that sit in a
// row: glass on system version 26 or later (tinted with the accent when selected), a
// filled capsule before (the accent when selected, the regular material otherwise).
// `selected` belongs to the caller; the title is shown as given.
//
//   GlassChip("Exams", filter == Filter::exams, [&] { filter = Filter::exams; })

#include <functional>
#include <string>

#include "platform/ui/view/view.h"

namespace quorvel {

View GlassChip(std::string title, bool selected, std::function<void()> action);

}  // namespace quorvel
