/*
 * Builds the caption and the standard row that the dashboard cards share, and sorts classes and
 * meetups in place by start. The row is only a label with a fixed height; it has no action, so the
 * caller wraps it in a button.
 */
#include "screens/10-today/mac_home.h"

#include <algorithm>

#include "model/clock_time.h"
#include "platform/ui/view/views.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

}  // namespace

View MacSectionTitle::body() const {
  Views parts{Text(text).uppercased().tracking(1)};
  // The dot belongs to the detail, so a caption without one ends after its text.
  if (detail) {
    parts.push_back(Text("\u00B7"));
    parts.push_back(Text(*detail).uppercased().tracking(1).foregroundStyle(Theme::foregroundColor().opacity(0.7)));
  }
  View line = HStack(6, VerticalAlignment::center, std::move(parts));
  // The muted colour set on the whole line applies to the caption and the dot, while the detail
  // keeps the colour set on it above.
  line.font(Font::system(13, FontWeight::medium))
      .foregroundStyle(Theme::mutedColor())
      .frame({.maxWidth = infinity, .alignment = Alignment::leading()})
      .padding(Edges::horizontal, 4);
  return line;
}

View MacRow::body() const {
  // Any value above 1 picks the tall layout, with a height of 84 instead of 56 and a wider gap
  // under the title. The height doesn't grow further with more lines.
  const bool tall = titleLines > 1;
  View symbol = views::Image(icon).font(Font::system(14, FontWeight::medium)).foregroundStyle(accent);
  symbol.frame({.width = 32, .height = 32}).background(Circle().fill(accent.opacity(0.14)));
  View titleText = Text(title).font(Font::system(TextStyle::subheadline).weight(FontWeight::semibold));
  titleText.lineLimit(titleLines).multilineTextAlignment(HorizontalAlignment::leading);
  Views row{
      std::move(symbol),
      VStack(tall ? 5 : 2, HorizontalAlignment::leading, {
          std::move(titleText),
          Text(subtitle).font(Font::system(TextStyle::footnote)).foregroundStyle(Theme::mutedColor()).lineLimit(1),
      }),
      Spacer(0),
  };
  // The badge is added after the spacer and before the chevron, so it sits at the trailing edge;
  // that order is why the row is put together in steps.
  if (badge) {
    View capsule = Text(*badge).font(Font::system(TextStyle::footnote).weight(FontWeight::semibold));
    capsule.foregroundStyle(Theme::accentForegroundColor())
        .padding(EdgeInsets{2, 8, 2, 8})
        .background(Theme::shared().accentColor(), Shape::capsule());
    row.push_back(std::move(capsule));
  }
  row.push_back(views::Image("chevron.right")
                    .font(Font::system(TextStyle::caption).weight(FontWeight::semibold))
                    .foregroundStyle(Theme::mutedColor()));
  View label = HStack(12, VerticalAlignment::center, std::move(row));
  label.foregroundStyle(Theme::foregroundColor())
      .frame({.maxWidth = infinity})
      .padding(Edges::horizontal, 14)
      .frame({.height = tall ? 84.0 : 56.0});
  return label;
}

void sortClassItems(std::vector<ClassItem>& list) {
  std::stable_sort(list.begin(), list.end(), [](const ClassItem& first, const ClassItem& second) {
    // Minutes are compared, not text: as text "8:30" would come after "09:00", while as minutes
    // 510 comes before 540.
    return minutesSinceMidnight(first.start) < minutesSinceMidnight(second.start);
  });
}

void sortMeetupsByStart(std::vector<Meetup>& list) {
  // The strict `<` makes equal starts compare as equivalent, so they keep their incoming order.
  std::stable_sort(list.begin(), list.end(),
                   [](const Meetup& first, const Meetup& second) { return first.startsAt < second.startsAt; });
}

}  // namespace quorvel
