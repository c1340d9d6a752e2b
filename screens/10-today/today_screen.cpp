/*
 * Builds the Today screen as one scrolling column, or as a dashboard with a main and a side column
 * when the environment is wide. Each evaluation computes one day state, which both layouts use to
 * choose cards and dates. The dashboard works in a loop: its views report their heights,
 * `updateMacPlan` turns these and the model's counts into a plan of how much the cards show, and a
 * changed plan leads to the next evaluation. A request to focus the free time ends in a delayed
 * scroll.
 */
#include "screens/10-today/today_screen.h"

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "model/app_clock.h"
#include "model/exam_store.h"
#include "model/schedule_store.h"
#include "model/weekday.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/pause.h"
#include "platform/runtime/task.h"
#include "platform/time/calendar.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "screens/10-today/friends_strip.h"
#include "screens/10-today/mac_exams_card.h"
#include "screens/10-today/mac_home.h"
#include "screens/10-today/mac_menu_card.h"
#include "screens/10-today/mac_next_day_card.h"
#include "screens/10-today/mac_pending_card.h"
#include "screens/10-today/mac_plans_card.h"
#include "screens/10-today/next_class_card.h"
#include "screens/10-today/student_kit_banner.h"
#include "screens/10-today/today_texts.h"
#include "screens/10-today/today_timeline.h"
#include "screens/10-today/tutorial_card.h"
#include "screens/10-today/wide_dashboard_fitting.h"
#include "screens/20-kit-menu-feed/menu_today_card.h"
#include "stores/notification_feed_store.h"
#include "stores/onboarding_store.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/card_surface.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

constexpr int nextDayLimit = 2;
// Greets a student whose profile name has no word yet.
constexpr std::string_view fallbackFirstName = "friend";

using ScrollProxy = std::function<void(const std::string&, ScrollAnchor, bool)>;

// The layout state of the wide dashboard, kept while the screen lives.
struct DashboardState {
  // Starting at 900 gives the first evaluation a width to choose columns by; the measured one
  // replaces it after layout. The heights start at 0, meaning not yet reported.
  State<double> macWidth;
  State<double> macViewport;
  State<double> macHeaderHeight;
  State<double> macMainHeight;
  State<double> macSideHeight;
  State<MacHomePlan> macPlan;

  explicit DashboardState(ViewContext& context)
      : macWidth(context.state("macWidth", 900.0)),
        macViewport(context.state("macViewport", 0.0)),
        macHeaderHeight(context.state("macHeaderHeight", 0.0)),
        macMainHeight(context.state("macMainHeight", 0.0)),
        macSideHeight(context.state("macSideHeight", 0.0)),
        macPlan(context.state("macPlan", stackedMacPlan)) {}
};

bool isDone(const NextClassState& state) { return std::holds_alternative<NextClassState::Done>(state.value); }

// Today is empty or done: the main column's extra day cards start after the next class day.
int nextDaySkip(const AppModel& model, const NextClassState& state) {
  // After a finished day `mainColumn` already shows the next class day in a card of its own, so
  // one day is skipped to avoid showing it twice. While a meetup runs the state is not `Done`, so
  // a day with classes then skips none.
  return isDone(state) || model.schedule.classesOn(model.clock->dayStart(0)).empty() ? 1 : 0;
}

// `updateMacPlan`: a refit from the measurements and the model; written only on a change.
void updateMacPlan(AppModel& model, const DashboardState& dashboard) {
  const DashboardMeasurements measured{.viewport = dashboard.macViewport.get(),
                                       .header = dashboard.macHeaderHeight.get(),
                                       .main = dashboard.macMainHeight.get(),
                                       .side = dashboard.macSideHeight.get()};
  const DashboardCounts counts{.exams = static_cast<int>(model.exams.upcoming(model.clock->dayStart(0)).size()),
                               .unread = model.feed.unreadCount(),
                               .plans = static_cast<int>(MacPlansCard::plans(model, Clock::shared().now()).size())};
  std::vector<int> dayClassCounts;
  // Up to `nextDayLimit` days are counted whatever `plan.days` is now, so the fit also sees days
  // the current plan leaves out. The state is computed anew because this runs from geometry
  // callbacks, when the state of the evaluation may be old.
  for (const TodayScreen::NextDay& day :
       TodayScreen::nextDays(model, nextDaySkip(model, nextClassState(model)), nextDayLimit))
    dayClassCounts.push_back(static_cast<int>(model.schedule.classesOn(day.date).size()));
  const std::optional<MacHomePlan> plan = fittedMacPlan(measured, dashboard.macPlan.get(), counts, dayClassCounts);
  // A new plan can change the column heights, whose callbacks lead back here. Not writing an equal
  // plan lets that loop come to rest.
  if (plan && *plan != dashboard.macPlan.get()) dashboard.macPlan.set(*plan);
}

// The proxy is taken by value because `focusFreeGap` returns before the pause is over; a reference
// would then dangle.
Awaitable<void> scrollToFreeGapLater(ScrollProxy scroll) {
  // An interrupted wait scrolls all the same.
  co_await pause(0.35);
  scroll("free-gap", ScrollAnchor::center, true);
}

// `focusFreeGap`: the app model asked for the free time; the flag is cleared at once.
void focusFreeGap(AppModel& model, const ScrollProxy& scroll) {
  if (!model.todayFocusPending.get()) return;
  // Clearing comes before the task starts. The change handler that this sets off returns at the
  // check above, and a request seen by both handlers scrolls once.
  model.todayFocusPending.set(false);
  model.startTask(scrollToFreeGapLater(scroll));
}

enum class HeaderWidth { compact, wide };

View greetingHeader(const AppModel& model, ViewContext& context, HeaderWidth width) {
  const bool wide = width == HeaderWidth::wide;
  const std::string firstName = firstWord(model.profile.profile().name).value_or(std::string(fallbackFirstName));
  // The text runs take a fixed color, so the dynamic one is resolved for the current traits in
  // each evaluation.
  const Color foreground = Theme::foregroundColor().resolved(context.environment().colorTraits());
  View title = Text(std::vector<TextRun>{
      {.text = model.clock->greeting() + ",", .color = foreground.opacity(0.55)},
      {.text = " " + firstName, .color = foreground},
  });
  title.font(Font::system(52, FontWeight::semibold)).tracking(-1.2).fixedSize(Axis::vertical).accessibilityHeader();
  View row = HStack(12, VerticalAlignment::top, {std::move(title), Spacer(0)});
  row.frame({.maxWidth = infinity}).padding(Edges::horizontal, 20).padding(Edges::vertical, wide ? 0 : 8);
  return row;
}

View addScheduleCard(AppModel& model) {
  View icon = views::Image("calendar").font(Font::system(22)).foregroundStyle(Theme::foregroundColor());
  icon.frame({.width = 48, .height = 48}).background(Circle().fill(Theme::elevatedColor()));
  View scan =
      buttonStyle(Button(HStack(8, VerticalAlignment::center, {views::Image("doc.viewfinder"), Text("Scan schedule")}),
                         [&model] { model.presentSheet(AppSheet{AppSheet::Scan{ScanMode::replace}}); }),
                  PrimaryButtonStyle{.minHeight = 44, .fullWidth = false});
  View column = VStack(0, HorizontalAlignment::center, {
      std::move(icon),
      Text("Add your schedule")
          .font(Font::system(TextStyle::title3).weight(FontWeight::semibold))
          .tracking(-0.2)
          .padding(Edges::top, 12),
      Text("Choose a photo of your timetable and we will build your week from it.")
          .font(Font::system(TextStyle::footnote))
          .foregroundStyle(Theme::mutedColor())
          .multilineTextAlignment(HorizontalAlignment::center)
          .padding(Edges::top, 6),
      std::move(scan).padding(Edges::top, 16),
  });
  column.padding(EdgeInsets{32, 24, 32, 24}).frame({.maxWidth = infinity});
  return cardSurface(std::move(column), Theme::surfaceColor(), 20);
}

// The callbacks run on a later tap, when the evaluation that built the card is over. The state is
// therefore captured by value, while the model is captured by reference and must outlive the card.
View nextClassCard(AppModel& model, const NextClassState& state) {
  return NextClassCard{
      .state = state,
      .onMeetup = [&model](const MeetupNow& meetup) { model.presentSheet(AppSheet{AppSheet::Invitation{meetup.id}}); },
      .onClassmates =
          [&model, state](const ClassItem& item) {
            // Only items with an event id pass their start and end on; a timetable class leaves
            // the window empty.
            std::optional<EventWindow> window;
            if (item.id.starts_with("event-")) window = EventWindow{.start = item.start, .end = item.end};
            model.presentSheet(
                AppSheet{AppSheet::Classmates{item.subject, TodayScreen::itemDate(model, item, state), window}});
          },
  }
      .body();
}

// The next-class card shows for a timetable, or for a meetup running without one.
bool showsNextClass(const AppModel& model, const NextClassState& state) {
  return !model.schedule.classes().empty() || std::holds_alternative<NextClassState::InMeetup>(state.value);
}

View phoneLayout(AppModel& model, ViewContext& context, const NextClassState& state) {
  Views items{greetingHeader(model, context, HeaderWidth::compact)};
  if (!model.onboarding.state().checklistDismissed)
    items.push_back(TutorialCard{}.body().padding(Edges::horizontal, 20));
  if (showsNextClass(model, state)) items.push_back(nextClassCard(model, state).padding(Edges::horizontal, 20));
  else if (!model.isTutorialExpanded()) items.push_back(addScheduleCard(model));
  items.push_back(FriendsStrip{}.body().padding(Edges::horizontal, 20));
  if (model.menuAvailable()) items.push_back(MenuTodayCard().padding(Edges::horizontal, 20));
  if (StudentKitBanner::shown(model)) items.push_back(StudentKitBanner{}.body().padding(Edges::horizontal, 20));
  Views timeline;
  if (!model.schedule.classes().empty()) timeline.push_back(TodayTimeline{}.body());
  items.push_back(VStack(0, HorizontalAlignment::center, std::move(timeline)));

  View column = VStack(12, HorizontalAlignment::center, std::move(items));
  column.frame({.maxWidth = infinity}).padding(Edges::bottom, 24);
  View scroll = ScrollView(Axis::vertical, {std::move(column)});
  scroll.scrollIndicators(false).scrollBounceBasedOnSize();
  return scroll;
}

View mainColumn(AppModel& model, const NextClassState& state, const MacHomePlan& plan) {
  Views items;
  if (!model.onboarding.state().checklistDismissed) items.push_back(TutorialCard{}.body());
  if (showsNextClass(model, state)) {
    items.push_back(nextClassCard(model, state));
    const auto* done = std::get_if<NextClassState::Done>(&state.value);
    // `Done` also stands for an empty week, with a count of 0 and nothing upcoming. The checks
    // leave that case, and a finished day with nothing ahead, to the timeline, and keep an empty
    // `upcoming` from being read.
    if (done && done->classCount >= 1 && done->upcoming) {
      items.push_back(MacNextDayCard{.label = done->upcoming->label,
                                     .date = TodayScreen::itemDate(model, done->upcoming->item, state)}
                          .body());
    } else {
      View timeline = VStack(0, HorizontalAlignment::center, {TodayTimeline{}.body()});
      // The area around the columns is padded by 20 on each side. The negative padding lets the
      // timeline reach past it, as `phoneLayout` also adds the timeline without that padding.
      timeline.frame({.maxWidth = infinity}).padding(Edges::horizontal, -20);
      items.push_back(std::move(timeline));
    }
    // With classes on Tuesday, Wednesday and Thursday after a finished Monday, Tuesday has its
    // card above, and a plan of 2 days adds Wednesday and Thursday. Labels cannot repeat within
    // seven days ahead, which keeps the ids unique.
    for (const TodayScreen::NextDay& day : TodayScreen::nextDays(model, nextDaySkip(model, state), plan.days))
      items.push_back(MacNextDayCard{.label = day.label, .date = day.date}.body().id("day-" + day.label));
  } else if (!model.isTutorialExpanded()) {
    items.push_back(addScheduleCard(model));
  }
  if (model.menuAvailable()) items.push_back(MacMenuCard{}.body());
  if (StudentKitBanner::shown(model)) items.push_back(StudentKitBanner{}.body());
  View column = VStack(24, HorizontalAlignment::leading, std::move(items));
  column.frame({.maxWidth = infinity, .alignment = Alignment::topLeading()});
  return column;
}

View sideColumn(const MacHomePlan& plan) {
  View column = VStack(24, HorizontalAlignment::leading, {
      MacPendingCard{.notifications = plan.notifications}.body(),
      MacExamsCard{.count = plan.exams}.body(),
      VStack(8, HorizontalAlignment::leading, {MacSectionTitle{.text = "Friends"}.body(), FriendsStrip{}.body()}),
      MacPlansCard{.count = plan.plans}.body(),
  });
  column.frame({.maxWidth = infinity, .alignment = Alignment::topLeading()});
  return column;
}

View wideLayout(AppModel& model, ViewContext& context, const NextClassState& state) {
  const DashboardState dashboard(context);
  const DashboardColumns columns = dashboardColumns(dashboard.macWidth.get());
  // Stacked columns do not report their heights, so a fitted plan would rest on old numbers; the
  // fixed plan is used instead.
  const MacHomePlan plan = columns.stacked ? stackedMacPlan : dashboard.macPlan.get();
  // Builds the callback for one height field, chosen by a pointer to member. The state handles are
  // captured by value, as the callback outlives `dashboard`. Each report stores its height before
  // refitting, so the fit reads the new one.
  const auto measuredHeight = [&model, dashboard](State<double> DashboardState::* field) {
    return [&model, dashboard, field](Size size) {
      (dashboard.*field).set(size.height);
      updateMacPlan(model, dashboard);
    };
  };

  View area;
  if (columns.stacked) {
    area = VStack(24, HorizontalAlignment::center, {mainColumn(model, state, plan), sideColumn(plan)});
  } else {
    View main = mainColumn(model, state, plan);
    main.onGeometryChange(measuredHeight(&DashboardState::macMainHeight))
        .frame({.maxWidth = infinity, .alignment = Alignment::topLeading()});
    View side = sideColumn(plan);
    side.onGeometryChange(measuredHeight(&DashboardState::macSideHeight))
        .frame({.width = columns.sideWidth, .alignment = Alignment::top()});
    area = HStack(32, VerticalAlignment::top, {std::move(main), std::move(side)});
  }
  // Modifiers apply from the inside out: the width is taken before the padding and leaves out its
  // 40 points, so it is what the two columns and their gap have to share.
  area.frame({.maxWidth = infinity})
      .onGeometryChange([macWidth = dashboard.macWidth](Size size) { macWidth.set(size.width); })
      .padding(EdgeInsets{28, 20, 0, 20});

  View header = greetingHeader(model, context, HeaderWidth::wide);
  header.onGeometryChange(measuredHeight(&DashboardState::macHeaderHeight));
  View content = VStack(4, HorizontalAlignment::center, {std::move(header), std::move(area)});
  content.frame({.maxWidth = 1500}).frame({.maxWidth = infinity}).padding(EdgeInsets{34, 0, 24, 0});
  View scroll = ScrollView(Axis::vertical, {std::move(content)});
  // Attached to the scroll view and not to its content, this reports the visible height that the
  // columns are fitted to.
  scroll.scrollIndicators(false).onGeometryChange(measuredHeight(&DashboardState::macViewport));
  return scroll;
}

}  // namespace

// Collects up to skip + limit class days and then drops the skipped ones, so skipping does not
// reduce the number returned while enough class days lie ahead.
std::vector<TodayScreen::NextDay> TodayScreen::nextDays(const AppModel& model, int skip, int limit) {
  if (limit < 1) return {};
  std::vector<NextDay> days;
  const Calendar calendar = Calendar::current();
  for (int offset = 1; offset <= lookAheadDays && static_cast<int>(days.size()) < skip + limit; ++offset) {
    const Date day = model.clock->dayStart(offset);
    if (model.schedule.classesOn(day).empty()) continue;
    days.push_back({.label = offset == 1 ? "Tomorrow" : std::string(weekdayNames[weekdayIndex(calendar.weekday(day))]),
                    .date = day});
  }
  // Fewer days than `skip` may have been found; the minimum keeps the erase within the list and
  // leaves it empty. The maximum stops a negative skip from turning into a huge unsigned number.
  days.erase(days.begin(), days.begin() + std::min(static_cast<std::size_t>(std::max(skip, 0)), days.size()));
  return days;
}

// An item carries a weekday and no date, so the date is found from the state. For a finished or
// empty day the search begins tomorrow: on a Monday, an item with day 0 gives offset 7, next
// Monday, and not today.
Date TodayScreen::itemDate(const AppModel& model, const ClassItem& item, const NextClassState& state) {
  if (!std::holds_alternative<NextClassState::Done>(state.value) &&
      !std::holds_alternative<NextClassState::Later>(state.value))
    return model.clock->dayStart(0);
  const Calendar calendar = Calendar::current();
  for (int offset = 1; offset <= lookAheadDays; ++offset) {
    const Date day = model.clock->dayStart(offset);
    if (weekdayIndex(calendar.weekday(day)) == item.day) return day;
  }
  // Seven offsets in a row meet each weekday once, so this is reached only by an item whose day is
  // no weekday index.
  return model.clock->dayStart(0);
}

View TodayScreen::body() const {
  return Component([](ViewContext& context) {
    AppModel& model = appModel(context);
    // One state per evaluation, handed to every place that needs it.
    const NextClassState state = nextClassState(model);
    const bool wide = context.environment().isWide;
    View content = wide ? wideLayout(model, context, state) : phoneLayout(model, context, state);
    const ScrollProxy scroll = context.scrollProxy();
    // Both handlers are needed: the request may be set before the screen appears or while it is
    // already showing.
    content.background(Theme::backgroundColor())
        .navigationBarHidden(true)
        .onAppear([&model, scroll] { focusFreeGap(model, scroll); })
        .onChange(model.todayFocusPending.get(),
                  [&model, scroll](const bool&, const bool&) { focusFreeGap(model, scroll); });
    return NavigationStack(std::move(content));
  });
}

}  // namespace quorvel
