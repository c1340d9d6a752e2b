/*
 * Draws a twelve-hour dial of today's classes, round or along a rounded frame, with two text
 * panels below it. fractionOf() and arcSegments() turn times into fractions of the dial, which the
 * round face uses as angles and the frame as positions along a FrameTrack. freeWithFriends() works
 * out the shared free time that the faces show as thin arcs and friendsPanel() as a time range.
 * DayDialWidget fills in accent, rendering mode and colour scheme from the environment before it
 * calls body(), because the drawing methods read them from the view.
 */
#include "widgets/planning/day_dial_widget_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "intents/planning_configurations.h"
#include "model/clock_time.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "platform/ui/view/widget_views.h"
#include "ui/theme/color_functions.h"
#include "ui/theme/theme.h"
#include "widgets/kit/kit_labels.h"
#include "widgets/kit/kit_rings.h"
#include "widgets/kit/widget_root.h"
#include "widgets/planning/frame_track.h"
#include "widgets/provider/widget_configuration.h"

namespace quorvel {

using namespace views;

namespace {

// 545 becomes "09:05" and 1440 becomes "24:00". Eight bytes hold the five characters and the
// terminator, and snprintf keeps longer output within them.
std::string clock(std::int64_t minute) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(minute / 60), static_cast<int>(minute % 60));
  return text;
}

std::vector<Interval> busyOf(const std::vector<ClassItem>& classes, std::int64_t day) {
  std::vector<Slot> slots;
  slots.reserve(classes.size());
  for (const ClassItem& item : classes)
    slots.push_back(
        Slot{.day = item.day, .start = item.start, .end = item.end, .subject = item.subject, .color = item.color});
  return busyIntervals(slots, static_cast<int>(day));
}

// A run includes its first minute and excludes its last: one from 540 to 600 is busy at 540 and
// free at 600, so free time can begin the moment a class ends.
bool busyAt(const std::vector<Interval>& busy, std::int64_t minute) {
  return std::ranges::any_of(busy, [minute](const Interval& run) { return run.s <= minute && minute < run.e; });
}

View panelLine(const std::string& text) {
  return Text(text).font(Font::system(14, FontWeight::semibold)).lineLimit(1).minimumScaleFactor(0.8);
}

View countdown(Date target) {
  return LiveDateText(target, LiveDateStyle::timer)
      .font(Font::system(36, FontWeight::semibold))
      .tracking(-1.2)
      .monospacedDigit()
      .multilineTextAlignment(HorizontalAlignment::center)
      .lineLimit(1)
      .minimumScaleFactor(0.6);
}

View mutedLine(const std::string& text) {
  return Text(text)
      .font(Font::system(12, FontWeight::medium))
      .foregroundStyle(Theme::mutedColor())
      .multilineTextAlignment(HorizontalAlignment::center)
      .lineLimit(1)
      .minimumScaleFactor(0.8);
}

// Butt caps end an arc exactly at its minute; round ones would lengthen it by half the stroke
// width at each end and run into a neighbouring class.
StrokeStyle trackStroke(double width) {
  return StrokeStyle{.width = width, .cap = LineCap::butt, .join = LineJoin::miter, .miterLimit = 10};
}
StrokeStyle freeStroke() {
  return StrokeStyle{.width = 2.5, .cap = LineCap::round, .join = LineJoin::miter, .miterLimit = 10};
}

// Maps a minute to its share of twelve hours, with 0 at twelve o'clock: 15:00 is 900, 900 / 60 =
// 15, 15 mod 12 = 3 and 3 / 12 = 0.25. 03:00 therefore falls on the same place, and 12:00 gives 0,
// not 1.
double fractionOf(double minute) { return std::fmod(minute / 60, 12) / 12; }

enum class TickShape { upright, sideways };

View tick(int index, TickShape shape) {
  const bool across = shape == TickShape::sideways;
  // Sixty ticks span twelve hours, so one step is 12 minutes and every fifth tick marks a full
  // hour.
  const bool major = index % 5 == 0;
  const double length = major ? 6 : 3;
  const double thickness = major ? 1.5 : 1;
  return Capsule()
      .fill(Theme::mutedColor().opacity(major ? 0.9 : 0.35))
      .frame({.width = across ? length : thickness, .height = across ? thickness : length});
}

View hourLabel(int hour) {
  return Text(std::to_string(hour))
      .font(Font::system(11, FontWeight::semibold))
      .monospacedDigit()
      .foregroundStyle(Theme::mutedColor());
}

constexpr int labelledHours[] = {12, 3, 6, 9};

// The lower disc is 10 points wider than the accent disc, which leaves a rim of 5 around it. The
// shadow is dropped outside the full-colour mode.
View knob(double line, const DynamicColor& accent, WidgetRenderingMode mode) {
  const double shadow = mode == WidgetRenderingMode::fullColor ? 0.25 : 0;
  return ZStack({
      Circle()
          .fill(Theme::surfaceColor())
          .frame({.width = line + 6, .height = line + 6})
          .shadow(Color::black().opacity(shadow), 3, 0, 1),
      Circle().fill(accent).frame({.width = line - 4, .height = line - 4}).widgetAccentable(),
  });
}

Rect faceRect(Size size) { return Rect{.origin = {0, 0}, .size = size}; }

// The direction of the track at fraction t, in degrees, from the points just before and after it.
double trackDirection(double t, Rect face, const FrameTrack& track) {
  // At t = 0 the first sample lies at -0.002, so this needs FrameTrack::point to accept fractions
  // slightly below 0.
  const Point before = FrameTrack::point(t - 0.002, face, track.inset, track.radius);
  const Point after = FrameTrack::point(t + 0.002, face, track.inset, track.radius);
  return std::atan2(after.y - before.y, after.x - before.x) * 180 / std::numbers::pi;
}

}  // namespace

// A trim cannot run past twelve o'clock, so a span across it is split: 11:00 to 13:00 gives 11/12
// and 1/12, hence one piece from 0.917 to 1 and one from 0 to 0.083. Twelve hours or more fill the
// ring, which is checked first because the fractions no longer show whole turns. A span ending at
// 12:00 gets a second piece of no length.
std::vector<ArcSegment> DayDialWidgetView::arcSegments(std::int64_t start, std::int64_t end) {
  if (end - start >= 720) return {{0, 1}};
  const double from = fractionOf(static_cast<double>(start));
  const double to = fractionOf(static_cast<double>(end));
  if (from > to) return {{from, 1}, {0, to}};
  return {{from, to}};
}

std::vector<Interval> DayDialWidgetView::freeWithFriends() const {
  if (!friends || entry.data->paused) return {};
  const std::vector<Account> accounts = entry.friendAccounts();
  const auto count = static_cast<std::int64_t>(accounts.size());
  if (count == 0) return {};
  // Three quarters of the friends, rounded up: 4 need 3, 5 need 4, and a single friend has to be
  // free.
  const std::int64_t quorum =
      std::clamp<std::int64_t>(static_cast<std::int64_t>(std::ceil(0.75 * static_cast<double>(count))), 1, count);
  const std::vector<Interval> mine = busyOf(entry.classes(entry.day), entry.day);
  const Date day = entry.selectedDayDate();
  std::vector<std::vector<Interval>> theirs;
  theirs.reserve(accounts.size());
  for (const Account& account : accounts)
    theirs.push_back(busyIntervals(effectiveSlots(account, day), static_cast<int>(entry.day)));

  std::vector<Interval> runs;
  // Samples the day every 5 minutes, and a step counts when the user and enough friends are free
  // at its first minute. The quorum is counted afresh each time, so different friends may carry a
  // run along its way.
  for (std::int64_t minute = h0 * 60; minute < h1 * 60; minute += 5) {
    if (busyAt(mine, minute)) continue;
    const auto free =
        std::ranges::count_if(theirs, [minute](const std::vector<Interval>& busy) { return !busyAt(busy, minute); });
    if (free < quorum) continue;
    // A step that starts where the last run ended extends it; after a gap a new run begins. Runs
    // therefore come out in time order and without overlap, which friendsPanel() needs when it
    // takes the first match.
    if (!runs.empty() && runs.back().e == minute) runs.back().e = minute + 5;
    else runs.push_back({minute, minute + 5});
  }
  // Has to wait until the steps are joined, since each run begins as a single one of 5 minutes. A
  // run of exactly 30 minutes is kept.
  std::erase_if(runs, [](const Interval& run) { return run.e - run.s < 30; });
  return runs;
}

std::optional<double> DayDialWidgetView::knobFraction() const {
  const std::int64_t minute = entry.wholeMinute();
  // Both ends of the range count as inside. Beyond them the faces get no value and draw no knob.
  if (minute < h0 * 60 || minute > h1 * 60) return std::nullopt;
  return fractionOf(static_cast<double>(minute));
}

View DayDialWidgetView::centre() const {
  const NowState now = entry.nowState();
  const auto label = [this](const std::string& text) {
    return Text(text)
        .font(Font::system(11, FontWeight::semibold))
        .uppercased()
        .tracking(0.5)
        .foregroundStyle(accent)
        .widgetAccentable();
  };
  const auto at = [this](const std::string& time) {
    return entry.date + (static_cast<double>(minutesSinceMidnight(time)) - entry.minute) * 60;
  };
  Views lines;
  if (const auto* inClass = std::get_if<NowState::InClass>(&now.state)) {
    lines = {label(inClass->item.id.starts_with("event-") ? "In event" : "In class"), countdown(at(inClass->item.end)),
             mutedLine(inClass->item.subject), mutedLine("until " + inClass->item.end)};
  } else if (const auto* next = std::get_if<NowState::Next>(&now.state)) {
    lines = {label("Free now"), countdown(at(next->item.start)), mutedLine("until " + next->item.start),
             mutedLine("then " + next->item.subject)};
  } else if (std::holds_alternative<NowState::Empty>(now.state)) {
    lines = {label("Today"),
             Text("No classes yet")
                 .font(Font::system(17, FontWeight::semibold))
                 .tracking(-0.3)
                 .multilineTextAlignment(HorizontalAlignment::center),
             mutedLine("Add your schedule")};
  } else {
    const bool hadClasses = !entry.classes(entry.day).empty();
    lines = {label(hadClasses ? "Day done" : "Today"),
             views::Image(hadClasses ? "checkmark" : "moon.stars")
                 .font(Font::system(26, FontWeight::semibold))
                 .foregroundStyle(accent)
                 .widgetAccentable()
                 .padding(EdgeInsets{.top = 2, .bottom = 2}),
             mutedLine(hadClasses ? "That's all for today" : "No classes today")};
  }
  return VStack(2, HorizontalAlignment::center, std::move(lines));
}

View DayDialWidgetView::roundFace() const {
  // The size is known only when the reader calls back, so the closure holds a copy of the view
  // instead of this. Layers stack in the order they are pushed, which puts the knob over the arcs
  // and ticks.
  return GeometryReader([view = *this](Size size) {
    const double side = std::min(size.width, size.height);
    const double line = 0.075 * side;
    const std::int64_t minute = view.entry.wholeMinute();
    Views layers;
    // A stroke lies half on each side of its path, so taking one line width off the diameter keeps
    // the outer edge within side.
    layers.push_back(Circle()
                         .stroke(Theme::elevatedColor(), trackStroke(line))
                         .frame({.width = side - line, .height = side - line}));
    for (const ClassItem& item : view.entry.classes(view.entry.day)) {
      const std::int64_t end = minutesSinceMidnight(item.end);
      for (const ArcSegment& segment : arcSegments(minutesSinceMidnight(item.start), end))
        layers.push_back(Circle()
                             .trim(segment.from, segment.to)
                             .stroke(tintedClassColor(item.displayColor(), view.scheme), trackStroke(line))
                             .opacity(end > minute ? 1 : 0.4)
                             .widgetAccentable()
                             .frame({.width = side - line, .height = side - line})
                             .rotationEffect(-90));
    }
    // With a side of 200 the line is 15 and this circle's radius 82, just inside the track's inner
    // edge at 85. The turn of -90 degrees puts fraction 0 at the top, as for the class arcs.
    for (const Interval& run : view.freeWithFriends())
      for (const ArcSegment& segment : arcSegments(run.s, run.e))
        layers.push_back(Circle()
                             .trim(segment.from, segment.to)
                             .stroke(view.accent.opacity(0.7), freeStroke())
                             .frame({.width = side - 2 * line - 6, .height = side - 2 * line - 6})
                             .rotationEffect(-90));
    // Each tick turned to the centre and then moved out to its place, so it turns about its own middle.
    for (int index = 0; index < 60; ++index) {
      // Angles run clockwise from the top because x takes the sine and y the negated cosine: index
      // 15 is a quarter turn, which gives the offset (radius, 0), at three o'clock.
      const double angle = index / 60.0 * 2 * std::numbers::pi;
      const double radius = side / 2 - line - 13;
      layers.push_back(tick(index, TickShape::upright)
                           .rotationEffect(index * 6.0)
                           .offset(radius * std::sin(angle), -radius * std::cos(angle)));
    }
    for (const int hour : labelledHours) {
      const double angle = (hour % 12) / 12.0 * 2 * std::numbers::pi;
      const double radius = side / 2 - line - 27;
      layers.push_back(hourLabel(hour).offset(radius * std::sin(angle), -radius * std::cos(angle)));
    }
    if (const std::optional<double> fraction = view.knobFraction()) {
      const double angle = *fraction * 2 * std::numbers::pi;
      const double radius = (side - line) / 2;
      layers.push_back(knob(line, view.accent, view.mode).offset(radius * std::sin(angle), -radius * std::cos(angle)));
    }
    layers.push_back(view.centre().frame({.width = 0.46 * side}));
    return ZStack(std::move(layers)).frame({.width = size.width, .height = size.height});
  });
}

View DayDialWidgetView::frameFace() const {
  return GeometryReader([view = *this](Size size) {
    const double line = 0.06 * std::min(size.width, size.height);
    const Rect face = faceRect(size);
    const std::int64_t minute = view.entry.wholeMinute();
    // The inner tracks lower their corner radius by as much as they lie further in than main,
    // which keeps the corners concentric: free is inset by line / 2 + 5 more, so its radius is 34
    // - line / 2 - 5. For labels the same sum can fall to zero or below, hence the floor of 4.
    const FrameTrack main{.inset = line / 2, .radius = 34};
    const FrameTrack free{.inset = line + 5, .radius = 34 - line / 2 - 5};
    const FrameTrack ticks{.inset = line + 13, .radius = 34 - line / 2 - 13};
    const FrameTrack labels{.inset = line + 28, .radius = std::max(34 - line / 2 - 28, 4.0)};
    const auto along = [&face](const FrameTrack& track) { return ShapeView(Shape::fromPath(track.path(face))); };
    const auto at = [&face](const FrameTrack& track, double t) {
      return FrameTrack::point(t, face, track.inset, track.radius);
    };
    Views layers;
    layers.push_back(along(main).stroke(Theme::elevatedColor(), trackStroke(line)));
    for (const ClassItem& item : view.entry.classes(view.entry.day)) {
      const std::int64_t end = minutesSinceMidnight(item.end);
      for (const ArcSegment& segment : arcSegments(minutesSinceMidnight(item.start), end))
        layers.push_back(along(main)
                             .trim(segment.from, segment.to)
                             .stroke(tintedClassColor(item.displayColor(), view.scheme), trackStroke(line))
                             .opacity(end > minute ? 1 : 0.4)
                             .widgetAccentable());
    }
    for (const Interval& run : view.freeWithFriends())
      for (const ArcSegment& segment : arcSegments(run.s, run.e))
        layers.push_back(along(free).trim(segment.from, segment.to).stroke(view.accent.opacity(0.7), freeStroke()));
    for (int index = 0; index < 60; ++index) {
      // Where the track runs level to the right its direction is 0, and the added 90 degrees stand
      // the sideways tick upright, across the track. In the corners it turns with the bend.
      const double t = index / 60.0;
      const Point centre = at(ticks, t);
      layers.push_back(tick(index, TickShape::sideways)
                           .rotationEffect(trackDirection(t, face, ticks) + 90)
                           .position(centre.x, centre.y));
    }
    for (const int hour : labelledHours) {
      const Point centre = at(labels, (hour % 12) / 12.0);
      layers.push_back(hourLabel(hour).position(centre.x, centre.y));
    }
    if (const std::optional<double> fraction = view.knobFraction()) {
      const Point centre = at(main, *fraction);
      layers.push_back(knob(line, view.accent, view.mode).position(centre.x, centre.y));
    }
    layers.push_back(view.centre().frame({.width = 0.5 * size.width}).position(size.width / 2, size.height / 2));
    return ZStack(std::move(layers)).frame({.width = size.width, .height = size.height});
  });
}

View DayDialWidgetView::nextPanel() const {
  const std::vector<ClassItem> upcoming = entry.upcomingClassesToday();
  std::optional<ClassItem> shown;
  std::string heading = "Up next";
  // A class still to come today wins over nextClass(), whose optional day label becomes the
  // heading. shown stays empty only when neither gives a class.
  if (!upcoming.empty()) {
    shown = upcoming.front();
  } else if (const auto next = entry.nextClass()) {
    shown = next->first;
    heading = next->second.value_or("Next");
  }
  if (!shown) return VStack(2, HorizontalAlignment::leading, {WCaption("Up next"), panelLine("Nothing scheduled")});
  return VStack(
      2, HorizontalAlignment::leading,
      {WCaption(heading + " · " + shown->start),
       HStack(6, VerticalAlignment::center,
              {Circle().fill(tintedClassColor(shown->displayColor(), scheme)).frame({.width = 7, .height = 7}),
               panelLine(shown->subject)})});
}

View DayDialWidgetView::friendsPanel() const {
  const std::int64_t minute = entry.wholeMinute();
  const std::vector<Interval> runs = freeWithFriends();
  // Runs that are over are passed by, but one under way still counts, and its start is then moved
  // up to the current minute: a run from 600 to 660 seen at 615 reads 10:15 – 11:00.
  const auto run = std::ranges::find_if(runs, [minute](const Interval& candidate) { return candidate.e > minute; });
  if (run == runs.end()) {
    const bool alone = entry.friendAccounts().empty();
    return VStack(2, HorizontalAlignment::leading,
                  {WCaption("With friends"), panelLine(alone ? "Invite a friend" : "No shared time")});
  }
  return VStack(2, HorizontalAlignment::leading,
                {WCaption("With friends"),
                 HStack(6, VerticalAlignment::center,
                        {Capsule().fill(accent.opacity(0.7)).frame({.width = 10, .height = 3}).widgetAccentable(),
                         panelLine(clock(std::max(run->s, minute)) + " – " + clock(run->e)).monospacedDigit()})});
}

View DayDialWidgetView::body() const {
  const auto panel = [](View content) {
    content.padding(EdgeInsets{.leading = 12, .trailing = 12})
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::leading()});
    return panelBackground(content, Shape::roundedRectangle(10), Theme::elevatedColor());
  };
  // The panel row is fixed at 58 and the face takes the height left over. Both panels ask for
  // unlimited width, so they share the row.
  return VStack(
      14, HorizontalAlignment::center,
      {(square ? frameFace() : roundFace()).frame({.maxWidth = infinity, .maxHeight = infinity}),
       HStack(10, VerticalAlignment::center, {panel(nextPanel()), panel(friendsPanel())}).frame({.height = 58})});
}

View DayDialWidget(const QuorConfigEntry& entry) {
  const DialConfig config = configurationOf<DialConfig>(entry.config);
  DayDialWidgetView view{
      .entry = entry.quor, .square = config.shape.value == WDialShape::frame, .friends = config.friends.value};
  return WidgetRoot(entry.quor.data->accent, config.appearance.value, "today", [view] {
    // The closure is mutable because it completes its own copy of the view. The three values must
    // be set before body(), since the faces copy the view as they are built and would miss a later
    // change.
    return Component([view](ViewContext& context) mutable {
             const Environment& environment = context.environment();
             view.accent = wAccent(environment);
             view.mode = environment.widgetRenderingMode;
             view.scheme = environment.colorScheme;
             return view.body();
           })
        // A component prints no box of its own: the frame lets the widget's content fill the widget.
        .frame({.maxWidth = infinity, .maxHeight = infinity});
  });
}

}  // namespace quorvel
