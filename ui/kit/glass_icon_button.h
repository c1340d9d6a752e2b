#pragma once
// The capsule header button of the pages and panels: a `MacHeaderLabel` (symbol square
// `size` − 14 pt, the theme's foreground) in the adaptive non-prominent style, whose
// title slides out on hover with `HoverTitle::slidesOut`. `label` is also its
// accessibility label and its tooltip.
//
//   GlassIconButton("doc.viewfinder", "Scan exams", 44, HoverTitle::slidesOut, [&] {
//   model.presentSheet(AppSheet::scanExams); })

#include <functional>
#include <string>

#include "platform/ui/view/view.h"

namespace quorvel {

// Whether the button's title slides out beside its symbol while the pointer is over it.
enum class HoverTitle { slidesOut, hidden };

View GlassIconButton(std::string systemImage, std::string label, double size, HoverTitle title,
                     std::function<void()> action);

}  // namespace quorvel
