/*
 * Lays a month out as seven columns of day buttons. `monthGrid` gets the cells, derives one row
 * height from their count and the space available, and passes it to every `dayCell`. That height
 * decides how a day shows its entries: as text chips with a "+N more" line in tall rows, or as a
 * few small markers in low ones. The sizing functions depend only on their arguments, while the
 * `CalendarScreenParts` methods read the shown month, the filter and the stores each time they
 * build.
 */
#include "screens/13-calendar/month_grid.h"

#include <algorithm>
#include <cmath>

#include "app/model/app_model.h"
#include "model/exam_store.h"
#include "platform/time/calendar.h"
#include "platform/time/date_format.h"
#include "screens/13-calendar/calendar_screen_parts.h"
#include "stores/meetup_store.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

// `month` must be the first day of its month: the days are counted on from it, and its weekday
// sets the number of blanks. Blanks come only before the first day, so the last row may be short.
// A month reported with no days gives an empty list.
std::vector<std::optional<Date>> monthGridCells(Date month) {
  const Calendar calendar = Calendar::current();
  const DateComponents parts = calendar.components(month);
  const int days = calendar.daysInMonth(parts.year, parts.month);
  std::vector<std::optional<Date>> cells;
  if (days == 0) return cells;
  // Turns a weekday counted from Sunday = 1 into blanks before it in a week that starts on Monday:
  // Monday 2 gives 0, Wednesday 4 gives 2, Sunday 1 gives 6.
  const int leading = (calendar.weekday(month) + 5) % 7;
  cells.assign(static_cast<std::size_t>(leading), std::nullopt);
  for (int day = 0; day < days; ++day) cells.emplace_back(calendar.addingDays(day, month));
  return cells;
}

// Rounds up to whole weeks: 35 cells make 5 rows, 36 make 6. An empty month still counts as one
// row, which keeps the division in `monthRowHeight` defined.
int monthGridRowCount(std::size_t cells) { return std::max(1, static_cast<int>((cells + 6) / 7)); }

// `rows` must be at least 1. An area of 700 with 5 rows gives 558 / 5 - 2 = 109.6. An area of zero
// or less skips the sum and gives 52, below the 56 that any other area gets at least.
double monthRowHeight(double gridAreaHeight, int rows) {
  if (gridAreaHeight <= 0) return 52;
  return std::clamp((gridAreaHeight - 142) / rows - 2, 56.0, 190.0);
}

// Splits `count` entries into those shown and those left out, the two always adding up to `count`.
// At a row height of 109.6 the capacity is 59.6 / 19, cut to 3: three entries all show, but five
// give 2 shown and 3 left out, because the "more" line takes the third place. At least one entry
// shows even when the capacity is 0 or negative.
ChipFit dayChipFit(double rowHeight, std::size_t count) {
  // 19 equals a chip's least height of 16 plus the gap of 3 in `dayCell`'s stack, so a change to
  // either belongs here too.
  const int capacity = static_cast<int>((rowHeight - 50) / 19);
  const auto fits = static_cast<std::size_t>(std::max(capacity, 1));
  if (count <= fits) return {count, 0};
  const auto shown = static_cast<std::size_t>(std::max(capacity - 1, 1));
  return {shown, count - shown};
}

namespace {

constexpr const char* weekdayShort[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

struct CellChip {
  std::string text;
  DynamicColor color;
  bool faded = false;
};

View chipView(const CellChip& chip) {
  View label =
      Text(chip.text).font(Font::system(11, FontWeight::medium)).lineLimit(1).foregroundStyle(Theme::foregroundColor());
  label.padding(Edges::horizontal, 6).frame({.maxWidth = infinity, .minHeight = 16, .alignment = Alignment::leading()});
  View bar = Capsule().fill(chip.color.opacity(chip.faded ? 0.3 : 1));
  bar.frame({.width = 2.5}).padding(Edges::vertical, 2);
  View background = RoundedRectangle(5).fill(chip.color.opacity(chip.faded ? 0.1 : 0.28));
  // The order matters: the tinted background goes in first, then the text, then the narrow colour
  // bar at the leading edge.
  return ZStack(Alignment::leading(), {std::move(background), std::move(label), std::move(bar)});
}

// Shows at most three markers. Exams and meetups take one each, however many there are; classes
// fill what is left, and external events get only the places classes did not use. With an exam, a
// meetup and two classes, one dot is drawn and no ring.
View markerRow(const AppModel& model, const std::vector<Occurrence>& occurrences, const std::vector<Exam>& exams,
               const std::vector<Meetup>& meetups, const std::vector<ExternalEvent>& external) {
  Views markers;
  const int markerCount = (exams.empty() ? 0 : 1) + (meetups.empty() ? 0 : 1);
  if (!exams.empty()) {
    // One square stands for all the day's exams, in the colour of the first.
    View square = RoundedRectangle(1.5).fill(model.examColor(exams.front().classSubject));
    square.frame({.width = 6, .height = 6});
    markers.push_back(std::move(square));
  }
  if (!meetups.empty()) {
    View capsule = Capsule().fill(Theme::shared().accentColor());
    capsule.frame({.width = 9, .height = 5});
    markers.push_back(std::move(capsule));
  }
  const int dots = std::min<int>(3 - markerCount, static_cast<int>(occurrences.size()));
  for (int index = 0; index < dots; ++index) {
    const Occurrence& occurrence = occurrences[static_cast<std::size_t>(index)];
    View dot = Circle().fill(DynamicColor(occurrence.item.displayColor()).opacity(occurrence.skipped ? 0.25 : 1));
    dot.frame({.width = 5, .height = 5});
    markers.push_back(std::move(dot));
  }
  const int rings = std::min<int>(std::max(0, 3 - dots - markerCount), static_cast<int>(external.size()));
  for (int index = 0; index < rings; ++index) {
    View ring = Circle();
    ring.strokeBorder(DynamicColor(external[static_cast<std::size_t>(index)].color), StrokeStyle{.width = 1.5});
    ring.frame({.width = 5, .height = 5});
    markers.push_back(std::move(ring));
  }
  View row = HStack(3, VerticalAlignment::center, std::move(markers));
  // The fixed height holds even without markers, so empty days take the same space as busy ones.
  row.frame({.height = 5});
  return row;
}

// The words carry their own leading space, as in " exam"; only a count of 1 takes the singular.
std::string countText(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + (count == 1 ? one : many);
}

}  // namespace

// Starts on Monday, which must agree with the blanks counted in `monthGridCells`. The row is
// hidden from accessibility, as each day button has a spoken label of its own.
View CalendarScreenParts::weekdayRow() const {
  Views labels;
  for (const char* name : weekdayShort) {
    View label = Text(name)
                     .font(Font::system(TextStyle::caption2).weight(FontWeight::semibold))
                     .foregroundStyle(Theme::mutedColor());
    label.frame({.maxWidth = infinity});
    labels.push_back(std::move(label));
  }
  View row = HStack(0, VerticalAlignment::center, std::move(labels));
  row.accessibilityHidden(true);
  return row;
}

View CalendarScreenParts::monthGrid() const {
  const std::vector<std::optional<Date>> cells = monthGridCells(shownMonth());
  // The column never counts as taller than the window, whatever its content made it.
  const double rowHeight =
      monthRowHeight(std::min(gridAreaHeight.get(), windowHeight), monthGridRowCount(cells.size()));
  Views content;
  for (const std::optional<Date>& cell : cells) {
    if (!cell) {
      // A clear rectangle of full row height takes up the column, so that the first day lands
      // under its weekday.
      View empty = Rectangle();
      empty.fill(DynamicColor(Color::clear())).frame({.height = rowHeight});
      content.push_back(std::move(empty));
    } else {
      content.push_back(dayCell(*cell, rowHeight));
    }
  }
  return LazyVGrid(std::vector<GridColumn>(7, GridColumn{}), std::move(content), 2);
}

// Gathers the day's entries once and uses the same lists for the preview and the spoken value, so
// both follow the filter. With a filter switched off its store is not asked at all.
View CalendarScreenParts::dayCell(Date day, double rowHeight) const {
  const Calendar calendar = Calendar::current();
  const CalendarFilter& shownFilter = filter.get();
  const std::vector<Occurrence> dayOccurrences = occurrences(day);
  const std::vector<ExternalEvent> external =
      shownFilter.apple ? model->appleCal->events(day) : std::vector<ExternalEvent>{};
  const std::vector<Exam> exams = shownFilter.exams ? model->exams.examsOn(day) : std::vector<Exam>{};
  const std::vector<Meetup> meetups = shownFilter.meetups ? model->meetups.meetupsOnDay(day) : std::vector<Meetup>{};
  const bool isToday = calendar.isSameDay(day, today);
  const bool isSelected = calendar.isSameDay(day, selectedDay());

  View number = Text(std::to_string(calendar.components(day).day))
                    .font(Font::system(TextStyle::body)
                              .weight(isToday || isSelected ? FontWeight::semibold : FontWeight::regular)
                              .monospacedDigit())
                    .foregroundStyle(isSelected ? Theme::accentForegroundColor()
                                     : isToday  ? Theme::shared().accentColor()
                                                : Theme::foregroundColor());
  View circle = Circle();
  // Selection wins over today: a selected day gets the filled circle and no ring, and today gets
  // the ring only while it is not selected.
  circle.fill(isSelected ? Theme::shared().accentColor() : DynamicColor(Color::clear()));
  View ring = Circle();
  ring.strokeBorder(isToday && !isSelected ? Theme::shared().accentColor() : DynamicColor(Color::clear()),
                    StrokeStyle{.width = 1.5});
  number.frame({.width = 34, .height = 34}).background(std::move(circle)).overlay(std::move(ring));

  View preview = EmptyView();
  if (rowHeight >= tallRowHeight) {
    // The order of these loops is the order of importance: chips are cut from the end, so external
    // events drop out first, then classes, meetups and exams.
    std::vector<CellChip> chips;
    for (const Exam& exam : exams)
      chips.push_back({.text = exam.subject, .color = model->examColor(exam.classSubject)});
    for (const Meetup& meetup : meetups)
      chips.push_back({.text = meetup.place.empty() ? "Meetup" : meetup.place, .color = Theme::shared().accentColor()});
    for (const Occurrence& occurrence : dayOccurrences)
      chips.push_back({.text = occurrence.item.subject,
                       .color = DynamicColor(occurrence.item.displayColor()),
                       .faded = occurrence.skipped});
    for (const ExternalEvent& event : external)
      chips.push_back({.text = event.title, .color = DynamicColor(event.color)});
    const ChipFit fit = dayChipFit(rowHeight, chips.size());
    Views stack;
    for (std::size_t index = 0; index < fit.shown; ++index) stack.push_back(chipView(chips[index]));
    if (fit.leftOut > 0)
      stack.push_back(Text("+" + std::to_string(fit.leftOut) + " more")
                          .font(Font::system(10, FontWeight::medium))
                          .foregroundStyle(Theme::mutedColor()));
    preview = VStack(3, HorizontalAlignment::center, std::move(stack));
    preview.padding(Edges::horizontal, 3);
  } else {
    preview = markerRow(*model, dayOccurrences, exams, meetups, external);
  }

  View label = VStack(4, HorizontalAlignment::center, {std::move(number), std::move(preview)});
  label.frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::top()})
      .frame({.height = rowHeight});

  // Built from the full lists, not from the chips that fit, so entries behind "+N more" are still
  // counted aloud.
  std::string value = classSummary(dayOccurrences);
  if (!exams.empty()) value += ", " + countText(exams.size(), " exam", " exams");
  if (!meetups.empty()) value += ", " + countText(meetups.size(), " meetup", " meetups");
  if (!external.empty()) value += ", " + std::to_string(external.size()) + " from Apple Calendar";

  // The action holds its own copy of the parts, because a tap can come after the object this
  // method ran on is gone.
  View button = Button(std::move(label), [parts = *this, day] {
    withAnimation(Animation::easeOut(0.15), [&] { parts.selectDay(day); });
  });
  button.accessibilityLabel(spokenDayText(day)).accessibilityValue(value).accessibilitySelected(isSelected);
  return button;
}

}  // namespace quorvel
