/*
 * Composes small widget views out of shapes, texts and stacks. Views that depend on the accent,
 * the rendering mode or the scheme are wrapped in a Component, whose lambda reads the environment
 * when it is drawn; the others are put together at the call and take their colours from Theme.
 * Modifiers change the view they are called on, which is why many stand as statements with their
 * result unused. Within a ZStack the list order is the drawing order, back to front.
 */
#include "widgets/kit/kit_rings.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/view/view_context.h"
#include "platform/ui/view/widget_views.h"
#include "ui/theme/color_functions.h"
#include "ui/theme/theme.h"
#include "widgets/kit/widget_root.h"

namespace quorvel {

using namespace views;

namespace {

// Holds the sums made in WClassGlass within the range of a saturation or brightness.
double unitClamped(double value) { return std::clamp(value, 0.0, 1.0); }

}  // namespace

const DynamicColor& wPrimaryColor() {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid.
  static const DynamicColor primary{Color::black(), Color::white()};
  return primary;
}

Color tintedClassColor(const Color& color, ColorScheme scheme) {
  const HueSaturationBrightness hsb = hueSaturationBrightness(color);
  // Any scheme other than light darkens. A brightness of 0.5 becomes 0.6 in light and 0.45
  // otherwise, while 0.9 in light would be 1.08 and is cut to 1. The hue is kept.
  const double brightnessFactor = scheme == ColorScheme::light ? 1.2 : 0.9;
  return Color::hsb(hsb.hue, std::min(hsb.saturation * 1.2, 1.0), std::min(hsb.brightness * brightnessFactor, 1.0));
}

View WRing(double progress, double size, double lineWidth, View center) {
  // Not-a-number needs its own case because std::clamp compares with it, finds both comparisons
  // false and would hand it on to the trim.
  const double fraction = std::isnan(progress) ? 0.001 : std::clamp(progress, 0.001, 1.0);
  return Component([fraction, size, lineWidth, center = std::move(center)](ViewContext& context) {
    const DynamicColor& accent = wAccent(context.environment());
    View track = Circle().stroke(accent.opacity(0.14), StrokeStyle{.width = lineWidth});
    View arc = Circle().trim(0, fraction).stroke(accent, StrokeStyle{.width = lineWidth, .cap = LineCap::round});
    // A circle's trim starts at the trailing side, so a quarter turn back moves the start to the
    // top. Only the arc is accentable, which keeps it distinct from the track in the accented
    // mode.
    arc.rotationEffect(-90).widgetAccentable();
    return ZStack({std::move(track), std::move(arc), center}).frame({.width = size, .height = size});
  });
}

View WRingTimer(Date target, std::string caption, double size) {
  View time = LiveDateText(target, LiveDateStyle::timer)
                  .font(Font::system(size * 0.22, FontWeight::semibold).monospacedDigit());
  time.multilineTextAlignment(HorizontalAlignment::center).lineLimit(1).minimumScaleFactor(0.5);
  // At size 64 the caption has 9.6 points; at 40 the share would be 6, so the floor of 8 applies.
  View shownCaption = Text(std::move(caption)).font(Font::system(std::max(size * 0.15, 8.0), FontWeight::medium));
  shownCaption.foregroundStyle(Theme::mutedColor()).lineLimit(1);
  return VStack(-1, HorizontalAlignment::center, {std::move(time), std::move(shownCaption)})
      .padding(Edges::horizontal, size * 0.16);
}

View WFreeBlock(double radius) {
  return Component([radius](ViewContext& context) {
    const DynamicColor& accent = wAccent(context.environment());
    // strokeBorder draws inside the edge, so the dashes are not cut off where the block fills its
    // space.
    View border = RoundedRectangle(radius).strokeBorder(accent, StrokeStyle{.width = 1, .dash = {4, 3}});
    return ZStack({RoundedRectangle(radius).fill(accent.opacity(0.12)), border.widgetAccentable()});
  });
}

View WDivider(double inset) {
  // The inset is padding around the framed line, so it shortens the line from its leading end.
  return Rectangle()
      .fill(Theme::borderColor())
      .frame({.height = 1, .maxWidth = infinity})
      .padding(Edges::leading, inset);
}

View WClassGlass(DynamicColor color, double radius) {
  return Component([color = std::move(color), radius](ViewContext& context) {
    const Environment& environment = context.environment();
    // Outside full colour the class colour is not used at all, so tiles of different classes look
    // the same here.
    if (environment.widgetRenderingMode != WidgetRenderingMode::fullColor)
      return RoundedRectangle(radius).fill(wPrimaryColor().opacity(0.35)).widgetAccentable();
    const HueSaturationBrightness tint =
        hueSaturationBrightness(tintedClassColor(color.resolved(environment.colorTraits()), environment.colorScheme));
    // Offsets are added to the tinted colour and then clamped: a light tint of brightness 1 has a
    // top of 1.05, held at 1, and a bottom of 0.95.
    const auto shade = [&tint](double saturation, double brightness) {
      return Color::hsb(tint.hue, unitClamped(tint.saturation + saturation), unitClamped(tint.brightness + brightness));
    };
    const LinearGradient body{
        {{shade(-0.025, 0.05), 0}, {shade(0.025, -0.05), 1}}, UnitPoint::top(), UnitPoint::bottom()};
    const LinearGradient sheen{{{Color::white().opacity(0.16), 0}, {Color::white().opacity(0), 1}},
                               UnitPoint::topLeading(),
                               UnitPoint{0.7, 0.55}};
    const LinearGradient rim{
        {{Color::white().opacity(0.32), 0}, {Color::white().opacity(0.04), 0.5}, {Color::white().opacity(0.12), 1}},
        UnitPoint::topLeading(),
        UnitPoint::bottomTrailing()};
    return ZStack({RoundedRectangle(radius).fill(body), RoundedRectangle(radius).fill(sheen),
                   RoundedRectangle(radius).strokeBorder(rim, StrokeStyle{.width = 0.75})});
  });
}

View WStatus(WStatusLine line) {
  Views parts;
  // The dot goes in first to lead the row; a busy line has the text as its sole child, so no gap
  // is left.
  if (line.free)
    parts.push_back(Circle().fill(Theme::onlineColor()).frame({.width = 6, .height = 6}).widgetAccentable());
  parts.push_back(Text(std::move(line.text)).monospacedDigit());
  View row = HStack(5, VerticalAlignment::center, std::move(parts)).font(Font::system(11, FontWeight::medium));
  return row.foregroundStyle(Theme::mutedColor()).lineLimit(1);
}

View WEmpty(std::string symbol, std::string title, std::string subtitle, EmptySize size) {
  const bool compact = size == EmptySize::compact;
  const double disc = compact ? 42 : 48;
  // Frame before background: the circle takes the size of the framed symbol, 42 or 48 points, and
  // not that of the bare glyph.
  View shownSymbol = views::Image(std::move(symbol)).font(Font::system(compact ? 18 : 21));
  shownSymbol.foregroundStyle(Theme::foregroundColor())
      .frame({.width = disc, .height = disc})
      .background(Circle().fill(Theme::elevatedColor()), Alignment::center());
  View shownTitle = Text(std::move(title)).font(Font::system(compact ? 14 : 16, FontWeight::semibold)).tracking(-0.2);
  shownTitle.multilineTextAlignment(HorizontalAlignment::center).padding(Edges::top, compact ? 8 : 10);
  View shownSubtitle = Text(std::move(subtitle)).font(Font::system(compact ? 11 : 12, FontWeight::medium));
  shownSubtitle.foregroundStyle(Theme::mutedColor())
      .multilineTextAlignment(HorizontalAlignment::center)
      .lineLimit(2)
      .minimumScaleFactor(0.85)
      .padding(Edges::top, 2);
  return VStack(0, HorizontalAlignment::center,
                {std::move(shownSymbol), std::move(shownTitle), std::move(shownSubtitle)})
      .frame({.maxWidth = infinity, .maxHeight = infinity});
}

}  // namespace quorvel
