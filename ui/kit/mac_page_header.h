#pragma once
// The title bar at the top of a Mac page: the title on the leading side, the page's
// controls at the trailing end, never lower than 44 pt plus its padding.
//
//   MacPageHeader("Exams", HStack(8, VerticalAlignment::center, {GlassIconButton("plus", "Add exam", 44,
//   HoverTitle::slidesOut, add)}))

#include <string>

#include "platform/ui/view/view.h"

namespace quorvel {

View MacPageHeader(std::string title, View trailing);

}  // namespace quorvel
