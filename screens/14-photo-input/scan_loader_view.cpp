/*
 * Draws the progress of a timetable scan: a picture on top, a list of steps below and, once
 * classes are there, their count. The phase decides everything: it picks the photo card or the
 * small week, marks each step as done, active or pending, and serves as the key that sets off the
 * animations. Size and span calculations are plain functions without view state, and the drawing
 * code takes its measures from them. The loader holds no progress of its own, so the owner moves
 * it on by passing a new phase.
 */
#include "screens/14-photo-input/scan_loader_view.h"

#include <algorithm>

#include "model/clock_time.h"
#include "platform/ui/view/memory_images.h"
#include "platform/ui/view/view_context.h"
#include "screens/14-photo-input/scan_reading_overlay.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

// Shared by the clipped photo, the reading overlay and the border, which have to follow the same
// corners.
constexpr double photoRadius = 20;
constexpr double sweepPeriod = 2.2;

int rawValue(ScanPhase phase) { return static_cast<int>(phase); }

View photoCard(const ImageRef& photo, ScanPhase phase, bool large) {
  // Reads the photo's size, so a photo must be present. The loader comes here for the phases
  // before building.
  const Size card = scanPhotoSize(*photo, phase, large);
  // The sweep runs while the photo is being sent and read; in the checking step the overlay stays
  // but holds still.
  const bool reading = phase == ScanPhase::uploading || phase == ScanPhase::reading;
  return ZStack({
                    BitmapImage(photo, ContentMode::fill)
                        .frame({.width = card.width, .height = card.height})
                        .clipShape(Shape::roundedRectangle(photoRadius)),
                    ScanReadingOverlay(photo, card, photoRadius, sweepPeriod,
                                       reading ? ScanSweep::moving : ScanSweep::still),
                    RoundedRectangle(photoRadius)
                        .strokeBorder(Theme::borderColor(), StrokeStyle{.width = 1})
                        .allowsHitTesting(false),
                })
      .frame({.width = card.width, .height = card.height})
      .shadow(Color::black().opacity(0.14), 16, 0, 12);
}

// Indexed by day with Monday as 0; its seven entries are why miniWeekSpan caps the day count at 7.
constexpr const char* dayInitials[] = {"M", "T", "W", "T", "F", "S", "S"};

View miniWeek(const std::vector<ClassItem>& classes, bool large) {
  return Component([classes, large](ViewContext& context) {
    // False for the first drawing and set on appearing, so the blocks have a hidden state to
    // spring from.
    const State<bool> shown = context.state("shown", false);
    const double width = large ? 320 : 280, height = large ? 250 : 190;
    const MiniWeekSpan span = miniWeekSpan(classes);
    // The top 18 points belong to the day initials. In the large size with five days a column is
    // 64 wide and the body 232 high.
    const double column = width / span.dayCount, body = height - 18;
    // Used as a divisor below; miniWeekSpan gives computed spans at least 4 hours, so it is 240 or
    // more for them.
    const double minutes = (span.lastHour - span.firstHour) * 60.0;
    Views layers = {RoundedRectangle(16).fill(Theme::surfaceColor()).frame({.width = width, .height = height})};
    for (int day = 0; day < span.dayCount; ++day) {
      layers.push_back(Text(dayInitials[day])
                           .font(Font::system(10))
                           .fontWeight(FontWeight::semibold)
                           .foregroundStyle(Theme::mutedColor())
                           .frame({.width = column, .height = 18})
                           .offset(column * day, 0));
      // Lines are drawn between days, so the first column gets none at its left edge.
      if (day >= 1) {
        layers.push_back(Rectangle()
                             .fill(Theme::borderColor().opacity(0.5))
                             .frame({.width = 0.5, .height = body})
                             .offset(column * day, 18));
      }
    }
    for (std::size_t index = 0; index < classes.size(); ++index) {
      const ClassItem& item = classes[index];
      const double start = static_cast<double>(minutesSinceMidnight(item.start));
      const double end = static_cast<double>(minutesSinceMidnight(item.end));
      View block = RoundedRectangle(4).fill(item.displayColor());
      // Height follows duration, less 2 for a gap, and never drops below 6 so that a very short
      // class stays visible. In the small size with a 4-hour span, 60 minutes give 172 × 60 / 240
      // - 2 = 41, and a start 30 minutes after the first hour lies at 18 + 21.5 = 39.5. Each block
      // springs in 0.07 s after the one before it.
      block.frame({.width = column - 4, .height = std::max(body * (end - start) / minutes - 2, 6.0)})
          .scaleEffect(shown.get() ? 1 : 0.4)
          .opacity(shown.get() ? 1 : 0)
          .animation(Animation::spring(0.5, 0.65).delayed(0.1 + 0.07 * static_cast<double>(index)),
                     shown.get() ? "shown" : "hidden")
          .offset(column * item.day + 2, 18 + body * (start - span.firstHour * 60.0) / minutes)
          .id(item.id);
      layers.push_back(std::move(block));
    }
    // The blocks are placed by offsets from the top left corner, so the stack must align there and
    // not at its centre.
    return ZStack(Alignment::topLeading(), std::move(layers))
        .frame({.width = width, .height = height})
        .clipShape(Shape::roundedRectangle(16))
        .overlay(RoundedRectangle(16).strokeBorder(Theme::borderColor(), StrokeStyle{.width = 1}))
        .shadow(Color::black().opacity(0.10), 14, 0, 10)
        .accessibilityHidden()
        .onAppear([shown] { shown.set(true); });
  });
}

// Each state has its own id, so a change of state replaces the marker instead of altering it, and
// the check mark can enter with its transition.
View stepMarker(ScanStepState state) {
  switch (state) {
    case ScanStepState::done:
      return ZStack(
                 {Circle().fill(Theme::shared().accentColor()), views::Image("checkmark")
                                                                    .font(Font::system(13))
                                                                    .fontWeight(FontWeight::heavy)
                                                                    .foregroundStyle(Theme::accentForegroundColor())})
          .frame({.width = 24, .height = 24})
          .transition(Transition::scale(0.00001).combined(Transition::opacity()))
          .id("done");
    case ScanStepState::active:
      return ProgressView()
          .controlSize(ControlSize::small)
          .tint(Theme::shared().accentColor())
          .frame({.width = 24, .height = 24})
          .id("current");
    // Leaves the switch for the empty circle below, which is also what any other value would get.
    case ScanStepState::pending: break;
  }
  return Circle()
      .strokeBorder(Theme::borderColor(), StrokeStyle{.width = 1.5})
      .frame({.width = 24, .height = 24})
      .id("pending");
}

// With the current step at 1, step 0 is done, 1 is active, and 2 and 3 are pending.
ScanStepState stepState(int index, int current) {
  if (index < current) return ScanStepState::done;
  return index == current ? ScanStepState::active : ScanStepState::pending;
}

std::string foundText(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " class" : " classes") + " found";
}

}  // namespace

// The row animates when `animationKey` changes. The loader passes the number of the current phase,
// so all rows move together at each step.
View ScanStepRow(const std::string& label, ScanStepState state, const std::string& animationKey) {
  return HStack(
             12, VerticalAlignment::center,
             {
                 stepMarker(state),
                 Text(label)
                     .font(Font::system(TextStyle::body))
                     .foregroundStyle(state == ScanStepState::pending ? Theme::mutedColor() : Theme::foregroundColor()),
             })
      .animation(Animation::spring(0.4, 0.7), animationKey);
}

const std::vector<std::string>& scanStepTexts() {
  // In the order of ScanPhase, whose values are used as indexes into this list.
  static const std::vector<std::string> steps = {"Uploading your photo", "Reading your timetable",
                                                 "Checking every class", "Building your week"};
  return steps;
}

Size scanPhotoSize(const quorvel::Image& photo, ScanPhase phase, bool large) {
  // The height counts as at least 1, which rules out a division by zero, and the ratio as at least
  // 0.2, so a very tall strip still gets a card a fifth as wide as it is high.
  const double aspect = std::max(double(photo.width()) / std::max(double(photo.height()), 1.0), 0.2);
  const bool uploading = phase == ScanPhase::uploading;
  const double boxWidth = large ? (uploading ? 300 : 240) : (uploading ? 260 : 220);
  const double boxHeight = large ? (uploading ? 300 : 220) : (uploading ? 210 : 170);
  // Fits the photo into the box: one wider than the box takes its full width, any other its full
  // height. In the small size while uploading, 4000 × 3000 becomes 260 × 195 and 3000 × 4000
  // becomes 157.5 × 210.
  if (boxWidth / boxHeight < aspect) return {boxWidth, boxWidth / aspect};
  return {boxHeight * aspect, boxHeight};
}

// Finds the days and whole hours the small week has to show. Classes from Monday to Wednesday
// between 08:30 and 11:15 give 5 days and the hours 8 to 12.
MiniWeekSpan miniWeekSpan(const std::vector<ClassItem>& classes) {
  if (classes.empty()) return {};
  MiniWeekSpan span;
  // Starts from the first class, which is why an empty list has to be answered above.
  std::int64_t earliest = minutesSinceMidnight(classes.front().start),
               latest = minutesSinceMidnight(classes.front().end);
  int lastDay = 0;
  for (const ClassItem& item : classes) {
    earliest = std::min(earliest, minutesSinceMidnight(item.start));
    latest = std::max(latest, minutesSinceMidnight(item.end));
    lastDay = std::max(lastDay, item.day);
  }
  // At least Monday to Friday; a class on Saturday (5) widens the week to 6 columns, one on Sunday
  // to 7.
  span.dayCount = std::min(std::max(lastDay + 1, 5), 7);
  span.firstHour = std::max(static_cast<int>(earliest / 60), 0);
  // The start is rounded down and the end up to a full hour, so no class is cut off; an end on the
  // hour adds nothing.
  span.lastHour = static_cast<int>(latest / 60) + (latest % 60 != 0 ? 1 : 0);
  // Keeps a lone short class from filling the whole height. The end may pass midnight: a class
  // from 22:00 to 23:00 gives 22 to 26.
  span.lastHour = std::max(span.lastHour, span.firstHour + 4);
  return span;
}

std::string scanLoaderAccessibilityLabel(const std::vector<std::string>& steps, ScanPhase phase) {
  const int current = rawValue(phase);
  // Throws std::out_of_range when the list has no text for the phase, so a caller with its own
  // steps must supply one for each phase it shows. The spoken number starts at 1: reading is step
  // 2 of 4.
  return "Reading your timetable. " + steps.at(static_cast<std::size_t>(current)) + ", step " +
         std::to_string(current + 1) + " of " + std::to_string(steps.size()) + ".";
}

View ScanLoaderView(ImageRef photo, ScanPhase phase, std::vector<ClassItem> found, ScanLoaderScale scale,
                    std::vector<std::string> steps) {
  const bool large = scale == ScanLoaderScale::large;
  return Component([photo = std::move(photo), phase, found = std::move(found), large,
                    steps = std::move(steps)](ViewContext& context) {
    const int current = rawValue(phase);
    const bool building = phase == ScanPhase::building;
    View picture = building ? miniWeek(found, large) : photoCard(photo, phase, large);
    // Different ids make the week a new view rather than a changed card, so one fades and scales
    // out while the other comes in.
    picture.transition(Transition::scale(0.85).combined(Transition::opacity()))
        .id(building ? "mini-week" : "photo-card");
    View area = ZStack({std::move(picture)});
    // As high as the tallest photo box of each size, so the steps below stay in place while the
    // picture shrinks or gives way to the week.
    area.frame({.height = large ? 300.0 : 210.0, .maxWidth = infinity})
        .animation(Animation::spring(0.6, 0.78), std::to_string(current));

    Views rows;
    for (std::size_t index = 0; index < steps.size(); ++index)
      rows.push_back(ScanStepRow(steps[index], stepState(static_cast<int>(index), current), std::to_string(current)));
    View list = VStack(12, HorizontalAlignment::leading, std::move(rows));
    list.frame({.maxWidth = 280, .alignment = Alignment::leading()});

    Views column = {std::move(area), std::move(list)};
    // Classes passed in an earlier phase are not counted yet, and an empty list shows no line at
    // all.
    if ((phase == ScanPhase::checking || phase == ScanPhase::building) && !found.empty()) {
      column.push_back(Text(foundText(found.size()))
                           .font(Font::system(TextStyle::footnote))
                           .fontWeight(FontWeight::semibold)
                           .foregroundStyle(Theme::mutedColor())
                           .contentTransition(ContentTransition::numericText)
                           .transition(Transition::opacity())
                           .id("found-count"));
    }
    const PageCommands page = context.pageCommands();
    View view = VStack(large ? 32 : 20, HorizontalAlignment::center, std::move(column));
    // A new phase animates the whole column and gives a light tap. For assistive technology the
    // parts are merged under one live label, which tells the step in words.
    view.frame({.maxWidth = infinity})
        .animation(Animation::spring(0.5, 0.85), std::to_string(current))
        .onChange(current, [page](const int&, const int&) { page.lightImpact(); })
        .accessibilityCombine()
        .accessibilityLabel(scanLoaderAccessibilityLabel(steps, phase))
        .accessibilityLive();
    return view;
  });
}

}  // namespace quorvel
