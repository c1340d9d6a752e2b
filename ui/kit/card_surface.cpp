#include "ui/kit/card_surface.h"

#include "platform/ui/view/views.h"
#include "ui/theme/theme.h"

namespace quorvel {

View cardSurface(View content, DynamicColor fill, double radius) {
  const Shape outline = Shape::roundedRectangle(radius);
  // The outline is a layer in front of the content, so a full-bleed row cannot paint over it;
  // it takes no touches, so the rows under it keep theirs.
  content.background(std::move(fill), outline)
      .overlay(views::RoundedRectangle(radius)
                   .strokeBorder(Theme::borderColor(), StrokeStyle{.width = 1})
                   .allowsHitTesting(false))
      .clipShape(outline);
  return content;
}

}  // namespace quorvel
