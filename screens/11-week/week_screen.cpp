/*
 * Builds the schedule screen: an empty state, or a header with day bar and buttons over the week
 * grid or a single day. Each render gathers the model's data and the stored view state into a
 * `WeekScreenState`, which the helper functions draw from and the button closures copy. Actions do
 * not change the schedule themselves; they set view state or ask the model to present a sheet. Two
 * measurements come back from layout and take effect on the next render: the day bar's frame,
 * which the wide grid aligns to, and the scroll area's height, which sets the hour height.
 */
#include "screens/11-week/week_screen.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/model/app_model_key.h"
#include "app/model/weak_app_model.h"
#include "model/app_clock.h"
#include "model/schedule_store.h"
#include "model/weekday.h"
#include "platform/foundation/uuid.h"
#include "platform/text/splitting.h"
#include "platform/time/calendar.h"
#include "platform/ui/view/view_context.h"
#include "screens/11-week/timeline_grid.h"
#include "screens/14-photo-input/photo_input.h"
#include "ui/kit/bar_segmented.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/empty_state_view.h"
#include "ui/kit/glass_icon_button.h"
#include "ui/kit/quor_segmented.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

// What one render of the screen knows and does; the actions run later on the main queue.
struct WeekScreenState {
  WeakAppModel model;
  bool wide;
  // The `State` members stand for values that outlive the render, which is why const methods and
  // copied closures can set them. `visible` and `todayIndex` are plain copies from the render that
  // made the struct.
  State<WeekView> view;
  State<int> day;
  State<std::optional<Rect>> dayBarFrame;
  State<double> areaHeight;
  State<bool> confirmReplace;
  State<std::string> resetText;
  std::vector<int> visible;
  int todayIndex = 0;

  bool isVisible(int weekday) const { return std::find(visible.begin(), visible.end(), weekday) != visible.end(); }
  // The stored day may be one that is no longer shown: with Monday to Friday visible, a stored 5
  // shows Monday. The stored value is left as it is.
  int shownDay() const { return isVisible(day.get()) ? day.get() : 0; }
  // On a Sunday with only Monday to Friday visible, this is Monday.
  int initialDay() const { return isVisible(todayIndex) ? todayIndex : 0; }

  // Entering the day view starts at today, whatever day was looked at before; choosing "1d" while
  // already there keeps the chosen day. The comparison has to come before `view.set`, which would
  // make it false.
  void setView(WeekView newView) const {
    if (newView == WeekView::day && view.get() != WeekView::day) day.set(initialDay());
    view.set(newView);
  }

  // Only fills in a draft for the sheet; nothing is added to the schedule here. The id is made
  // now, so the draft already has its identity when the sheet opens.
  void newClass() const {
    ClassItem item;
    item.id = makeUUID();
    // The week view has no chosen day, so today is proposed, even when today's weekday has no
    // column.
    item.day = view.get() == WeekView::day ? shownDay() : todayIndex;
    item.start = "10:00";
    item.end = "11:00";
    item.color = SubjectColor::coral;
    model->presentSheet(AppSheet{AppSheet::EditClass{.item = item, .isNew = true, .reviewing = false}});
  }

  void scan(ScanMode mode) const { model->presentSheet(AppSheet{AppSheet::Scan{mode}}); }
};

// Spaces and tabs around the word are ignored, but the case counts: " RESET " confirms and "reset"
// does not.
bool confirmsReset(const std::string& typed) { return text::trimmed(typed, text::TrimSet::spacesAndTabs) == "RESET"; }

std::string weekLabel(int todayIndex) {
  // The clamp keeps the array index within 0 to 6.
  return "Week, today is " + std::string(weekdayNames[static_cast<std::size_t>(std::clamp(todayIndex, 0, 6))]);
}

View reviewBanner(AppModel* model, std::size_t count) {
  // Gives "1 class needs review" but "3 classes need review".
  const std::string text = std::to_string(count) + (count == 1 ? " class needs" : " classes need") + " review";
  View dot = Circle().fill(Theme::shared().accentColor());
  dot.frame({.width = 8, .height = 8});
  View label = HStack(10, VerticalAlignment::center,
                      {std::move(dot),
                       Text(text)
                           .font(Font::system(TextStyle::body).weight(FontWeight::semibold))
                           .foregroundStyle(Theme::foregroundColor()),
                       Spacer(),
                       views::Image("chevron.right")
                           .font(Font::system(14, FontWeight::semibold))
                           .foregroundStyle(Theme::mutedColor())});
  label.padding(Edges::horizontal, 16)
      .frame({.minHeight = 48})
      .background(Theme::shared().accentColor().opacity(0.12), Shape::roundedRectangle(16));
  View banner = buttonStyle(Button(std::move(label),
                                   [model] {
                                     // The list is read again at the tap, since the count in the
                                     // label dates from the render. The last flagged class may
                                     // have been dealt with in between, and `front()` on an empty
                                     // vector is undefined.
                                     const std::vector<ClassItem> flagged = model->schedule.flaggedClasses();
                                     if (flagged.empty()) return;
                                     model->presentSheet(AppSheet{AppSheet::EditClass{
                                         .item = flagged.front(), .isNew = false, .reviewing = true}});
                                   }),
                            PressStyle{});
  banner.padding(EdgeInsets{.top = 4, .leading = 20, .bottom = 12, .trailing = 20});
  return banner;
}

// Beside "New class": a first scan of the timetable, or adding to it and replacing it once it has classes.
enum class ScheduleActions { firstScan, addOrReplace };

// Which buttons appear depends on whether there is something to lose: a first scan starts
// directly, while replacing goes through the alert in `WeekScreen`.
View actionButtons(const WeekScreenState& screen, ScheduleActions offered) {
  Views buttons{GlassIconButton("plus", "New class", 44, HoverTitle::slidesOut, [screen] { screen.newClass(); })};
  if (offered == ScheduleActions::addOrReplace) {
    buttons.push_back(GlassIconButton("plus.rectangle.on.rectangle", "Add classes from a picture", 44,
                                      HoverTitle::slidesOut, [screen] { screen.scan(ScanMode::add); }));
    buttons.push_back(
        GlassIconButton("arrow.triangle.2.circlepath", "Replace schedule", 44, HoverTitle::slidesOut, [screen] {
          // Cleared before the alert opens, so a RESET typed the last time does not leave its
          // button enabled.
          screen.resetText.set("");
          screen.confirmReplace.set(true);
        }));
  } else {
    buttons.push_back(GlassIconButton("doc.viewfinder", "Scan schedule", 44, HoverTitle::slidesOut,
                                      [screen] { screen.scan(ScanMode::replace); }));
  }
  return HStack(6, VerticalAlignment::center, std::move(buttons));
}

View viewPicker(const WeekScreenState& screen) {
  if (!screen.wide) {
    // The setter goes through `setView` instead of writing the state directly; otherwise switching
    // to the day view would not move to today.
    Binding<WeekView> selection([view = screen.view] { return view.get(); },
                                [screen](WeekView chosen) { screen.setView(chosen); });
    return QuorSegmented<WeekView>("View", {{WeekView::week, "7d"}, {WeekView::day, "1d"}}, selection,
                                   ControlSize::regular);
  }
  // This control works with numbers, so the week is 0 and the day 1, translated in both directions
  // here.
  View picker = BarSegmented(
      "View", {{0, "7d"}, {1, "1d"}}, screen.view.get() == WeekView::week ? 0 : 1, SegmentLock::open, std::nullopt,
      [screen](std::int64_t chosen) { screen.setView(chosen == 0 ? WeekView::week : WeekView::day); });
  picker.frame({.height = 52});
  return picker;
}

// The weekday segments of a day bar: full names, short names or first letters.
enum class DayNames { full, short_, initial };

// One bar serves both views. In the day view it selects the shown day; in the week view it is
// locked, selects nothing and marks today instead.
View dayBar(const WeekScreenState& screen, DayNames names) {
  std::vector<std::pair<std::int64_t, std::string>> options;
  for (int weekday : screen.visible) {
    const auto index = static_cast<std::size_t>(std::clamp(weekday, 0, 6));
    std::string name(names == DayNames::full ? weekdayNames[index] : weekdayShortNames[index]);
    // Takes one byte, which is a whole letter as long as the names begin with an ASCII one.
    // Tuesday and Thursday both become "T".
    if (names == DayNames::initial) name = name.substr(0, 1);
    // The option's value is the weekday number and not its position, so a choice can be stored in
    // `day` as it comes.
    options.emplace_back(weekday, std::move(name));
  }
  const bool dayView = screen.view.get() == WeekView::day;
  return BarSegmented(dayView ? "Day" : weekLabel(screen.todayIndex), std::move(options),
                      dayView ? std::optional<std::int64_t>(screen.shownDay()) : std::nullopt,
                      dayView ? SegmentLock::open : SegmentLock::locked,
                      dayView ? std::nullopt : std::optional<std::int64_t>(screen.todayIndex),
                      [day = screen.day](std::int64_t chosen) { day.set(static_cast<int>(chosen)); });
}

View compactHeader(const WeekScreenState& screen) {
  // Six or seven days leave too little room for short names on a compact width, so they shrink to
  // initials.
  View bar = dayBar(screen, screen.visible.size() > 5 ? DayNames::initial : DayNames::short_);
  // The modifiers wrap outwards: the 48 pt bar sits in a 62 pt frame with 5 pt above it, 67 pt in
  // all.
  bar.frame({.height = 48})
      .padding(EdgeInsets{.leading = 20, .trailing = 28})
      .frame({.height = 62})
      .padding(Edges::top, 5);
  return bar;
}

View wideHeader(const WeekScreenState& screen) {
  const std::optional<Rect>& measured = screen.dayBarFrame.get();
  // Full names need 104 pt a day: a bar of 520 pt fits them for five days, but for seven it leaves
  // about 74 pt and short names. The `max` avoids a division by zero when no day is visible.
  // Before the first measurement the short names are used.
  const double perDay =
      measured ? measured->width() / static_cast<double>(std::max<std::size_t>(1, screen.visible.size())) : 0;
  View bar = dayBar(screen, measured && perDay >= 104 ? DayNames::full : DayNames::short_);
  // The stored frame causes another render, which picks the names by it and passes it to the grid,
  // so that the columns line up with the day labels.
  bar.onFrameChange([frame = screen.dayBarFrame](Rect rect) { frame.set(rect); });
  View picker = viewPicker(screen);
  picker.frame({.width = 124});
  View row = HStack(14, VerticalAlignment::center,
                    {std::move(picker), std::move(bar), actionButtons(screen, ScheduleActions::addOrReplace)});
  row.frame({.height = 52}).padding(Edges::horizontal, 16).padding(EdgeInsets{.top = 6, .bottom = 4});
  return row;
}

// Scanning from here replaces without asking, as there are no classes yet. The hint about dropping
// a photo is made good by the photo input wrapped around the whole screen, not by this view.
View emptyState(const WeekScreenState& screen) {
  return EmptyStateView{.symbol = "text.viewfinder",
                        .title = "No schedule yet",
                        .message = "Choose a photo of your timetable and we will build it for you",
                        .actionTitle = "Scan schedule",
                        .actionSymbol = "doc.viewfinder",
                        .secondaryTitle = "Add a class",
                        .secondaryAction = [screen] { screen.newClass(); },
                        .hint = "Or drop a photo of your timetable here",
                        .action = [screen] { screen.scan(ScanMode::replace); }}
      .body();
}

}  // namespace

// Spreads the timetable's hours over the visible height. Without a result the grid falls back to
// its own hour height, which is the case before the first measurement, when the height is still 0;
// the negated comparison turns away NaN too.
std::optional<double> fittedHourHeight(double areaHeight, const std::vector<ClassItem>& classes) {
  if (!(areaHeight > 0) || classes.empty()) return std::nullopt;
  const auto [firstHour, lastHour] = timelineHourRange(classes);
  // The fixed parts add up to 110 pt. With 660 pt and the hours 8 to 19, that leaves 550 / 11 = 50
  // pt an hour. The range is never shorter than 11 hours, so the divisor cannot be zero.
  const double height = (areaHeight - 82 - 8 - 20) / (lastHour - firstHour);
  // Below this the hours would be too flat, so the timetable grows past the area and scrolls. The
  // upper limit of 170 works the other way and leaves space free in a very tall area.
  if (height <= 38) return 38.0;
  return std::min(height, 170.0);
}

// State is looked up by name on each render, so these names have to stay distinct within the
// component.
View WeekScreen() {
  return Component([](ViewContext& context) {
    AppModel& model = appModel(context);
    const WeekScreenState screen{.model = WeakAppModel(model),
                                 .wide = context.environment().isWide,
                                 .view = context.state("view", WeekView::week),
                                 .day = context.state("day", 0),
                                 .dayBarFrame = context.state("dayBarFrame", std::optional<Rect>{}),
                                 .areaHeight = context.state("areaHeight", 0.0),
                                 .confirmReplace = context.state("confirmReplace", false),
                                 .resetText = context.state("resetText", std::string()),
                                 .visible = model.schedule.visibleWeekdays(),
                                 .todayIndex = weekdayIndex(Calendar::current().weekday(model.clock->date()))};
    const std::vector<ClassItem>& classes = model.schedule.classes();
    const bool hasClasses = !classes.empty();
    // A frame measured on a wide layout stays stored after a change to compact, where it would
    // give the columns a wrong width, so it is passed on only when wide.
    const std::optional<Rect> gridDayBar = screen.wide ? screen.dayBarFrame.get() : std::nullopt;
    // Opens a class for plain editing; `reviewing` is set only by the banner.
    auto open = [model = &model](const ClassItem& item) {
      model->presentSheet(AppSheet{AppSheet::EditClass{.item = item, .isNew = false, .reviewing = false}});
    };

    Views content;
    if (!hasClasses) {
      content.push_back(emptyState(screen));
    } else {
      const std::size_t flagged = model.schedule.flaggedClasses().size();
      if (flagged > 0) content.push_back(reviewBanner(&model, flagged));
      if (screen.view.get() == WeekView::week) {
        content.push_back(WeekGrid(classes, screen.visible, screen.todayIndex, gridDayBar, open));
      } else {
        content.push_back(DayTimeline(classes, screen.shownDay(), screen.todayIndex, gridDayBar, open));
      }
    }
    View stack = VStack(0, HorizontalAlignment::leading, std::move(content));
    // The animation is tied to a string such as "week0" or "day2", so it runs when the view or the
    // day changes and not when the classes do.
    stack.padding(Edges::bottom, 24)
        .environment<HourHeightKey>(fittedHourHeight(screen.areaHeight.get(), classes))
        .animation(Animation::easeOut(0.25), std::string(screen.view.get() == WeekView::week ? "week" : "day") +
                                                 std::to_string(screen.day.get()));

    View root = ScrollView(Axis::vertical, {std::move(stack)});
    // It is the scroll view that is measured, not its content. A new hour height changes only the
    // content, so the measurement does not chase itself.
    root.scrollIndicators(false)
        .onGeometryChange([areaHeight = screen.areaHeight](Size size) { areaHeight.set(size.height); })
        .background(Theme::backgroundColor());
    // Without classes there are no days to label, so the header is left out and the empty state
    // offers the actions.
    if (hasClasses) {
      View header = screen.wide ? wideHeader(screen) : compactHeader(screen);
      header.padding(Edges::top, 24);
      root.safeAreaInset(Edge::top, std::move(header), 0);
    }
    // The wide header already holds the picker and the buttons, so the navigation bar is hidden;
    // on a compact layout they go into its toolbar.
    if (screen.wide) {
      root.navigationBarHidden(true);
    } else {
      root.navigationTitle("Schedule");
      if (hasClasses) root.toolbarItem(View::ToolbarPlacement::leading, viewPicker(screen));
      root.toolbarItem(View::ToolbarPlacement::trailing,
                       actionButtons(screen, hasClasses ? ScheduleActions::addOrReplace : ScheduleActions::firstScan));
    }

    View screenView = NavigationStack(std::move(root));
    // Typing in the alert sets `resetText`, and each new render works out again whether the button
    // is enabled; the action checks the word once more before scanning. Each time the screen
    // appears, the day goes back to today, or to Monday when today is not shown.
    screenView
        .alert("Replace your whole schedule?", screen.confirmReplace.binding(),
               {{.title = "Replace schedule",
                 .role = DialogButton::Role::destructive,
                 .action =
                     [screen] {
                       if (confirmsReset(screen.resetText.get())) screen.scan(ScanMode::replace);
                     },
                 .disabled = !confirmsReset(screen.resetText.get())},
                {"Cancel", DialogButton::Role::cancel, [] {}}},
               "The classes you have now will be replaced by the ones read from the picture you choose. Type RESET to "
               "continue.",
               AlertField{.placeholder = "Type RESET",
                          .text = screen.resetText.binding(),
                          .capitalization = TextFieldOptions::Capitalization::all,
                          .autocorrection = false})
        .onAppear([day = screen.day, initialDay = screen.initialDay()] { day.set(initialDay); });
    // Only the drop of the photo input is live here: pictures are taken or chosen in the scan sheet.
    return PhotoInputModifier{.showCamera = context.state("showCamera", false).binding(),
                              .showLibrary = context.state("showLibrary", false).binding(),
                              .showFiles = context.state("showFiles", false).binding(),
                              .acceptsDrops = !hasClasses && !model.sheet.get(),
                              .onImage =
                                  [model = &model](ImageRef picture) {
                                    // The picture is stored before the sheet is presented, so it
                                    // is already there when the scan sheet opens. Drops are
                                    // accepted only without classes and without an open sheet, so
                                    // replacing needs no RESET here.
                                    model->pendingScanPhoto.set(std::move(picture));
                                    model->presentSheet(AppSheet{AppSheet::Scan{ScanMode::replace}});
                                  }}
        .apply(std::move(screenView));
  });
}

}  // namespace quorvel
