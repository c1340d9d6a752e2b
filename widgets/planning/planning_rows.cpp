/*
 * Builds the list rows, stripes, glyphs, action capsules and invitation cards of the planning
 * widgets. WItemRow draws an item with WItemStripe, and WInvite stacks a QuorGlyph, two texts and,
 * given an action, a WActionCapsule. Sizes are derived from one size or height passed in, or from
 * the compact flag. Parts that need the accent are wrapped in a Component, because it is read from
 * the environment when drawing.
 */
#include "widgets/planning/planning_rows.h"

#include "platform/ui/view/view_context.h"
#include "ui/theme/theme.h"
#include "widgets/kit/widget_root.h"
#include "widgets/planning/planning_days.h"

namespace quorvel::planning {

using namespace views;

namespace {

std::string glyphSymbol(Glyph kind) {
  switch (kind) {
    case Glyph::snapTimetable: return "camera.viewfinder";
    case Glyph::calendar: return "calendar";
    case Glyph::exam: return "graduationcap";
    case Glyph::meet: return "person.2";
    case Glyph::moon: return "moon.stars";
  }
  // Reached just for a value outside the enum. The switch has no default, so a compiler can still
  // warn when a new glyph lacks a case.
  return "calendar";
}

bool isCrossedOut(const WItem& item) { return !isLive(item); }

}  // namespace

// The weight merely picks between two font weights: 2 or more is bold, so the 1.9 that WInvite
// passes is semibold.
View QuorGlyph(Glyph kind, double weight) {
  View glyph = views::Image(glyphSymbol(kind)).font(Font::system(14, weight >= 2 ? FontWeight::bold : FontWeight::semibold));
  return glyph.frame({.maxWidth = infinity, .maxHeight = infinity}).accessibilityHidden();
}

View WItemStripe(const WItem& item, double height, bool faded) {
  return Capsule().fill(item.color.opacity(faded ? 0.4 : 1)).frame({.width = 3.5, .height = height});
}

View WItemRow(const WItem& item, std::optional<int> now, double size, bool timeColumn, bool showPlace, bool accessory) {
  // Without an end, an item is over from its start minute; one ending at 600 is over when `now` is
  // 600. An all-day item, or a row drawn without `now`, is never over.
  const bool over = now && item.start && item.end.value_or(*item.start) <= *now;
  Views row;
  if (timeColumn) {
    View start = Text(item.start ? clockOf(*item.start) : "All day").font(Font::system(size - 1, FontWeight::semibold).monospacedDigit());
    Views times{std::move(start)};
    // An end equal to or before the start is left out, so an item without length shows one time.
    if (item.start && item.end && *item.end > *item.start) {
      View end = Text(clockOf(*item.end)).font(Font::system(size - 3, FontWeight::medium).monospacedDigit());
      times.push_back(end.foregroundStyle(Theme::mutedColor()));
    }
    View column = VStack(0, HorizontalAlignment::leading, std::move(times)).lineLimit(1);
    // The width depends on the font size alone, 42.9 at size 13, which keeps the stripes of
    // successive rows in line whatever the times say.
    row.push_back(column.frame({.width = size * 3.3, .alignment = Alignment::leading()}));
  }
  row.push_back(WItemStripe(item, size * 2.1, over));
  View title = Text(item.title).font(Font::system(size, FontWeight::semibold)).lineLimit(1);
  // The result is not assigned, since the modifier changes `title` itself. It must run before the
  // title is moved into `texts`.
  if (isCrossedOut(item)) title.strikethrough();
  Views texts{std::move(title)};
  // With a time column the times are already written, so the detail line starts empty and may hold
  // the place alone.
  std::string detail = timeColumn ? std::string() : item.timeText();
  if (showPlace && !item.place.empty()) detail = detail.empty() ? item.place : detail + " \u00b7 " + item.place;
  if (!detail.empty()) {
    View line = Text(detail).font(Font::system(size - 2, FontWeight::medium).monospacedDigit()).lineLimit(1);
    texts.push_back(line.foregroundStyle(Theme::mutedColor()));
  }
  row.push_back(VStack(1, HorizontalAlignment::leading, std::move(texts)));
  // Takes up the free width and so pushes the badge to the trailing edge.
  row.push_back(Spacer(0));
  if (accessory)
    if (const std::optional<std::string> badge = item.badgeText()) {
      View tag = Text(*badge).font(Font::system(size - 3.5, FontWeight::semibold)).lineLimit(1).fixedSize();
      tag.foregroundStyle(Theme::mutedColor()).padding(Edges::horizontal, 6).padding(Edges::vertical, 2);
      row.push_back(tag.background(Capsule().fill(Theme::mutedColor().opacity(0.14)), Alignment::center()));
    }
  View drawn = HStack(size * 0.7, VerticalAlignment::center, std::move(row));
  // The row's opacity multiplies with the stripe's own 0.4, so the stripe of a past item ends up
  // at 0.2.
  return drawn.opacity(over ? 0.5 : 1).id(item.id);
}

View WActionCapsule(WAction action, std::optional<std::string> text, double height) {
  return Component([action, text = std::move(text), height](ViewContext& context) {
    const DynamicColor& accent = wAccent(context.environment());
    // The text scales with the capsule: a height of 28 gives a font of about 12.
    View label = Text(text.value_or(std::string(shortTitle(action)))).font(Font::system(height * 0.43, FontWeight::semibold)).lineLimit(1);
    label.foregroundStyle(Theme::accentForegroundColor())
        .padding(Edges::horizontal, height * 0.5)
        .frame({.height = height})
        .background(Capsule().fill(accent).widgetAccentable(), Alignment::center());
    return Link(std::move(label), "quorvel://" + std::string(route(action)));
  });
}

View WInvite(Glyph glyph, std::string title, std::string subtitle, std::optional<WAction> action, std::optional<std::string> actionText,
             bool compact) {
  // Captures by copy, because the component may be drawn after the arguments are gone.
  return Component([=](ViewContext& context) {
    const DynamicColor& accent = wAccent(context.environment());
    const double circle = compact ? 30 : 38;
    View mark = QuorGlyph(glyph, 1.9).foregroundStyle(accent).widgetAccentable();
    // The inner frame bounds the glyph and the outer one the circle, so their order matters: 15
    // within 30 when compact, 19 within 38 otherwise.
    mark.frame({.width = circle * 0.5, .height = circle * 0.5})
        .frame({.width = circle, .height = circle})
        .background(Circle().fill(accent.opacity(0.14)), Alignment::center());
    View heading = Text(title).font(Font::system(compact ? 14 : 16, FontWeight::semibold)).lineLimit(2).minimumScaleFactor(0.85);
    View body = Text(subtitle).font(Font::system(compact ? 11 : 12, FontWeight::medium)).lineLimit(compact ? 3 : 2);
    body.foregroundStyle(Theme::mutedColor());
    Views parts{std::move(mark), Spacer(compact ? 6 : 8), std::move(heading), std::move(body)};
    // The full card sets its capsule 8 below the text by padding; the compact one uses a spacer
    // and a lower capsule. Without an action the card ends with the subtitle.
    if (action && !compact) parts.push_back(WActionCapsule(*action, actionText, 28).padding(Edges::top, 8));
    if (action && compact) parts.push_back(Spacer(4));
    if (action && compact) parts.push_back(WActionCapsule(*action, actionText, 24));
    return VStack(2, HorizontalAlignment::leading, std::move(parts)).frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()});
  });
}

}  // namespace quorvel::planning
