/*
 * Lays out an hour ruler as stacked views: hour labels in one function, hairlines in the other.
 * Both place hour h at (h − start) × hourPx and take their last hour from the same helper, so
 * labels and lines stay in step as long as the caller passes the same hour height, range and end
 * setting to each. Both are hidden from accessibility.
 */
#include "screens/11-week/hour_scale.h"

#include <cstdio>
#include <string>

#include "platform/ui/view/views.h"
#include "ui/theme/theme.h"

namespace quorvel {
namespace {

// For 8 to 11 this gives 10 when the end is unmarked and 11 when it is marked. For 9 to 9 unmarked
// it gives 8, one below the start, so the loops below run zero times.
int lastMarkedHour(int start, int end, HourScaleEnd last) {
  const int lastHour = last == HourScaleEnd::marked ? end : end - 1;
  return lastHour < start ? start - 1 : lastHour;
}

std::string twoDigitHour(int hour) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", hour);
  return text;
}

}  // namespace

View TimeAxis(double hourPx, int start, int end, double width, HourLabelSide side, HourScaleEnd last) {
  const bool leading = side == HourLabelSide::leading;
  const double height = hourPx * (end - start);
  Views labels;
  for (int hour = start; hour <= lastMarkedHour(start, end, last); ++hour) {
    View label = views::Text(twoDigitHour(hour));
    // The frame spans the full axis width so the alignment can push the text to its side. With 60
    // px hours from 8, the label "10" is offset by 2 × 60 − 7 = 113.
    label.font(Font::system(TextStyle::caption2).weight(FontWeight::medium).monospacedDigit())
        .foregroundStyle(Theme::mutedColor())
        .padding(leading ? Edges::leading : Edges::trailing, leading ? 14 : 6)
        .frame({.width = width, .alignment = leading ? Alignment::leading() : Alignment::trailing()})
        .offset(0, (hour - start) * hourPx - 7);
    labels.push_back(std::move(label));
  }
  View axis = views::ZStack(leading ? Alignment::topLeading() : Alignment::topTrailing(), std::move(labels));
  axis.frame(
          {.width = width, .height = height, .alignment = leading ? Alignment::topLeading() : Alignment::topTrailing()})
      .accessibilityHidden();
  return axis;
}

View HourLines(double hourPx, int start, int end, HourScaleEnd last) {
  const double height = hourPx * (end - start);
  Views lines;
  for (int hour = start; hour <= lastMarkedHour(start, end, last); ++hour) {
    // The bottom edge's line sits inside the area, on its last point.
    const double top = hour == end ? height - 1 : (hour - start) * hourPx;
    View line = views::Rectangle().fill(Theme::borderColor());
    line.frame({.height = 1, .maxWidth = infinity}).offset(0, top);
    lines.push_back(std::move(line));
  }
  View area = views::ZStack(Alignment::topLeading(), std::move(lines));
  area.frame({.height = height, .maxWidth = infinity, .alignment = Alignment::topLeading()}).accessibilityHidden();
  return area;
}

}  // namespace quorvel
