/*
 * Draws the arc from the state `shown`, not from `progress` directly, so that the arc can lag
 * behind and animate. The state starts at 0, the appearance handler sends it to the first value,
 * and the change handler sends it on to later ones.
 */
#include "ui/kit/progress_ring.h"

#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

// `progress` is a fraction: 0 draws no length of arc and 1 the full circle.
View ProgressRing(double progress, double size, std::string label, std::optional<std::string> sublabel) {
  return Component([=](ViewContext& context) {
    // The fraction the arc draws now; it follows `progress` through the animations.
    State<double> shown = context.state("shown", 0.0);
    const DynamicColor accent = Theme::shared().accentColor();
    Views lines{Text(label)
                    .font(Font::system(TextStyle::footnote).weight(FontWeight::semibold).monospacedDigit())
                    .contentTransition(ContentTransition::numericText)};
    if (sublabel)
      lines.push_back(Text(*sublabel)
                          .font(Font::system(TextStyle::caption2).weight(FontWeight::medium))
                          .foregroundStyle(Theme::mutedColor()));
    // A circle's outline begins at its right-hand side, so the turn by -90 degrees moves the start
    // to the top; 0.25 then ends at the right.
    return ZStack(
               {
                   Circle().stroke(accent.opacity(0.12), StrokeStyle{.width = 6}),
                   Circle()
                       .trim(0, shown.get())
                       .stroke(accent, StrokeStyle{.width = 6, .cap = LineCap::round})
                       .rotationEffect(-90),
                   VStack(0, HorizontalAlignment::center, std::move(lines)).foregroundStyle(Theme::foregroundColor()),
               })
        .frame({.width = size, .height = size})
        .accessibilityCombine()
        .accessibilityLabel(label + " " + sublabel.value_or(""))
        .onAppear(
            [shown, progress] { withAnimation(Animation::easeOut(0.9).delayed(0.12), [&] { shown.set(progress); }); })
        .onChange(progress, [shown](const double&, const double& now) {
          // The target is the value handed to the callback, and the animation starts from wherever
          // `shown` stands.
          withAnimation(Animation::easeOut(0.6), [&] { shown.set(now); });
        });
  });
}

}  // namespace quorvel
