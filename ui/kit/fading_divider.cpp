#include "ui/kit/fading_divider.h"

#include "platform/ui/view/views.h"
#include "ui/theme/theme.h"

namespace quorvel {

View FadingDivider() {
  View line = views::Rectangle().fill(Theme::borderColor());
  line.frame({.width = 1})
      .padding(Edges::vertical, 16)
      .mask(LinearGradient{{{Color::clear(), 0}, {Color::black(), 0.14}, {Color::black(), 0.86}, {Color::clear(), 1}},
                           UnitPoint::top(),
                           UnitPoint::bottom()})
      .accessibilityHidden();
  return line;
}

}  // namespace quorvel
