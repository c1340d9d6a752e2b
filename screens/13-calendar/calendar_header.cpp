// The calendar header: date range, filter, view and previous/next controls, the period
// title, the new-event buttons, and one day's action buttons for the agenda.
#include "app/model/app_sheet.h"
#include "model/day_key.h"
#include "model/schedule_store.h"
#include "platform/foundation/uuid.h"
#include "screens/13-calendar/calendar_screen_parts.h"
#include "ui/kit/glass_icon_button.h"
#include "ui/kit/glass_pair_button.h"
#include "ui/kit/mac_header_controls.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

// Ties a row of the filter panel to one flag of CalendarFilter. The member pointer lets a single
// row builder read and write any of the flags.
struct FilterSwitch {
  const char* label;
  const char* symbol;
  bool CalendarFilter::* field;
};

// The panel lists its rows in table order, so a new flag gets a switch by adding an entry here or
// in `hideSwitches`.
constexpr FilterSwitch showSwitches[] = {
    {"Classes", "book.closed", &CalendarFilter::classes},   {"Events", "figure.walk", &CalendarFilter::events},
    {"Exams", "checklist", &CalendarFilter::exams},         {"Meetups", "person.2", &CalendarFilter::meetups},
    {"Apple Calendar", "calendar", &CalendarFilter::apple},
};
// These flags work the other way round from the ones above: switched on, they take entries away
// from the calendar.
constexpr FilterSwitch hideSwitches[] = {
    {"Cancelled", "xmark.circle", &CalendarFilter::hideCancelled},
    {"Skipped and not going", "moon.zzz", &CalendarFilter::hideNotGoing},
};

View heading(const char* text) {
  View label = Text(text)
                   .font(Font::system(TextStyle::footnote).weight(FontWeight::semibold))
                   .foregroundStyle(Theme::mutedColor());
  label.padding(Edges::bottom, 2);
  return label;
}

View paddedDivider() {
  View line = Divider();
  line.padding(Edges::vertical, 6);
  return line;
}

// Builds a draft and stores nothing; the caller hands it to the event sheet. The day is kept as a
// key such as "2025-03-14", not as a moment in time, and the fresh id keeps the draft from
// colliding with an existing event.
CalendarEvent newEventOn(Date day) {
  CalendarEvent event;
  event.id = makeUUID();
  event.date = dayFormatter().format(day);
  event.start = "10:00";
  event.end = "11:00";
  event.color = SubjectColor::sky;
  event.status = "planned";
  return event;
}

}  // namespace

Views CalendarScreenParts::header() const {
  Views parts{headerControls(), headerTitle()};
  // Without new-event buttons the title keeps no gap on its trailing side, as with a
  // trailing group of no width.
  if (showsNewEventButtons()) parts.push_back(newEventButtons());
  return parts;
}

bool CalendarScreenParts::showsNewEventButtons() const {
  // False in one case: the wide month layout with something to show. A wide month with nothing to
  // show still gets the buttons, since `!hasNothingToShow()` is then false and the whole condition
  // turns true.
  return !(wide && kind.get() == CalendarViewKind::month && !hasNothingToShow());
}

View CalendarScreenParts::headerControls() const {
  const CalendarFilter& current = filter.get();
  // Compares the whole filter with a default one, so a single changed flag, in either group of
  // switches, marks the button as on.
  const bool atDefaults = current == CalendarFilter{};
  View filterButton = MacHeaderPopover("line.3.horizontal.decrease", atDefaults ? "Filter" : "Filter · on",
                                       atDefaults ? Theme::foregroundColor() : Theme::shared().accentColor(),
                                       [parts = *this] { return parts.filterPanel(); },
                                       {.label = "Filter", .value = atDefaults ? "Off" : "On"});

  const CalendarKindInfo& info = kindInfo(kind.get());
  View viewButton = MacHeaderMenu(info.symbol, "View · " + info.title, Theme::foregroundColor(), MenuOnChoice::closes,
                                  viewMenuItems(), {.label = "Change view, now " + info.title});

  // Makes the action for one arrow. `count` is captured by value because the tap comes long after
  // this call; -1 goes back one period and 1 goes forward.
  auto stepBy = [parts = *this](int count) {
    return [parts, count] { withAnimation(Animation::easeOut(0.2), [&] { parts.step(count); }); };
  };
  return HStack(8, VerticalAlignment::center,
                {GlassIconButton("calendar.badge.clock", "Date range", 44, HoverTitle::slidesOut,
                                 [model = model] { model->presentSheet(AppSheet{AppSheet::Plain::planSettings}); }),
                 std::move(filterButton), std::move(viewButton),
                 GlassPairButton("chevron.left", "chevron.right", "Previous " + info.unit, "Next " + info.unit,
                                 stepBy(-1), stepBy(1))});
}

View CalendarScreenParts::headerTitle() const {
  View title = Text(periodTitle(position(), today))
                   .font(Font::system(TextStyle::title3).weight(FontWeight::semibold))
                   .tracking(-0.2)
                   .lineLimit(1)
                   .minimumScaleFactor(0.8);
  title.accessibilityHeader().onTapGesture([parts = *this] {
    // Tested at the tap and not when the title is built, so a tap on a title that already shows
    // today's period changes nothing and starts no animation.
    if (!isAwayFromToday(parts.position(), parts.today)) return;
    withAnimation(Animation::easeOut(0.2), [&] { parts.goToToday(); });
  });
  return title;
}

View CalendarScreenParts::newEventButtons() const {
  return HStack(8, VerticalAlignment::center,
                {GlassIconButton("photo.on.rectangle", "Event from a picture", 44, HoverTitle::slidesOut,
                                 [model = model] { model->presentSheet(AppSheet{AppSheet::Plain::scanEvent}); }),
                 GlassIconButton("plus", "New event", 44, HoverTitle::slidesOut,
                                 [parts = *this] { parts.createEventOn(parts.selectedDay()); })});
}

View CalendarScreenParts::filterPanel() const {
  // A snapshot that only decides whether the reset row is shown; the switches read the live filter
  // through their bindings.
  const CalendarFilter current = filter.get();
  auto switchRow = [parts = *this](const FilterSwitch& entry) {
    Binding<bool> isOn([filter = parts.filter, field = entry.field] { return filter.get().*field; },
                       [parts, field = entry.field](bool on) {
                         // Starts from the filter as it is now, not from the panel's snapshot.
                         // Writing back an older copy would undo switches flipped since the panel
                         // was built.
                         CalendarFilter changed = parts.filter.get();
                         changed.*field = on;
                         parts.setFilter(changed);
                       });
    View toggle = Toggle(Label(entry.label, entry.symbol), std::move(isOn));
    toggle.tint(Theme::shared().controlTintColor());
    return toggle;
  };
  Views rows{heading("Show")};
  for (const FilterSwitch& entry : showSwitches) rows.push_back(switchRow(entry));
  rows.push_back(paddedDivider());
  rows.push_back(heading("Hide"));
  for (const FilterSwitch& entry : hideSwitches) rows.push_back(switchRow(entry));
  if (current != CalendarFilter{}) {
    rows.push_back(paddedDivider());
    View reset = Button(Label("Show everything", "arrow.counterclockwise"),
                        [parts = *this] { parts.setFilter(CalendarFilter{}); });
    reset.foregroundStyle(Theme::shared().accentColor());
    rows.push_back(std::move(reset));
  }
  View panel = VStack(4, HorizontalAlignment::leading, std::move(rows));
  panel.padding(16).frame({.width = 270});
  return panel;
}

// Layout choices come first, then the way back to today when the calendar is elsewhere, then
// actions on one day. That last group needs the day layout, the one in which the menu can say
// "This day" without doubt.
Views CalendarScreenParts::viewMenuItems() const {
  Views items{heading("View")};
  for (CalendarViewKind option : allCalendarViewKinds) {
    const CalendarKindInfo& info = kindInfo(option);
    View button = Button(Label(info.title, info.symbol),
                         [parts = *this, option] { parts.apply(switchedKind(parts.position(), parts.today, option)); });
    button.accessibilitySelected(option == kind.get());
    items.push_back(std::move(button));
  }
  if (isAwayFromToday(position(), today)) {
    items.push_back(Divider());
    items.push_back(Button(Label("Go to today", "arrow.uturn.backward"),
                           [parts = *this] { withAnimation(Animation::easeOut(0.2), [&] { parts.goToToday(); }); }));
  }
  if (kind.get() == CalendarViewKind::day) {
    const Date day = selectedDay();
    const std::string dayKey = dayFormatter().format(day);
    items.push_back(Divider());
    items.push_back(heading("This day"));
    const PlanSnapshot& snapshot = model->schedule.overrides.snapshot();
    // `range` points into the snapshot, so the action below copies the id and not the pointer.
    // Removing by id lifts the whole range: for days off from the 10th to the 14th, doing it on
    // the 12th brings back all five days.
    if (const DayOffRange* range = snapshot.rangeContaining(dayKey)) {
      // Ranges made by cancelDayClasses carry no label, so the row needs words of its own and
      // reads: Remove "no class".
      const std::string label = range->label.empty() ? "no class" : range->label;
      items.push_back(Button(Label("Remove \"" + label + "\"", "arrow.uturn.backward"),
                             [model = model, id = range->id] { model->schedule.overrides.removeRange(id); }));
    } else {
      items.push_back(
          Button(Label("No class this day", "moon.zzz"), [parts = *this, dayKey] { parts.cancelDayClasses(dayKey); }));
    }
    items.push_back(Divider());
    items.push_back(Button(Label("Schedule dates and days off", "calendar.badge.clock"),
                           [model = model] { model->presentSheet(AppSheet{AppSheet::Plain::planSettings}); }));
  }
  return items;
}

// Works on the `day` passed in, whatever day is selected. The choice between restoring and
// cancelling follows the same lookup as the menu in viewMenuItems, so change the two together.
Views CalendarScreenParts::dayActions(Date day) const {
  const std::string dayKey = dayFormatter().format(day);
  Views buttons{
      GlassIconButton("photo.on.rectangle", "New event from a picture", 44, HoverTitle::hidden,
                      [parts = *this, day] { parts.createEventFromPicture(day); }),
      GlassIconButton("plus", "New event", 44, HoverTitle::hidden, [parts = *this, day] { parts.createEventOn(day); }),
  };
  const PlanSnapshot& snapshot = model->schedule.overrides.snapshot();
  if (const DayOffRange* range = snapshot.rangeContaining(dayKey)) {
    buttons.push_back(GlassIconButton("arrow.uturn.backward", "Restore this day's classes", 44, HoverTitle::hidden,
                                      [model = model, id = range->id] { model->schedule.overrides.removeRange(id); }));
  } else {
    buttons.push_back(GlassIconButton("xmark", "Cancel this day's classes", 44, HoverTitle::hidden,
                                      [parts = *this, dayKey] { parts.cancelDayClasses(dayKey); }));
  }
  return buttons;
}

void CalendarScreenParts::createEventOn(Date day) const {
  model->presentSheet(AppSheet{AppSheet::Event{.event = newEventOn(day), .isNew = true}});
}

// The scan sheet is opened without a day, and a picture that names none falls back to the selected
// day. The day is therefore selected before the sheet opens, and the month moves with it so that
// the selection stays in view.
void CalendarScreenParts::createEventFromPicture(Date day) const {
  selected.set(day);
  month.set(monthStart(day));
  model->presentSheet(AppSheet{AppSheet::Plain::scanEvent});
}

// Adds a day off that starts and ends on the same key and leaves the classes themselves alone,
// which is why removing the range is enough to restore them. Both callers get here only when no
// range contains the day; the new id makes this a new range instead of a change to an existing
// one.
void CalendarScreenParts::cancelDayClasses(const std::string& dayKey) const {
  DayOffRange range;
  range.id = makeUUID();
  range.start = dayKey;
  range.end = dayKey;
  model->schedule.overrides.upsertRange(range);
}

}  // namespace quorvel
