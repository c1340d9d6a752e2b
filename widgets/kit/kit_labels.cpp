/*
 * Builds the small text pieces of the widgets as ordinary views, with fixed fonts or measures
 * derived from a size the caller passes. WLabel is the only one that reads the environment, for
 * the accent, and so the only one wrapped in a component. Most of the others end in oneLine, which
 * keeps them on one line and sets how far they may shrink before they are cut.
 */
#include "widgets/kit/kit_labels.h"

#include "platform/ui/view/view_context.h"
#include "ui/theme/theme.h"
#include "widgets/kit/widget_root.h"

namespace quorvel {

using namespace views;

namespace {

// One line that shrinks to `scale` of its size before it is cut at the end.
View& oneLine(View& text, double scale = 1) {
  text.lineLimit(1);
  // At a scale of 1 the factor is left unset, so such a text is cut at once instead of shrinking.
  if (scale < 1) text.minimumScaleFactor(scale);
  return text;
}

}  // namespace

View WLabel(std::string text, std::optional<DynamicColor> color, std::optional<std::string> trailing,
            std::int64_t badge) {
  // The accent is known only while the view is being built inside its root, so the work is put off
  // into a component. The closure owns its strings and copies them on each run, as it may run
  // again.
  return Component(
      [text = std::move(text), color = std::move(color), trailing = std::move(trailing), badge](ViewContext& context) {
        const DynamicColor& accent = wAccent(context.environment());
        View label = Text(text).font(Font::system(11, FontWeight::semibold)).uppercased().tracking(0.5);
        // The fixed size keeps the label whole when space is short, so the trailing text gives way
        // first.
        label.foregroundStyle(color.value_or(accent)).widgetAccentable().fixedSize();
        View end = EmptyView();
        // Zero and negative counts fall through to the trailing text. A badge of 1 with "3 left"
        // shows only "1".
        if (badge >= 1) {
          end = Text(std::to_string(badge)).font(Font::system(11, FontWeight::bold).monospacedDigit());
          end.foregroundStyle(Theme::accentForegroundColor())
              .frame({.minWidth = 18, .minHeight = 18})
              .padding(Edges::horizontal, 3)
              .background(Capsule().fill(accent).widgetAccentable(), Alignment::center());
        } else if (trailing) {
          end = Text(*trailing).font(Font::system(11, FontWeight::medium).monospacedDigit());
          end.foregroundStyle(Theme::mutedColor());
        }
        return HStack(4, VerticalAlignment::center, {std::move(label), Spacer(0), std::move(end)}).lineLimit(1);
      });
}

View WCaption(std::string text) {
  View caption = Text(std::move(text)).font(Font::system(10, FontWeight::semibold)).uppercased().tracking(0.4);
  caption.foregroundStyle(Theme::mutedColor());
  // oneLine returns a reference to the local view, and returning by value copies it out in time.
  return oneLine(caption);
}

View WMeta(std::string symbol, std::string text, double size) {
  View image = views::Image(std::move(symbol)).font(Font::system(size - 2, FontWeight::medium));
  // The symbol gets a column of fixed width, so texts of stacked lines start at the same place
  // whatever symbol precedes them. Size 11 gives a 9 point symbol in 12 points.
  image.frame({.width = size + 1});
  View line = Text(std::move(text)).monospacedDigit();
  View row = HStack(5, VerticalAlignment::center, {std::move(image), std::move(line)})
                 .font(Font::system(size, FontWeight::medium));
  row.foregroundStyle(Theme::mutedColor());
  return oneLine(row, 0.85);
}

View WSmallTitle(std::string text, int lines) {
  View title = Text(std::move(text)).font(Font::system(16, FontWeight::semibold)).tracking(-0.3);
  // Only the height is fixed: the title takes the height its lines need, but still wraps within
  // the offered width.
  return title.lineLimit(lines).minimumScaleFactor(0.75).fixedSize(Axis::vertical);
}

View WSmallDetail(std::string text) {
  View detail = Text(std::move(text)).font(Font::system(12, FontWeight::medium).monospacedDigit());
  detail.foregroundStyle(Theme::mutedColor());
  return oneLine(detail, 0.85).padding(Edges::top, 2);
}

View WHero(std::string text, std::optional<std::string> unit, double size) {
  Views parts;
  parts.push_back(
      Text(std::move(text)).font(Font::system(size, FontWeight::semibold).monospacedDigit()).tracking(-size / 30));
  if (unit) {
    View shownUnit = Text(std::move(*unit)).font(Font::system(size * 0.42, FontWeight::semibold));
    parts.push_back(shownUnit.foregroundStyle(Theme::mutedColor()));
  }
  View row = HStack(3, VerticalAlignment::firstTextBaseline, std::move(parts));
  // The factor is set on the row and so covers number and unit alike.
  return oneLine(row, 0.7);
}

View WSmallPanel(double height, double maxHeight, Views content) {
  View panel = HStack(8, VerticalAlignment::center, std::move(content));
  panel.padding(Edges::horizontal, 9)
      .frame({.maxWidth = infinity, .minHeight = height, .maxHeight = maxHeight, .alignment = Alignment::leading()});
  panelBackground(panel, Shape::roundedRectangle(10), Theme::elevatedColor());
  // The priority lets the panel be offered space before its siblings.
  return panel.layoutPriority(1);
}

View WPanelText(std::string title, std::string caption) {
  View shownTitle = Text(std::move(title)).font(Font::system(13, FontWeight::semibold));
  View shownCaption = Text(std::move(caption)).font(Font::system(10, FontWeight::medium));
  shownCaption.foregroundStyle(Theme::mutedColor());
  return VStack(0, HorizontalAlignment::leading, {oneLine(shownTitle, 0.8), oneLine(shownCaption)})
      .frame({.maxWidth = infinity, .alignment = Alignment::leading()});
}

}  // namespace quorvel
