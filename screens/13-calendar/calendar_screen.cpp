/*
 * Builds the calendar tab and carries out its actions. Each render of CalendarScreen gathers the
 * model, today and the state slots into one CalendarScreenParts value, and the header bar, the
 * body and the tasks are all built from it. Navigation goes one way: the current position goes
 * through a pure move, and apply writes back what differs, which leads to the next render.
 * hasNothingToShow decides for the header, the body and the swipe alike whether there is a
 * calendar at all. Two tasks tie the page to the model: one takes a requested day, the other loads
 * device events for the month shown.
 */
#include "screens/13-calendar/calendar_screen.h"

#include <cmath>
#include <memory>

#include "app/model/app_model_key.h"
#include "app/model/app_sheet.h"
#include "model/app_clock.h"
#include "model/exam_store.h"
#include "model/schedule_store.h"
#include "platform/runtime/task.h"
#include "platform/time/calendar.h"
#include "platform/ui/view/view_context.h"
#include "screens/12-calendar/apple_event_sheet.h"
#include "screens/12-calendar/calendar_day_view.h"
#include "screens/12-calendar/calendar_full_month.h"
#include "screens/12-calendar/calendar_list_view.h"
#include "screens/12-calendar/calendar_week_view.h"
#include "screens/12-calendar/calendar_year_view.h"
#include "screens/13-calendar/calendar_screen_parts.h"
#include "screens/13-calendar/controls_and_title_layout.h"
#include "screens/15-exams/exams_page.h"
#include "stores/meetup_store.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/card_surface.h"
#include "ui/kit/empty_state_view.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

// Writes only the slots whose value differs, so a move that ends where it began changes no state.
// The view kind is also stored, and only on a real change, so stepping through periods does not
// touch the stored kind.
void CalendarScreenParts::apply(const CalendarPosition& moved) const {
  if (moved.selected != selected.get()) selected.set(moved.selected);
  if (moved.month != month.get()) month.set(moved.month);
  if (moved.kind != kind.get()) {
    kind.set(moved.kind);
    storeCalendarViewKind(moved.kind);
  }
}

// The slot and the stored copy change together, so a screen opened later loads the same filter. An
// equal filter returns early and saves nothing.
void CalendarScreenParts::setFilter(const CalendarFilter& changed) const {
  if (changed == filter.get()) return;
  filter.set(changed);
  CalendarFilter::save(changed);
}

// How far a step goes depends on the view kind in the position: with the month showing, step(1)
// goes from March to April, and in the day view from March 10 to March 11.
void CalendarScreenParts::step(int count) const { apply(stepped(position(), today, count)); }
void CalendarScreenParts::goToToday() const { apply(wentToToday(position(), today)); }
void CalendarScreenParts::show(Date day, CalendarViewKind in) const { apply(shown(position(), day, in)); }
// Writes the slot directly instead of going through apply, so the month and view kind slots stay
// as they are.
void CalendarScreenParts::selectDay(Date day) const { selected.set(day); }

std::vector<Occurrence> CalendarScreenParts::occurrences(Date day) const {
  return calendarOccurrences(*model, day, filter.get());
}

std::vector<DayEntry> CalendarScreenParts::entries(Date day) const { return dayEntries(*model, day, filter.get()); }

// Collects the day's rows source by source. Classes have no check here because occurrences already
// passes the filter down, while exams, meetups and device events are each switched here.
std::vector<AgendaRow> CalendarScreenParts::agendaRows(Date day) const {
  const CalendarFilter& shownFilter = filter.get();
  std::vector<AgendaRow> rows;
  // occurrences returns a new vector that lives as long as the loop, so its elements can be moved
  // into the rows.
  for (Occurrence& occurrence : occurrences(day)) rows.emplace_back(std::move(occurrence));
  if (shownFilter.exams)
    for (Exam& exam : model->exams.examsOn(day)) rows.emplace_back(std::move(exam));
  if (shownFilter.meetups)
    for (Meetup& meetup : model->meetups.meetupsOnDay(day)) rows.emplace_back(std::move(meetup));
  if (shownFilter.apple)
    for (ExternalEvent& event : model->appleCal->events(day)) rows.emplace_back(std::move(event));
  // Until here the rows stand grouped by source, with exams behind all classes whatever their
  // hours. The order is settled once, over the mixed list.
  sortAgendaRows(rows);
  return rows;
}

// Goes through the row that the entry came from, so an entry in the day, week or list layout opens
// the same way as an agenda row.
void CalendarScreenParts::openEntry(const DayEntry& entry) const { openRow(entry.source); }

// Looks at the stores and not at the filter, so hiding everything with the filter keeps the
// header, and with it the way to undo the filter. Device calendar events do not count either.
bool CalendarScreenParts::hasNothingToShow() const {
  if (!model->schedule.classes().empty()) return false;
  if (!model->schedule.overrides.events().empty()) return false;
  if (!model->exams.accepted().empty()) return false;
  // A meetup of one's own counts when it has no invitees or when at least one of them has not
  // declined. Someone else's counts only once it is accepted, so an unanswered invitation alone
  // leaves the empty state up.
  for (const Meetup& meetup : model->meetups.items()) {
    if (meetup.isMine) {
      if (meetup.invitees.empty()) return false;
      for (const MeetInvitee& invitee : meetup.invitees)
        if (invitee.status != MeetStatus::declined) return false;
    } else if (meetup.myStatus == MeetStatus::accepted) {
      return false;
    }
  }
  return true;
}

View CalendarScreenParts::headerBar() const {
  Views content;
  if (!hasNothingToShow() && !wide) {
    // A phone has no room for the controls, the title and the new-event buttons side by side:
    // the title takes a line of its own under the controls.
    Views parts = header();
    // Relies on the order that header() returns: controls first, title second, and the new-event
    // buttons third when there are any. The first two must be present, since they are taken
    // without a check.
    Views controls{std::move(parts[0]), Spacer(8)};
    if (parts.size() > 2) controls.push_back(std::move(parts[2]));
    View title = std::move(parts[1]);
    title.frame({.maxWidth = infinity});
    content.push_back(VStack(8, HorizontalAlignment::center,
                             {HStack(8, VerticalAlignment::center, std::move(controls)), std::move(title)}));
  } else if (!hasNothingToShow()) {
    View layout = ControlsAndTitleLayout(16, header());
    layout.frame({.maxWidth = infinity});
    content.push_back(std::move(layout));
  } else {
    // With nothing planned the bar has no controls but keeps its height and its fade.
    content.push_back(Spacer());
  }
  View bar = HStack(8, VerticalAlignment::center, std::move(content));
  // The backdrop fades the page into the content beneath, 16 pt below the header.
  View backdrop = Rectangle();
  // The page colour is solid down to 78 percent of the height and then fades out. At the minimum
  // height the bar is 30 + 44 + 8 = 82 pt and the backdrop 98 pt, so the fade starts about 76 pt
  // down. Hit testing is off so that the overhang does not take touches meant for the content
  // under it.
  backdrop.fill(LinearGradient{{{pageColor, 0}, {pageColor, 0.78}, {pageColor.opacity(0), 1.0}}})
      .padding(Edges::bottom, -16)
      .allowsHitTesting(false);
  // The bar reaches across the page or column, so that its three slots get their width.
  bar.environment<HeaderExpansionKey>(headerExpansion)
      .frame({.maxWidth = infinity, .minHeight = 44})
      .padding(EdgeInsets{.top = 30, .leading = 20, .bottom = 8, .trailing = 20})
      .background(std::move(backdrop));
  return bar;
}

namespace {

// Takes the weak pointer by value because the coroutine can outlast the button that started it.
// Once locked, the model is held across the wait for the access answer. The setting changes only
// after access is granted; a refusal leaves it as it was.
Awaitable<void> showAppleCalendar(std::weak_ptr<AppModel> weakModel) {
  const std::shared_ptr<AppModel> owner = weakModel.lock();
  if (!owner) co_return;
  if (!co_await owner->ensureCalendarAccess()) co_return;
  owner->appleCal->mutateSettings([](AppleCalendarSettings& stored) { stored.showApple = true; });
}

}  // namespace

// The offer shows only while it can still be accepted: not when device events are already on, not
// after "Not now", and not when access is denied or restricted, since the system does not ask
// again then.
View CalendarScreenParts::appleBannerBlock() const {
  const AppleCalendarSettings& settings = model->appleCal->settings();
  const EventAuthorizationStatus access = model->appleCal->access();
  if (settings.showApple || settings.bannerDismissed || access == EventAuthorizationStatus::denied ||
      access == EventAuthorizationStatus::restricted)
    return EmptyView();
  View title = Label("See your Apple Calendar here", "calendar.badge.plus")
                   .font(Font::system(TextStyle::body).weight(FontWeight::semibold));
  View text = Text("Show your other events next to your classes. They are read on this device and never uploaded.")
                  .font(Font::system(TextStyle::footnote))
                  .foregroundStyle(Theme::mutedColor());
  const WeakAppModel weakModel = model;
  View show = buttonStyle(Button("Show", [weakModel] { weakModel.start(showAppleCalendar(weakModel)); }),
                          TextButtonStyle{.color = Theme::shared().accentColor(), .fullWidth = false});
  View later = buttonStyle(
      Button("Not now",
             [model = model] {
               model->appleCal->mutateSettings([](AppleCalendarSettings& stored) { stored.bannerDismissed = true; });
             }),
      TextButtonStyle{.color = Theme::mutedColor(), .fullWidth = false});
  View buttons = HStack(4, VerticalAlignment::center, {std::move(show), std::move(later)});
  buttons.padding(Edges::top, 2);
  View stack = VStack(6, HorizontalAlignment::leading, {std::move(title), std::move(text), std::move(buttons)});
  stack.frame({.maxWidth = infinity, .alignment = Alignment::leading()}).padding(16);
  View card = cardSurface(std::move(stack), Theme::surfaceColor(), 20);
  // The outer margins belong to the banner itself, so they go away with it when an EmptyView takes
  // its place.
  card.padding(EdgeInsets{.top = 16, .leading = 20, .trailing = 20});
  return card;
}

namespace {

// The actions hold their own copies of the parts or the weak model, because the reference passed
// in ends with the render. The day for a new event is read when the button is tapped.
View emptyState(const CalendarScreenParts& parts) {
  const WeakAppModel model = parts.model;
  View view = EmptyStateView{.symbol = "calendar.badge.plus",
                             .title = "Nothing to show yet",
                             .message = "Add your weekly schedule first. It repeats here every week.",
                             .actionTitle = "Scan schedule",
                             .actionSymbol = "doc.viewfinder",
                             .secondaryTitle = "Add an event",
                             .secondaryAction = [parts] { parts.createEventOn(parts.selectedDay()); },
                             .more = {{"Event from a picture", "photo.on.rectangle",
                                       [model] { model->presentSheet(AppSheet{AppSheet::Plain::scanEvent}); }}},
                             .action = [model] { model->presentSheet(AppSheet{AppSheet::Scan{ScanMode::replace}}); }}
                  .body();
  View page = VStack({std::move(view)});
  page.frame({.maxWidth = infinity, .maxHeight = infinity});
  return page;
}

// The weekday row, grid, selected day's agenda and banner form one column, so on a phone they
// scroll together under the header.
View compactMonth(const CalendarScreenParts& parts) {
  View weekdays = parts.weekdayRow();
  weekdays.padding(EdgeInsets{.leading = 12, .bottom = 4, .trailing = 12});
  View grid = parts.monthGrid();
  grid.padding(Edges::horizontal, 20);
  View stack =
      VStack(0, HorizontalAlignment::center,
             {std::move(weekdays), std::move(grid), parts.daySection(parts.selectedDay()), parts.appleBannerBlock()});
  stack.padding(Edges::bottom, 24);
  return stack;
}

// The exams mode is tested before the empty state, so the exams page opens even when nothing is
// planned.
View mainContent(const CalendarScreenParts& parts) {
  AppModel& model = *parts.model;
  if (model.calendarMode.get() == CalendarMode::exams) {
    View scroller = ScrollView(Axis::vertical, {ExamsPage()});
    scroller.scrollIndicators(false);
    return scroller;
  }
  if (parts.hasNothingToShow()) return emptyState(parts);
  // The views load a day at a time, up to a year of them: one snapshot of the plan serves them all.
  auto plan = std::make_shared<const PlanSnapshot>(model.schedule.overrides.snapshot());
  // The callbacks share ownership of the snapshot, which keeps it alive after this function
  // returns. The plan stays as it was at this render, while the filter is read again on each call.
  auto entriesOf = [parts, plan](Date day) { return dayEntries(*parts.model, day, parts.filter.get(), *plan); };
  auto open = [parts](const DayEntry& entry) { parts.openEntry(entry); };
  switch (parts.kind.get()) {
    case CalendarViewKind::month: {
      if (!parts.wide) {
        View scroller = ScrollView(Axis::vertical, {compactMonth(parts)});
        scroller.scrollIndicators(false);
        return scroller;
      }
      // The split between grid and agenda depends on the width, which is known only at layout.
      return GeometryReader([parts](Size size) { return parts.monthWithAgenda(size.width); });
    }
    case CalendarViewKind::full: {
      View weekdays = parts.weekdayRow();
      weekdays.padding(EdgeInsets{.leading = 4, .bottom = 4, .trailing = 4});
      View month = CalendarFullMonth(parts.shownMonth(), parts.today, parts.selectedDay(), entriesOf,
                                     [parts](Date day) { parts.show(day, CalendarViewKind::day); });
      month.padding(Edges::bottom, 8);
      View page = VStack(0, HorizontalAlignment::center, {std::move(weekdays), std::move(month)});
      // The month fills what the header leaves; the page sizes a stack by its content otherwise.
      page.frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::top()})
          .padding(Edges::horizontal, 20);
      return page;
    }
    case CalendarViewKind::day: {
      // The day view gets a finished, sorted list for its one day, where the month, list and week
      // layouts get a callback and ask day by day.
      std::vector<DayEntry> dayList = parts.entries(parts.selectedDay());
      sortDayEntries(dayList);
      return CalendarDayView(parts.selectedDay(), std::move(dayList), parts.filtered(), open, 64, 36);
    }
    case CalendarViewKind::list:
      return CalendarListView(parts.shownMonth(), parts.today, entriesOf, parts.filtered(), open);
    case CalendarViewKind::week:
      return CalendarWeekView(
          weekDays(parts.position(), parts.today), entriesOf, open,
          [parts](Date day) { parts.show(day, CalendarViewKind::day); }, 44, 64);
    case CalendarViewKind::year: {
      const int year = Calendar::current().components(parts.shownMonth()).year;
      return CalendarYearView(
          year,
          [parts, plan](Date day) {
            // The year needs only a number for each day, so it asks for the count and not for the
            // entries.
            return static_cast<int>(dayEntryCount(*parts.model, day, parts.filter.get(), *plan));
          },
          [parts](Date day) { parts.show(day, CalendarViewKind::month); },
          [parts](Date day) { parts.show(day, CalendarViewKind::month); });
    }
  }
  // Each case above returns, so only a value without a case gets here.
  return EmptyView();
}

// A horizontal swipe of more than 70 pt that is at most half as steep moves one period.
void handleSwipe(const CalendarScreenParts& parts, Point translation) {
  // CalendarMode::month is the tab's normal mode, not the month layout, so swipes work in each
  // view kind. In the exams mode and the empty state there is no period to move.
  if (parts.model->calendarMode.get() != CalendarMode::month || parts.hasNothingToShow()) return;
  const double w = translation.x;
  const double h = translation.y;
  // Both limits are strict. A drag of (-80, 30) passes, since 80 > 70 and 30 < 40; (80, 45) is too
  // steep and (60, 0) too short.
  if (!(std::abs(w) > 70 && std::abs(h) < 0.5 * std::abs(w))) return;
  // Dragging left, a negative width, brings in the next period, as when turning a page.
  const int count = w >= 0 ? -1 : 1;
  withAnimation(Animation::easeOut(0.2), [&] { parts.step(count); });
}

// Takes the parts by value, because a coroutine's reference parameters could end before it does.
Awaitable<void> applyCalendarFocus(CalendarScreenParts parts) {
  const std::optional<Date> requested = parts.model->calendarFocus.get();
  if (!requested) co_return;
  // The request is cleared before it is applied, so it is served once. Clearing it also changes
  // the task's key to "focus-none", and a run under that key finds no request and ends at once.
  parts.model->calendarFocus.set(std::nullopt);
  parts.apply(focused(parts.position(), *requested));
}

Awaitable<void> loadDeviceEvents(CalendarScreenParts parts) {
  parts.model->appleCal->load(parts.shownMonth());
  co_return;
}

// The key names what a load depends on: the month, the switch, the access and each calendar's
// choice. A changed key starts the load again, so a new setting that affects loading has to be
// added here. A calendar "work" that is switched off adds "|work-".
std::string loadKey(const CalendarScreenParts& parts) {
  const AppleCalendarSettings& settings = parts.model->appleCal->settings();
  std::string key = std::to_string(parts.shownMonth().secondsSinceReferenceDate) +
                    (settings.showApple ? "|on" : "|off") +
                    (parts.model->appleCal->access() == EventAuthorizationStatus::fullAccess ? "|full" : "|none");
  for (const auto& [calendar, shown] : settings.calendarChoices) key += "|" + calendar + (shown ? "+" : "-");
  return key;
}

}  // namespace

View CalendarScreen() {
  return Component([](ViewContext& context) {
    AppModel& model = appModel(context);
    // The initializers must follow the order in which CalendarScreenParts declares its fields.
    // Today is cut to the start of the day, so the time of day does not enter date comparisons.
    const CalendarScreenParts parts{
        .model = WeakAppModel(model),
        .wide = context.environment().isWide,
        .today = Calendar::current().startOfDay(model.clock->date()),
        .pageColor = Theme::backgroundColor().resolved(context.environment().colorTraits()),
        .windowHeight = context.environment().windowSize.height,
        .selected = context.state("selected", std::optional<Date>{}),
        .month = context.state("month", std::optional<Date>{}),
        .filter = context.state("filter", CalendarFilter::load()),
        .kind = context.state("kind", storedCalendarViewKind()),
        .appleDetail = context.state("appleDetail", std::optional<ExternalEvent>{}),
        .showLibrary = context.state("showLibrary", false),
        .showCamera = context.state("showCamera", false),
        .readingPhoto = context.state("readingPhoto", ImageRef{}),
        .readingPhase = context.state("readingPhase", EventScanPhase::uploading),
        .readingFound = context.state("readingFound", std::optional<ScanEventRow>{}),
        .foundEvents = context.state("foundEvents", std::vector<ScanEventRow>{}),
        .choosingEvent = context.state("choosingEvent", false),
        .gridAreaHeight = context.state("gridAreaHeight", 0.0),
        .headerExpansion = context.state("headerExpansion", std::make_shared<HeaderExpansion>()).get(),
    };
    // In this layout the page's top inset stays empty, so the bar is not laid across grid and
    // agenda together. A wide screen with nothing planned still gets the bar over the full width.
    const bool headerInGridColumn =
        parts.wide && parts.kind.get() == CalendarViewKind::month && !parts.hasNothingToShow();

    // The page's own container carries the swipe and the tasks: a component's result
    // takes no modifiers of its own on the page.
    View content = ZStack(Alignment::top(), {mainContent(parts)});
    content.frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::top()})
        .onDrag(
            [parts](const DragValue& drag) {
              // Acts once, when the finger lifts; acting on the phases before that could move
              // several periods in one drag.
              if (drag.phase == DragPhase::ended) handleSwipe(parts, drag.translation);
            },
            30);
    content.id("calendar-page").background(Theme::backgroundColor()).navigationBarHidden(true);
    content.safeAreaInset(Edge::top, headerInGridColumn ? EmptyView() : parts.headerBar(), 0);
    // A view holds one task, so the focus and the device-calendar load sit on two views.
    const std::optional<Date> focus = model.calendarFocus.get();
    // The key carries the requested date, so a new request starts a new task even while the tab is
    // already showing.
    content.task("focus-" + (focus ? std::to_string(focus->secondsSinceReferenceDate) : std::string("none")),
                 [parts] { return applyCalendarFocus(parts); });

    // The sheet is open exactly while appleDetail holds an event. Closing it clears the slot; a
    // request to open it through the binding does nothing, as there would be no event to show.
    const Binding<bool> showsAppleDetail([detail = parts.appleDetail] { return detail.get().has_value(); },
                                         [detail = parts.appleDetail](bool shown) {
                                           if (!shown) detail.set(std::nullopt);
                                         });
    View screen = NavigationStack(std::move(content));
    // Leaving the tab, not coming to it, ends the exams mode: whoever opens the tab on the
    // exams (saved scanned exams, an "exams" link) sets the mode just before the tab shows.
    screen
        .onDisappear([model = &model] {
          if (model->calendarMode.get() == CalendarMode::exams) model->calendarMode.set(CalendarMode::month);
        })
        .task("load-" + loadKey(parts), [parts] { return loadDeviceEvents(parts); })
        .sheet(showsAppleDetail, [detail = parts.appleDetail]() -> View {
          // The slot is read again here and may already be empty while the sheet closes, hence the
          // EmptyView.
          const std::optional<ExternalEvent>& event = detail.get();
          return event ? AppleEventSheet(event->event) : EmptyView();
        });
    return parts.attachEventScan(std::move(screen));
  });
}

}  // namespace quorvel
