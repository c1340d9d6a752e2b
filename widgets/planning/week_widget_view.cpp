/*
 * Chooses which week the widget shows and arranges the grid, counts and dates for each family.
 * showsNextWeek makes the choice from the configuration and the entry's time; the title, the date
 * range, the summary and the grid all follow it, so they describe the same week. body returns
 * early with an invitation when the timetable is empty, otherwise fills one WeekGrid and adjusts
 * it per family. Each call works from the entry and the configuration alone.
 */
#include "widgets/planning/week_widget_view.h"

#include "model/clock_time.h"
#include "platform/time/calendar.h"
#include "platform/time/date_format.h"
#include "platform/ui/view/view_context.h"
#include "ui/theme/theme.h"
#include "widgets/glyphs/quor_glyph.h"
#include "widgets/kit/item_rows.h"
#include "widgets/kit/kit_labels.h"
#include "widgets/kit/shortcut_tiles.h"
#include "widgets/kit/widget_root.h"
#include "widgets/planning/planning_days.h"
#include "widgets/planning/week_grid.h"

namespace quorvel {

using namespace views;

namespace {

// Only a count of exactly 1 takes the singular.
std::string weekCounted(int count, const std::string& one, const std::string& many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The accent is read from the environment, which is at hand only while drawing, hence the
// Component around the glyph.
View weekMarkRow(QuorGlyphKind glyph, const std::string& text) {
  View mark = Component([glyph](ViewContext& context) {
    View drawn = QuorGlyph(glyph, 1.9).foregroundStyle(wAccent(context.environment()));
    return drawn.widgetAccentable().frame({.width = 12, .height = 12});
  });
  return HStack(
      5, VerticalAlignment::center,
      {std::move(mark), Text(text).font(Font::system(11, FontWeight::semibold)).lineLimit(1).minimumScaleFactor(0.8)});
}

View weekStat(const std::string& value, const std::string& label) {
  return VStack(0, HorizontalAlignment::leading,
                {Text(value).font(Font::system(15, FontWeight::semibold).monospacedDigit()),
                 Text(label).font(Font::system(10, FontWeight::medium)).foregroundStyle(Theme::mutedColor())});
}

}  // namespace

// An explicit choice wins at once. In automatic mode one class still to come, from today through
// Sunday, holds the current week; today's classes count only while their end is later than now, so
// one ending this very minute is over. Events, exams and meetups are not consulted.
bool WeekWidgetView::showsNextWeek(WWeekChoice choice) const {
  if (choice == WWeekChoice::thisWeek) return false;
  if (choice == WWeekChoice::next) return true;
  const std::int64_t now = entry.wholeMinute();
  for (std::int64_t day = entry.day; day <= 6; ++day)
    for (const ClassItem& item : entry.classes(day))
      if (day != entry.day || minutesSinceMidnight(item.end) > now) return false;
  // Having no classes left is not enough before Friday evening: on a Thursday the week stays. Day
  // 4 is Friday and 1079 is 17:59, so the turn comes at 18:00; on Saturday and Sunday the hour
  // does not matter.
  return (entry.day == 4 && now > 1079) || entry.day >= 5;
}

// Must pick the same Monday as WeekGrid::weekStart, since the counts and dates come from here and
// the columns from there.
Date WeekWidgetView::weekStart(bool next) const {
  const Date monday = entry.dayDate(-static_cast<int>(entry.day));
  return next ? Calendar::current().addingDays(7, monday) : monday;
}

// Goes through all seven days, even when the grid hides the weekend. The order of the tests
// matters: exams and meetups are taken out first, and a class that is not live adds to `cancelled`
// but neither to `classes` nor to `minutes`. Events and day-off rows match no branch and are not
// counted. Classes of 09:00 to 10:30 and 13:00 to 15:00 give 90 + 120 = 210 minutes.
WeekSummary WeekWidgetView::summary() const {
  const WContentFlags flags{.classes = true,
                            .events = true,
                            .exams = true,
                            .meetups = true,
                            .apple = false,
                            .showSkipped = true,
                            .changes = false};
  const Date monday = weekStart(showsNextWeek(config.week.value));
  WeekSummary counts;
  for (int i = 0; i < 7; ++i)
    for (const WItem& item : entry.items(Calendar::current().addingDays(i, monday), flags)) {
      if (item.kind == WItem::Kind::exam) ++counts.exams;
      else if (item.kind == WItem::Kind::meetup) ++counts.meetups;
      else if (item.kind == WItem::Kind::cls && !isLive(item)) ++counts.cancelled;
      else if (item.kind == WItem::Kind::cls) {
        ++counts.classes;
        counts.minutes += item.end.value_or(0) - item.start.value_or(0);
      }
    }
  return counts;
}

// Runs from Monday to the Sunday six days later, however many columns the grid shows.
std::string WeekWidgetView::rangeText() const {
  static const DateFormat dayAndMonth = DateFormat::skeleton("MMMd");
  const Date monday = weekStart(showsNextWeek(config.week.value));
  return dayAndMonth.format(monday) + " \u2013 " + dayAndMonth.format(Calendar::current().addingDays(6, monday));
}

// Any family other than medium and large falls through to the small layout at the end.
View WeekWidgetView::body() const {
  const bool small = family != WidgetFamily::systemMedium && family != WidgetFamily::systemLarge;
  // Only classes are looked at, so a timetable without them brings the invitation even when there
  // are events or exams.
  if (entry.data->classes.empty())
    return WInvite(QuorGlyphKind::snapTimetable, "Your week in one look",
                   "Snap your timetable and it appears here, to scale.", WAction::scanSchedule, "Snap timetable",
                   small ? InviteSize::compact : InviteSize::regular);
  const bool next = showsNextWeek(config.week.value);
  // Starts with the small family's values; the branches below override them before the grid is
  // passed on. `names` has an effect only where `labels` is turned on, as weekTile asks for both.
  WeekGrid grid{.entry = entry,
                .labels = false,
                .spacing = 4,
                .radius = 4,
                .next = next,
                .weekend = config.weekend.value,
                .marks = config.marks.value,
                .names = config.labels.value == WTileLabel::names};
  if (family == WidgetFamily::systemMedium) {
    const WeekSummary counts = summary();
    Views marks;
    if (counts.exams >= 1)
      marks.push_back(weekMarkRow(QuorGlyphKind::exam, weekCounted(counts.exams, "exam", "exams")));
    if (counts.meetups >= 1)
      marks.push_back(weekMarkRow(QuorGlyphKind::meet, weekCounted(counts.meetups, "meetup", "meetups")));
    if (counts.cancelled >= 1)
      marks.push_back(weekMarkRow(QuorGlyphKind::moon, std::to_string(counts.cancelled) + " cancelled"));
    // The class time appears only when there is no mark to list, so this slot of the column is
    // never blank.
    if (marks.empty())
      marks.push_back(Text(durationText(counts.minutes) + " of class")
                          .font(Font::system(11, FontWeight::medium))
                          .foregroundStyle(Theme::mutedColor()));
    View column = VStack(0, HorizontalAlignment::leading,
                         {WLabel(title()),
                          Text(std::to_string(counts.classes))
                              .font(Font::system(34, FontWeight::bold).monospacedDigit())
                              .tracking(-1)
                              .padding(Edges::top, 2),
                          Text(counts.classes == 1 ? "class" : "classes")
                              .font(Font::system(12, FontWeight::medium))
                              .foregroundStyle(Theme::mutedColor()),
                          Spacer(4), VStack(3, HorizontalAlignment::leading, std::move(marks))});
    grid.radius = 5;
    return HStack(16, VerticalAlignment::top,
                  {column.frame({.width = 92, .alignment = Alignment::leading()}),
                   WeekGridMini(grid).frame({.height = 126})})
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()});
  }
  if (family == WidgetFamily::systemLarge) {
    const WeekSummary counts = summary();
    grid.labels = true;
    grid.spacing = 5;
    grid.radius = 7;
    Views stats{weekStat(std::to_string(counts.classes), counts.classes == 1 ? "class" : "classes"),
                weekStat(durationText(counts.minutes), "in class")};
    // With marks switched off the grid draws no exams or meetups, so the footer leaves their
    // counts out too. The cancelled count does not depend on that setting.
    if (config.marks.value && counts.exams >= 1)
      stats.push_back(weekStat(std::to_string(counts.exams), counts.exams == 1 ? "exam" : "exams"));
    if (config.marks.value && counts.meetups >= 1)
      stats.push_back(weekStat(std::to_string(counts.meetups), counts.meetups == 1 ? "meetup" : "meetups"));
    if (counts.cancelled >= 1) stats.push_back(weekStat(std::to_string(counts.cancelled), "cancelled"));
    // The trailing spacer takes up the spare width and keeps the counts at the leading edge.
    stats.push_back(Spacer());
    View header =
        HStack(8, VerticalAlignment::firstTextBaseline,
               {Text(title()).font(Font::system(20, FontWeight::semibold)).tracking(-0.2), Spacer(),
                Text(rangeText()).font(Font::system(12, FontWeight::medium)).foregroundStyle(Theme::mutedColor())});
    return VStack(0, HorizontalAlignment::leading,
                  {std::move(header), WeekGridMini(grid).frame({.height = 236}).padding(Edges::top, 10),
                   HStack(14, VerticalAlignment::center, std::move(stats)).padding(Edges::top, 12)})
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()});
  }
  return VStack(10, HorizontalAlignment::leading, {WLabel(title()), WeekGridMini(grid).frame({.height = 102})})
      .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()});
}

}  // namespace quorvel
