/*
 * Turns one day of an entry and a list of friends into a drawn chart. The body lays out the rows
 * first and then overlays a geometry reader, which places the free blocks and the needle from the
 * size it is given. Rows, blocks and needle are computed from the chart's fields, apart from the
 * drawing. Bars and overlay line up only while both use the same label width, label spacing and h0
 * to h1 range.
 */
#include "widgets/social/together_chart.h"

#include <algorithm>
#include <string>

#include "model/subject_color.h"
#include "platform/ui/view/view_context.h"
#include "ui/theme/theme.h"
#include "widgets/kit/avatars.h"
#include "widgets/kit/item_rows.h"
#include "widgets/kit/widget_root.h"

namespace quorvel {

using namespace views;

namespace {

struct ChartMetrics {
  double rowSpacing;
  double label;
  double youFont;
  double bar;
};

constexpr ChartMetrics compactMetrics{.rowSpacing = 6, .label = 18, .youFont = 7, .bar = 8};
constexpr ChartMetrics regularMetrics{.rowSpacing = 9, .label = 24, .youFont = 8.5, .bar = 10};
// Serves both as the gap inside a row and as part of the overlay's left edge; with the compact
// metrics the axis starts at 18 + 7 = 25 points.
constexpr double labelSpacing = 7;

int weekdayOf(Date date) { return static_cast<int>(weekdayIndexAndMinute(date).first); }

View youLabel(const DynamicColor& accent, const ChartMetrics& metrics) {
  View text =
      Text("You").font(Font::system(metrics.youFont, FontWeight::bold)).foregroundStyle(Theme::accentForegroundColor());
  // The circle alone is marked accentable, so the word on it is not tinted along with it in the
  // accented mode.
  text.frame({.width = metrics.label, .height = metrics.label}).background(Circle().fill(accent).widgetAccentable());
  return text;
}

View freeBlock(const DynamicColor& accent, double width, double height, double opacity) {
  const StrokeStyle dashed{
      .width = 1, .cap = LineCap::butt, .join = LineJoin::miter, .miterLimit = 10, .dash = {3, 2.5}, .dashPhase = 0};
  // Only the dashed edge takes the accent tint: a tinted fill is drawn solid in the accented
  // mode and would hide the bars under it.
  View block = ZStack({RoundedRectangle(5).fill(accent.opacity(0.1)),
                       RoundedRectangle(5).strokeBorder(accent, dashed).widgetAccentable()});
  block.frame({.width = width, .height = height}).opacity(opacity);
  return block;
}

}  // namespace

Date WTogetherChart::date() const { return entry.dayDate(offset); }

std::vector<WTogetherChart::Row> WTogetherChart::rows() const {
  const Date day = date();
  std::vector<Row> rows{{.acc = std::nullopt, .busy = entry.myBusyIntervals(day)}};
  // A paused friend still gets a row, so there is one row more than there are people and the order
  // of people is kept.
  for (const Account& account : people)
    rows.push_back({.acc = account,
                    .busy = account.paused ? std::vector<Interval>{}
                                           : busyIntervals(effectiveSlots(account, day), weekdayOf(day))});
  return rows;
}

std::vector<WTogetherChart::Block> WTogetherChart::blocks() const {
  const std::int64_t now = entry.wholeMinute();
  std::vector<Block> blocks;
  // Fading applies at offset 0 only, since the current minute means nothing on another day. A
  // window ending right now counts as over: at 13:00, minute 780, the window 720 to 780 gets 0.35.
  for (const Interval& window : entry.peopleSlots(people, date(), minimum))
    blocks.push_back({.window = window, .opacity = offset == 0 && window.e <= now ? 0.35 : 1});
  return blocks;
}

std::optional<std::int64_t> WTogetherChart::needle() const {
  const std::int64_t now = entry.wholeMinute();
  if (offset != 0 || now <= h0 || now >= h1) return std::nullopt;
  return now;
}

View WTogetherChart::body() const {
  // The chart is captured by value, so building the view later does not depend on this object
  // still existing.
  return Component([chart = *this](ViewContext& context) {
    const DynamicColor accent = wAccent(context.environment());
    const ChartMetrics& metrics = chart.compact ? compactMetrics : regularMetrics;
    Views rows;
    int index = 0;
    for (const Row& row : chart.rows()) {
      View label = row.acc ? WAvatar(*row.acc, metrics.label) : youLabel(accent, metrics);
      // The qualified name is needed: inside its own initializer the local color already hides the
      // function.
      const DynamicColor color = row.acc ? DynamicColor(quorvel::color(row.acc->color)) : accent;
      View line = HStack(labelSpacing, VerticalAlignment::center,
                         {std::move(label), WBusyBar(row.busy, chart.h0, chart.h1, color.opacity(0.7), metrics.bar)});
      // The identity is the row's position, as the student's row has no account to take one from.
      rows.push_back(line.id(std::to_string(index++)));
    }
    View stack = VStack(metrics.rowSpacing, HorizontalAlignment::center, std::move(rows));
    const double left = metrics.label + labelSpacing;
    View axis = GeometryReader([chart, accent, left](Size size) {
      const double barWidth = size.width - left;
      // Maps a minute to a distance from the overlay's left edge. With regular metrics and a width
      // of 280, left is 31 and the bar 249, so minute 540 lands at 31 + 249 / 12 = 51.75.
      const auto x = [&](std::int64_t minute) {
        return left + busyBarPosition(barWidth, static_cast<int>(minute), chart.h0, chart.h1);
      };
      Views layers;
      for (const Block& block : chart.blocks()) {
        // The floor matters on narrow axes: 45 of 720 minutes is 15.6 points on a 249 point bar
        // but only 3.75 on a 60 point one.
        const double width = std::max(x(block.window.e) - x(block.window.s), 4.0);
        View drawn = freeBlock(accent, width, size.height + 8, block.opacity);
        // Being 8 points taller and raised by 4, the block sticks out equally above and below the
        // rows.
        layers.push_back(drawn.offset(x(block.window.s), -4).id("free-" + std::to_string(block.window.s)));
      }
      if (const std::optional<std::int64_t> now = chart.needle()) {
        View needle = Capsule().fill(Theme::foregroundColor()).frame({.width = 2, .height = size.height + 10});
        // Moving left by half the needle's width centres it on the minute; being added last, it
        // lies over the blocks.
        layers.push_back(needle.offset(x(*now) - 1, -5).id("now"));
      }
      return ZStack(Alignment::topLeading(), std::move(layers))
          .frame({.width = size.width, .height = size.height, .alignment = Alignment::topLeading()});
    });
    return stack.overlay(std::move(axis), Alignment::center());
  });
}

// To line up with a chart's bars, leading has to equal its label width plus spacing, 24 + 7 = 31
// for regular rows.
View WHourScale(double leading) {
  Views labels;
  for (const int hour : {8, 11, 14, 17, 20}) {
    labels.push_back(Text(std::to_string(hour))
                         .font(Font::system(9, FontWeight::medium).monospacedDigit())
                         .foregroundStyle(Theme::mutedColor()));
    if (hour != 20) labels.push_back(Spacer(0));
  }
  return HStack(0, VerticalAlignment::center,
                {Spacer().frame({.width = leading}), HStack(0, VerticalAlignment::center, std::move(labels))});
}

View WNowNeedle(std::int64_t now, double height) {
  return GeometryReader([now, height](Size size) {
    // The axis is fixed at 480 to 1200, whatever range a chart uses: minute 840 gives 360 / 720 =
    // 0.5.
    const double fraction = static_cast<double>(now - 480) / 720.0;
    Views layers;
    if (fraction > 0 && fraction < 1)
      layers.push_back(Capsule()
                           .fill(Theme::foregroundColor())
                           .frame({.width = 2, .height = height})
                           .offset(size.width * fraction - 1, (size.height - height) / 2));
    return ZStack(Alignment::topLeading(), std::move(layers))
        .frame({.width = size.width, .height = size.height, .alignment = Alignment::topLeading()});
  });
}

}  // namespace quorvel
