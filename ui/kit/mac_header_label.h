#pragma once
// The face of a header button: a symbol in a square box whose title slides out beside
// it (width, opacity and blur in one spring) while the pointer rests on it, or while
// the owner's `hover` says so. Each revealed label adds the title's width plus 8 to the
// `HeaderExpansion` in its environment, and takes it back when it hides.
//
//   Button(MacHeaderLabel{.systemImage = "plus", .title = "Add exam", .side = 30, .tint =
//   Theme::foregroundColor()}.body(), add)

#include <optional>
#include <string>

#include "platform/ui/view/view.h"

namespace quorvel {

struct MacHeaderLabel {
  std::string systemImage;
  std::string title;
  // False: the symbol alone, which never reacts to hover.
  bool expands = true;
  // Width and height of the symbol's box, in points.
  double side = 30;
  DynamicColor tint = Color::black();
  // The owner's hover state; when present the label follows it and ignores the pointer.
  std::optional<bool> hover{};

  View body() const;
};

}  // namespace quorvel
