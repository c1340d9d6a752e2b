#pragma once
// The capsule header button of the pages and panels: a `MacHeaderLabel` (symbol square
// `size` − 14 pt, the theme's foreground) in the adaptive non-prominent style, whose
// title slides out on hover when `expands`. `label` is also its accessibility label
// and its tooltip.
//
//   GlassIconButton("doc.viewfinder", "Scan exams", 44, true, [&] { model.presentSheet(AppSheet::scanExams); })

#include <functional>
#include <string>

#include "platform/ui/view/view.h"

namespace quorvel {

View GlassIconButton(std::string systemImage, std::string label, double size, bool expands, std::function<void()> action);

}  // namespace quorvel
