/*
 * Draws one weekday as layers on a fixed timeline, each placed by y() from its minutes since
 * midnight. friendSlots and windows both turn the weekday into a date through gridDate, so cards
 * and free blocks describe the same day. body stacks hour lines, free blocks, class cards and the
 * now line in that order, later layers lying on top.
 */
#include "screens/17-friend-sheets/friend_day_grid.h"

#include <algorithm>

#include "app/model/app_model.h"
#include "model/app_clock.h"
#include "model/clock_time.h"
#include "model/schedule_store.h"
#include "model/weekday.h"
#include "platform/time/calendar.h"
#include "platform/ui/view/views.h"
#include "screens/11-week/class_card.h"
#include "screens/11-week/hour_scale.h"
#include "screens/12-calendar/now_line_view.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

// One minute is 1.2 units high, and the 11 hours from 8 to 19 make gridHeight 792.
constexpr double hourHeight = 72;
constexpr int firstHour = 8;
constexpr int lastHour = 19;
constexpr double gridHeight = hourHeight * (lastHour - firstHour);
constexpr double axisWidth = 36;

// Distance from the top of the grid: 10:00 is minute 600, so (600 - 480) / 60 * 72 = 144. Nothing
// is clamped, so a minute before 08:00 gives a negative value.
double y(std::int64_t minute) { return static_cast<double>(minute - firstHour * 60) / 60.0 * hourHeight; }

// The plans are asked by date and not by weekday, so the weekday is resolved from the start of the
// clock's day.
Date gridDate(AppModel& model, int day) { return nextDateOfWeekday(day, model.clock->dayStart(0)); }

// Leaves a gap of 3 at both ends. A window from 08:00 to 10:00 spans 144, so the block is 138 high
// and starts at 3. The height stops at 0 for very short windows.
View freeBlock(const Interval& window) {
  View text = Text("Free together, " + durationText(window.e - window.s));
  text.font(Font::system(TextStyle::footnote).weight(FontWeight::semibold))
      .frame({.maxWidth = infinity, .maxHeight = infinity});
  const DynamicColor accent = Theme::shared().accentColor();
  text.background(accent.opacity(0.12), Shape::roundedRectangle(14))
      .overlay(RoundedRectangle(14).strokeBorder(accent, StrokeStyle{.width = 1, .dash = {5, 4}}))
      .padding(Edges::horizontal, 4)
      .frame({.height = std::max(0.0, y(window.e) - y(window.s) - 6)})
      .offset(0, y(window.s) + 3);
  return text;
}

// Leaves a gap of 2 at both ends: 10:00 to 11:00 gives a card 68 high at offset 146. The end
// minute is exclusive, so at 11:00 that class is no longer the current one.
View classBlock(const Slot& slot, bool full, bool isToday, int now) {
  const std::int64_t start = minutesSinceMidnight(slot.start);
  const std::int64_t end = minutesSinceMidnight(slot.end);
  const double height = std::max(0.0, y(end) - y(start) - 4);
  View card = ClassCard{
      .item = FriendDayGrid::cardItem(slot, full),
      .style = ClassCard::Style::day,
      .height = height,
      .isNow = isToday && start <= now && now < end,
      .narrow = false,
      .onOpen = [] {
      }}.body();
  card.allowsHitTesting(false).padding(Edges::horizontal, 4).frame({.height = height}).offset(0, y(start) + 2);
  return card;
}

}  // namespace

// Without full sharing only the day and the times are taken from the slot. Subject and colour are
// replaced, and room and type are not copied, so the card never receives them.
ClassItem FriendDayGrid::cardItem(const Slot& slot, bool full) {
  ClassItem item{.id = std::to_string(slot.day) + "-" + slot.start + "-" + slot.end,
                 .subject = full ? slot.subject : "Busy",
                 .day = slot.day,
                 .start = slot.start,
                 .end = slot.end};
  if (full) {
    item.room = slot.room.value_or("");
    item.type = slot.type.value_or("");
    item.color = slot.color;
    item.customHex = slot.customHex;
  } else {
    item.color = SubjectColor::slate;
    item.customHex = "#8E8E93";
  }
  return item;
}

std::vector<Slot> FriendDayGrid::friendSlots(AppModel& model) const {
  if (account.paused) return {};
  std::vector<Slot> slots;
  // The plan for a date is filtered again by weekday, so only slots of the day on show are drawn.
  for (const Slot& slot : effectiveSlots(account, gridDate(model, day)))
    if (slot.day == day) slots.push_back(slot);
  std::stable_sort(slots.begin(), slots.end(), [](const Slot& first, const Slot& second) {
    return minutesSinceMidnight(first.start) < minutesSinceMidnight(second.start);
  });
  return slots;
}

std::vector<Interval> FriendDayGrid::windows(AppModel& model) const {
  if (account.paused) return {};
  const Date date = gridDate(model, day);
  const std::vector<Slot> own = model.schedule.slotsOn(date);
  const bool ownBusy = std::any_of(own.begin(), own.end(), [this](const Slot& slot) { return slot.day == day; });
  // With no class on either side the whole timeline would become one free block, so nothing is
  // offered. One busy side is enough to go on.
  if (friendSlots(model).empty() && !ownBusy) return {};
  return commonFreeWindows({own, effectiveSlots(account, date)}, day, shortestFreeWindow);
}

View FriendDayGrid::body(AppModel& model) const {
  const int now = model.clock->minutesNow();
  // The grid knows only a weekday, so today means the same weekday as the clock's.
  const bool isToday = day == weekdayIndex(Calendar::current().weekday(model.clock->date()));
  Views layers{HourLines(hourHeight, firstHour, lastHour)};
  for (const Interval& window : windows(model))
    layers.push_back(freeBlock(window).id("free-" + std::to_string(window.s)));
  const std::vector<Slot> slots = friendSlots(model);
  // The index keeps the ids apart even when two slots have the same times.
  for (std::size_t index = 0; index < slots.size(); ++index)
    layers.push_back(classBlock(slots[index], account.fullSchedule, isToday, now).id("class-" + std::to_string(index)));
  // 480 and 1140 are 08:00 and 19:00 in minutes, the edges set by firstHour and lastHour. They
  // have to change together, or the line would be drawn outside the grid or be missing inside it.
  if (isToday && now >= 480 && now <= 1140) {
    View line = VStack(0, HorizontalAlignment::leading, {nowLineView()});
    line.offset(0, y(now)).allowsHitTesting(false);
    layers.push_back(std::move(line));
  }
  View stack = ZStack(Alignment::topLeading(), std::move(layers));
  stack.frame({.height = gridHeight, .maxWidth = infinity, .alignment = Alignment::topLeading()})
      .padding(Edges::trailing, 8);
  View grid = HStack(0, VerticalAlignment::top,
                     {TimeAxis(hourHeight, firstHour, lastHour, axisWidth, HourLabelSide::trailing), std::move(stack)});
  // The id changes with the weekday, so another day counts as a different grid.
  grid.padding(Edges::horizontal, 4).id("day-" + std::to_string(day));
  return grid;
}

}  // namespace quorvel
