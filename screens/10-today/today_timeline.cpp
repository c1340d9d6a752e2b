/*
 * Builds the day list from the app model on each render. The body picks the day: today if it holds
 * anything, otherwise the first coming day for which upcomingDay returns a value. That day's items
 * go through rows, which puts free-time entries between them, and each entry is drawn by itemRow
 * or gapRow. The current minute is passed along only for today, and marksOf turns it into the
 * dimmed and accented rows. The items must arrive in time order, because rows compares neighbours
 * and does not sort.
 */
#include "screens/10-today/today_timeline.h"

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "model/app_clock.h"
#include "model/clock_time.h"
#include "model/schedule_store.h"
#include "model/weekday.h"
#include "platform/text/case_mapping.h"
#include "platform/time/calendar.h"
#include "platform/ui/view/views.h"
#include "screens/10-today/next_class_state.h"
#include "screens/10-today/today_texts.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/card_surface.h"
#include "ui/kit/row_divider.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

constexpr int minimumGap = 30;

bool isMiddle(const ClassItem& item) { return item.span && item.span->segment == EventSegment::middle; }

// Takes the date from the app clock, the same source that dayStart counts from, so weekday names
// and the days they head stay in step.
int todayWeekday(const AppModel& model) { return weekdayIndex(Calendar::current().weekday(model.clock->date())); }

// Past and current marks, from the current minute of the shown day (none after today).
struct Marks {
  bool past = false;
  bool current = false;
};

// The end is exclusive, so two classes that touch never share a mark: at 10:00 a class from 09:00
// to 10:00 is past and one from 10:00 to 11:00 is current.
Marks marksOf(const ClassItem& item, std::optional<int> now) {
  if (!now) return {};
  // A middle day fills the whole day, so it is current at any minute and never past; its start and
  // end are not read.
  if (isMiddle(item)) return {.current = true};
  const auto start = minutesSinceMidnight(item.start);
  const auto end = minutesSinceMidnight(item.end);
  return {.past = *now >= end, .current = start <= *now && *now < end};
}

View itemRow(AppModel& model, const ClassItem& item, Marks marks) {
  Views texts{Text(item.subject)
                  .font(Font::system(TextStyle::body).weight(FontWeight::medium))
                  .lineLimit(1)
                  .opacity(marks.past ? 0.5 : 1)};
  // The id prefix is what tells a calendar event from a class. An event within one day reads
  // "EVENT"; one with a span names its end instead, such as "UNTIL TUE 10:00".
  if (item.id.starts_with("event-")) {
    const std::string badge = item.span ? text::uppercased("Until " + item.span->endLabel()) : "EVENT";
    texts.push_back(Text(badge)
                        .font(Font::system(10, FontWeight::semibold))
                        .tracking(0.8)
                        .foregroundStyle(Theme::shared().accentColor()));
  }
  if (!item.room.empty())
    texts.push_back(Text(item.room)
                        .font(Font::system(TextStyle::footnote).weight(FontWeight::medium))
                        .foregroundStyle(Theme::mutedColor())
                        .lineLimit(2));
  View bar = Capsule().fill(marks.current ? Theme::shared().accentColor() : Theme::mutedColor());
  // Modifiers change the view in place, so their result need not be assigned before the view is
  // moved into the row.
  bar.frame({.width = 3, .height = 40}).opacity(marks.past ? 0.35 : 1);
  View time =
      Text(classTimeText(item)).font(Font::system(TextStyle::footnote).weight(FontWeight::semibold).monospacedDigit());
  // The fixed width of 48 lines up the subjects of all rows. Longer texts such as "All day" may
  // shrink to 80 percent to fit on the one line.
  time.lineLimit(1)
      .minimumScaleFactor(0.8)
      .foregroundStyle(Theme::mutedColor())
      .frame({.width = 48, .alignment = Alignment::leading()});
  View label = HStack(16, VerticalAlignment::center, {
      std::move(bar),
      std::move(time),
      VStack(0, HorizontalAlignment::leading, std::move(texts)),
      Spacer(0),
      views::Image("chevron.right").font(Font::system(14, FontWeight::semibold)).foregroundStyle(Theme::mutedColor()),
  });
  label.foregroundStyle(Theme::foregroundColor()).frame({.maxWidth = infinity}).padding(EdgeInsets{14, 16, 14, 16});
  // The item is captured by copy because the list it comes from is local to one render and gone by
  // the time of a tap. The model is captured by reference and has to outlive the button.
  View button = buttonStyle(Button(std::move(label), [&model, item] { model.openItemEditor(item); }), PressStyle{});
  button.frame({.maxWidth = infinity}).accessibilityCombine();
  return button;
}

View gapRow(const TodayTimeline::Row::Gap& gap) {
  const DynamicColor accent = Theme::shared().accentColor();
  View row = HStack({
      Text(durationText(gap.end - gap.start) + " free")
          .font(Font::system(TextStyle::body).weight(FontWeight::semibold)),
      Spacer(),
      Text(minuteText(gap.start) + " \u2013 " + minuteText(gap.end))
          .font(Font::system(TextStyle::footnote).weight(FontWeight::medium).monospacedDigit())
          .foregroundStyle(Theme::mutedColor()),
  });
  // The order matters: the first padding lies inside the tinted, dashed box, while the later
  // insets keep the box away from the card's edge and the neighbouring rows.
  row.frame({.maxWidth = infinity})
      .padding(16)
      .background(RoundedRectangle(16).fill(accent.opacity(0.12)))
      .overlay(RoundedRectangle(16).strokeBorder(accent, StrokeStyle{.width = 1, .dash = {5, 4}}))
      .padding(EdgeInsets{6, 16, 6, 16})
      .accessibilityCombine()
      .id(gap.first ? "free-gap" : "gap-" + std::to_string(gap.start));
  return row;
}

}  // namespace

// The first gap also gets its start minute here, for example "gap-630", although its view carries
// the identity "free-gap".
std::string TodayTimeline::Row::id() const {
  if (const auto* item = std::get_if<ClassItem>(&value)) return item->id;
  return "gap-" + std::to_string(std::get<Gap>(value).start);
}

std::optional<TodayTimeline::Day> TodayTimeline::upcomingDay(const AppModel& model, int offset) {
  std::vector<ClassItem> items = model.schedule.classesOn(model.clock->dayStart(offset));
  if (items.empty()) return std::nullopt;
  // The modulo wraps past Sunday: from a Monday, offset 6 gives index 6, Sunday, and offset 7
  // comes back to index 0, Monday.
  std::string title = offset == 1 ? "Tomorrow" : std::string(weekdayNames[(todayWeekday(model) + offset) % 7]);
  return Day{.title = std::move(title), .items = std::move(items)};
}

std::vector<TodayTimeline::Row> TodayTimeline::rows(const std::vector<ClassItem>& items) {
  std::vector<Row> rows;
  // Empty until a counted item has been listed, so the time before the day's first class never
  // becomes a gap.
  std::optional<int> keptEnd;
  bool firstGap = true;
  for (const ClassItem& item : items) {
    // Leaving keptEnd alone means free time is measured across the middle day. With a class ending
    // at 09:00, the event, then a class at 09:40, the 40-minute gap is listed after the event.
    if (isMiddle(item)) {
      rows.push_back({item});
      continue;
    }
    const int start = static_cast<int>(minutesSinceMidnight(item.start));
    // If an item starts before the one listed above it ends, the difference is negative and no gap
    // is made.
    if (keptEnd && start - *keptEnd >= minimumGap) {
      rows.push_back({Row::Gap{.start = *keptEnd, .end = start, .first = firstGap}});
      firstGap = false;
    }
    rows.push_back({item});
    // The end of the item listed last, even when an earlier one ends later.
    keptEnd = static_cast<int>(minutesSinceMidnight(item.end));
  }
  return rows;
}

View TodayTimeline::body() const {
  return Component([](ViewContext& context) {
    AppModel& model = appModel(context);
    const bool wide = context.environment().isWide;
    Day shown{.title = "Today", .items = model.schedule.classesOn(model.clock->dayStart(0))};
    // Stays empty when a coming day is shown, which is how its rows end up without past or current
    // marks.
    std::optional<int> now;
    if (!shown.items.empty()) {
      now = model.clock->minutesNow();
    } else {
      // Stops at the first day that holds something. If none does, the shown day remains the empty
      // "Today" and the card gets its placeholder text.
      for (int offset = 1; offset <= lookAheadDays; ++offset) {
        if (std::optional<Day> day = upcomingDay(model, offset)) {
          shown = std::move(*day);
          break;
        }
      }
    }

    View heading = Text(shown.title).font(Font::system(TextStyle::title3).weight(FontWeight::semibold)).tracking(-0.2);
    heading.frame({.maxWidth = infinity, .alignment = Alignment::leading()})
        .padding(EdgeInsets{wide ? 8.0 : 28.0, 20, 8, 20})
        .accessibilityHeader();

    Views column;
    if (shown.items.empty()) {
      View empty =
          Text("Nothing scheduled today").font(Font::system(TextStyle::body)).foregroundStyle(Theme::mutedColor());
      empty.frame({.maxWidth = infinity, .alignment = Alignment::center()}).padding(Edges::vertical, 28);
      column.push_back(std::move(empty));
    }
    // A divider is drawn only when the row directly above is an item. A gap row resets the flag,
    // so the item below it gets none; the dashed box already separates the two.
    bool afterItem = false;
    for (const Row& row : rows(shown.items)) {
      if (const auto* item = std::get_if<ClassItem>(&row.value)) {
        if (afterItem) column.push_back(RowDivider(20));
        column.push_back(itemRow(model, *item, marksOf(*item, now)));
        afterItem = true;
      } else {
        column.push_back(gapRow(std::get<Row::Gap>(row.value)));
        afterItem = false;
      }
    }
    View list = VStack(0, HorizontalAlignment::center, std::move(column));
    list.frame({.maxWidth = infinity});
    View card = cardSurface(std::move(list), Theme::surfaceColor(), 20);
    card.padding(Edges::horizontal, 20);
    return Group({std::move(heading), std::move(card)});
  });
}

}  // namespace quorvel
