/*
 * Builds the views that widgets draw with out of the common ones. The backdrop and the container
 * background are ordinary shapes and stacks, the latter inside a component because its margin
 * depends on the environment of the place where it is rendered. The live text and the ring are
 * effects: their dates go to the page as a small JSON object together with the host's clock
 * reading, and the page draws them from that between renders.
 */
#include "platform/ui/view/widget_views.h"

#include <cstdio>
#include <string>

#include "platform/runtime/clock.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"

namespace quorvel::views {

namespace {

// Fixed notation with three decimals keeps milliseconds and avoids an exponent: 1741600600 becomes
// 1741600600.000.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

// The clock the widgets are drawn at, which the page's ticks follow rather than its own.
std::string hostNow() { return number(Clock::shared().now().unixSeconds()); }

}  // namespace

View AccessoryWidgetBackground() {
  return Rectangle()
      .fill(Color::white().opacity(0.18))
      .frame({.maxWidth = infinity, .maxHeight = infinity})
      .accessibilityHidden();
}

double widgetContentMargin(WidgetFamily family) {
  switch (family) {
    case WidgetFamily::systemSmall:
    case WidgetFamily::systemMedium:
    case WidgetFamily::systemLarge: return 16;
    case WidgetFamily::accessoryCircular:
    case WidgetFamily::accessoryRectangular:
    case WidgetFamily::accessoryInline: return 0;
  }
  // Reached only by a value outside the enumerators; without a default case, compilers can warn
  // about a family the switch leaves out.
  return 0;
}

View containerBackground(View content, View background) {
  return Component([content = std::move(content), background = std::move(background)](ViewContext& context) {
    // The body runs again at each render and modifiers change a view in place, so it works on
    // copies and leaves the captured views as they were.
    View filled = background;
    View inside = content;
    // Padding goes on before the frame, so the margin lies inside the filled area.
    inside.padding(widgetContentMargin(context.environment().widgetFamily))
        .frame({.maxWidth = infinity, .maxHeight = infinity});
    return ZStack({filled.frame({.maxWidth = infinity, .maxHeight = infinity}), std::move(inside)});
  });
}

View LiveDateText(Date date, LiveDateStyle style) {
  return Effect("liveDate", std::string("{\"date\":") + number(date.unixSeconds()) + ",\"now\":" + hostNow() +
                                ",\"style\":\"" + (style == LiveDateStyle::timer ? "timer" : "relative") + "\"}");
}

View TimerProgressRing(Date start, Date end, TimerDirection direction, double lineWidth) {
  return Effect("timerRing", std::string("{\"start\":") + number(start.unixSeconds()) +
                                 ",\"end\":" + number(end.unixSeconds()) +
                                 ",\"countsDown\":" + (direction == TimerDirection::countsDown ? "true" : "false") +
                                 ",\"lineWidth\":" + number(lineWidth) + ",\"now\":" + hostNow() + "}")
      .frame({.maxWidth = infinity, .maxHeight = infinity});
}

}  // namespace quorvel::views
