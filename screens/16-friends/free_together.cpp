/*
 * Finds the times on one weekday when the user and the chosen friends are all free, and draws them
 * under a row of friend chips and a day bar. The chips write to one selection, kept by the caller
 * or by the view itself. Selection and day together go to windows(), which compares the user's own
 * slots with those of each friend who is not paused. A row of the result can open the meet sheet
 * with a draft of its day, start time and friends. The first appearance fills in the selection and
 * the day, and later ones leave both alone.
 */
#include "screens/16-friends/free_together.h"

#include <algorithm>
#include <cstdio>

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "model/app_clock.h"
#include "model/clock_time.h"
#include "model/friend_directory.h"
#include "model/schedule_store.h"
#include "model/weekday.h"
#include "platform/time/calendar.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "ui/kit/avatar_view.h"
#include "ui/kit/bar_segmented.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/inset_group.h"
#include "ui/kit/row_divider.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

// Monday is 0. The same number picks the name from weekdayNames and is clamped to 0 ... 6 in
// body(), so the order here must not change alone.
const std::vector<std::pair<std::int64_t, std::string>> weekdayChoices = {
    {0, "Mon"}, {1, "Tue"}, {2, "Wed"}, {3, "Thu"}, {4, "Fri"}, {5, "Sat"}, {6, "Sun"}};

// Takes minutes since midnight: 605 gives "10:05", as 605 / 60 is 10 and the remainder is 5. A
// text too long for the buffer is cut, not written past its end.
std::string clockText(std::int64_t minutes) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(minutes / 60), static_cast<int>(minutes % 60));
  return text;
}

// Asks the model's clock for the date, as windows() does, so the day chosen at the start and the
// dates searched agree.
int todayIndex(const AppModel& model) { return weekdayIndex(Calendar::current().weekday(model.clock->date())); }

// The selection as one read-and-write place: the caller's binding, else the view's own state.
struct Selection {
  std::optional<Binding<std::vector<std::string>>> external;
  State<std::vector<std::string>> local;

  // Returns a copy, which the chips edit and then hand back through set().
  std::vector<std::string> get() const { return external ? external->get() : local.get(); }
  // Can be const because it writes through the binding or the state handle and leaves the struct
  // itself as it is; the chips' closures call it on a const copy.
  void set(std::vector<std::string> ids) const {
    if (external) {
      external->set(std::move(ids));
    } else {
      local.set(std::move(ids));
    }
  }
};

// Keeps the order of the selection and passes over paused friends, who then neither narrow the
// windows nor show in the rows. The selection itself is not changed.
std::vector<Account> countedFriends(AppModel& model, const std::vector<std::string>& selection) {
  std::vector<Account> counted;
  for (const std::string& id : selection) {
    Account account = model.friendDirectory().account(id);
    if (!account.paused) counted.push_back(std::move(account));
  }
  return counted;
}

View chip(const Account& account, bool chosen, const Selection& selection) {
  View name = Text(account.firstName()).font(Font::system(TextStyle::caption2).weight(FontWeight::semibold));
  name.foregroundStyle(Theme::foregroundColor()).lineLimit(1);
  View label = VStack(6, HorizontalAlignment::center,
                      {AvatarView(account, 44, chosen ? AvatarRing::accent : AvatarRing::none), std::move(name)});
  label.frame({.minWidth = 56}).padding(Edges::top, 4).opacity(chosen ? 1 : 0.55);
  View button = buttonStyle(Button(std::move(label),
                                   [selection, id = account.id, chosen] {
                                     // The list is read again at the tap, so changes made to other
                                     // friends since the drawing are kept. Whether to add or
                                     // remove was settled when the chip was drawn. Adding puts the
                                     // id last, so the selection follows the order of the taps.
                                     withAnimation(Animation::spring(0.5, 0.85), [&] {
                                       std::vector<std::string> ids = selection.get();
                                       if (chosen) {
                                         std::erase(ids, id);
                                       } else {
                                         ids.push_back(id);
                                       }
                                       selection.set(std::move(ids));
                                     });
                                   }),
                            PressStyle{});
  // The id is tied to the account and not to the position, so a chip keeps its identity when the
  // row changes around it.
  button.accessibilityLabel(account.name).accessibilitySelected(chosen).id("chip-" + account.id);
  return button;
}

View overflowChip(std::size_t hidden, const std::function<void()>& onShowAll) {
  View count = Text("+" + std::to_string(hidden)).font(Font::system(15, FontWeight::semibold));
  count.foregroundStyle(Theme::foregroundColor())
      .frame({.width = 44, .height = 44})
      .background(Theme::shared().accentColor().opacity(0.12), Shape::circle());
  View all = Text("All").font(Font::system(TextStyle::caption2).weight(FontWeight::semibold));
  all.foregroundStyle(Theme::foregroundColor());
  View label = VStack(6, HorizontalAlignment::center, {std::move(count), std::move(all)});
  label.frame({.minWidth = 56}).padding(Edges::top, 4);
  View button = buttonStyle(Button(std::move(label),
                                   [onShowAll] {
                                     // The callback is optional, and calling an empty
                                     // std::function would throw.
                                     if (onShowAll) onShowAll();
                                   }),
                            PressStyle{});
  button.accessibilityLabel("Show all friends");
  return button;
}

View chipRow(AppModel& model, const FreeTogether& view, const Selection& selection, const State<double>& rowWidth) {
  const std::vector<std::string> chosen = selection.get();
  const auto capacity = static_cast<std::size_t>(FreeTogether::chipCapacity(rowWidth.get()));
  const bool overflows = view.friendIDs.size() > capacity;
  // When not all friends fit, the last place goes to the overflow chip: with room for 5 and 8
  // friends, 4 are drawn and the chip says "+4". The capacity is at least 3, so the subtraction
  // cannot wrap below zero. Hidden friends can still be part of the selection.
  const std::size_t withChip = overflows ? capacity - 1 : view.friendIDs.size();
  Views chips;
  for (std::size_t index = 0; index < withChip; ++index) {
    const std::string& id = view.friendIDs[index];
    chips.push_back(chip(model.friendDirectory().account(id),
                         std::find(chosen.begin(), chosen.end(), id) != chosen.end(), selection));
  }
  if (overflows) chips.push_back(overflowChip(view.friendIDs.size() - withChip, view.onShowAll));
  chips.push_back(Spacer(0));
  View row = HStack(10, VerticalAlignment::center, std::move(chips));
  // The width is measured after the side padding and before the bottom one, so it includes the 48
  // pt that chipCapacity() takes off again. Until the first measurement it is 0, which gives the
  // minimum of 3 places.
  row.padding(EdgeInsets{6, 24, 6, 24})
      .onGeometryChange([rowWidth](Size size) { rowWidth.set(size.width); })
      .padding(Edges::bottom, 8);
  return row;
}

View windowRow(AppModel& model, const Interval& window, const std::vector<Account>& counted,
               const std::vector<std::string>& selection, int day) {
  View times = Text(clockText(window.s) + " \u2013 " + clockText(window.e));
  times.font(Font::system(TextStyle::body).weight(FontWeight::semibold).monospacedDigit());
  View length =
      Text(durationText(window.e - window.s)).font(Font::system(TextStyle::footnote).weight(FontWeight::medium));
  length.foregroundStyle(Theme::mutedColor());
  Views avatars;
  for (const Account& account : counted) {
    View avatar = AvatarView(account, 20, AvatarRing::none);
    // The surface-coloured rim of 2 pt keeps the avatars apart where the stack's negative spacing
    // makes them overlap.
    avatar.padding(2).background(Circle().fill(Theme::surfaceColor()));
    avatars.push_back(std::move(avatar));
  }
  // Both numbers are the same by design of the search: a window is common to everyone counted, so
  // nobody counted can be missing from it.
  const std::string count = std::to_string(counted.size());
  View free = Text(count + " of " + count + " free").font(Font::system(TextStyle::footnote).weight(FontWeight::medium));
  free.foregroundStyle(Theme::mutedColor());
  View suggestLabel = Text("Suggest").font(Font::system(TextStyle::footnote).weight(FontWeight::semibold));
  suggestLabel.foregroundStyle(Theme::foregroundColor())
      .padding(Edges::horizontal, 16)
      .frame({.minHeight = 44})
      .background(Theme::shared().accentColor().opacity(0.12), Shape::capsule());
  AppModel* owner = &model;
  View suggest = buttonStyle(
      Button(std::move(suggestLabel),
             [owner, selection, day, start = window.s] {
               owner->presentSheet(AppSheet{
                   AppSheet::Meet{.draft = MeetDraft{.friendIDs = selection,
                                                     .day = std::string(weekdayNames[static_cast<std::size_t>(day)]),
                                                     .time = clockText(start)}}});
             }),
      PressStyle{});
  View row = HStack(12, VerticalAlignment::center, {
      VStack(4, HorizontalAlignment::leading, {
          HStack(8, VerticalAlignment::center, {std::move(times), std::move(length)}),
          HStack(8, VerticalAlignment::center,
                 {HStack(-6, VerticalAlignment::center, std::move(avatars)), std::move(free)}),
      }),
      Spacer(0),
      std::move(suggest),
  });
  row.padding(EdgeInsets{12, 16, 12, 16});
  return row;
}

View windowList(AppModel& model, const std::vector<std::string>& selection, int day) {
  const std::vector<Interval> windows = FreeTogether::windows(model, selection, day);
  // Also reached when nobody is selected or all those selected are paused, as windows() then
  // returns an empty list.
  if (windows.empty()) {
    View empty = VStack(12, HorizontalAlignment::center, {
        views::Image("calendar.badge.exclamationmark").font(Font::system(28)),
        Text("No common free time on this day. Try another day or fewer friends.")
            .font(Font::system(TextStyle::body))
            .multilineTextAlignment(HorizontalAlignment::center),
    });
    empty.foregroundStyle(Theme::mutedColor()).padding(EdgeInsets{40, 40, 0, 40}).transition(Transition::opacity());
    return empty;
  }
  const std::vector<Account> counted = countedFriends(model, selection);
  Views rows;
  for (std::size_t index = 0; index < windows.size(); ++index) {
    if (index > 0) rows.push_back(RowDivider(16));
    rows.push_back(windowRow(model, windows[index], counted, selection, day));
  }
  // A new day or selection gives a new identity, for example "2-aj" for Wednesday with friends a
  // and j. The group then counts as another view and fades in, instead of the old rows being
  // changed in place.
  std::string identity = std::to_string(day) + "-";
  for (const std::string& id : selection) identity += id;
  View group = InsetGroup(std::move(rows));
  group.padding(Edges::horizontal, 20).id(identity).transition(Transition::opacity());
  return group;
}

}  // namespace

// A chip takes at least 56 pt and a gap of 10, hence 66. The side padding of 48 is taken off, and
// 10 is added because the last chip needs no gap. A width of 390 gives 352 / 66, so 5 places;
// narrow or unmeasured rows get 3.
int FreeTogether::chipCapacity(double rowWidth) { return std::max(3, static_cast<int>((rowWidth - 48 + 10) / 66)); }

std::vector<Interval> FreeTogether::windows(AppModel& model, const std::vector<std::string>& selection, int day) {
  const std::vector<Account> counted = countedFriends(model, selection);
  // Without a friend to compare with there is no answer, rather than the user's own free time.
  if (counted.empty()) return {};
  const Date date = nextDateOfWeekday(day, model.clock->dayStart(0));
  // The user's own slots go in first, then one list for each counted friend, all for the same
  // date, so the user's timetable limits the windows as much as a friend's does.
  std::vector<std::vector<Slot>> schedules{model.schedule.slotsOn(date)};
  for (const Account& account : counted) schedules.push_back(effectiveSlots(account, date));
  return commonFreeWindows(schedules, day, shortestFreeWindow);
}

View FreeTogether::body() const {
  return Component([view = *this](ViewContext& context) {
    AppModel& model = appModel(context);
    const State<int> day = context.state("day", 0);
    const Selection selection{.external = view.external,
                              .local = context.state("localSelected", std::vector<std::string>())};
    const State<double> rowWidth = context.state("rowWidth", 0.0);
    const State<bool> ready = context.state("ready", false);
    model.clock->date();

    // A route can carry any number; outside 0 ... 6 the view opens on today.
    const int shownDay = std::clamp(day.get(), 0, 6);
    View bar = BarSegmented("Day", weekdayChoices, shownDay, SegmentLock::open, std::nullopt,
                            [day](std::int64_t value) { day.set(static_cast<int>(value)); });
    // Height and vertical padding add up to 8 + 48 + 16 = 72 pt, the same as the list's top margin
    // and fade below. Change them together, or the first row starts under the bar or too far from
    // it.
    bar.frame({.height = 48}).padding(EdgeInsets{8, 20, 16, 20});
    View list = ScrollView(Axis::vertical, {windowList(model, selection.get(), shownDay)});
    // The list fades out over its top 72 pt as it scrolls up under the day bar.
    list.scrollIndicators(false)
        .contentMargins(EdgeInsets{72, 0, 24, 0})
        .mask(LinearGradient{{{.color = Color::clear(), .location = 0, .inPoints = true},
                              {.color = Color::black(), .location = 72, .inPoints = true}},
                             UnitPoint::top(),
                             UnitPoint::bottom()});
    // The bar comes last so that it lies on top of the list scrolling beneath it.
    View layer = ZStack(Alignment::top(), {std::move(list), std::move(bar)});
    layer.frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::top()});

    View whole = VStack(0, HorizontalAlignment::center, {chipRow(model, view, selection, rowWidth), std::move(layer)});
    AppModel* owner = &model;
    const std::vector<std::string> friendIDs = view.friendIDs;
    const std::optional<int> initialDay = view.initialDay;
    // The ease applies to changes of the day only; taps on the chips bring their own spring. A
    // later change of the friend list selects all the new friends, replacing what was chosen, in
    // the caller's binding too.
    whole.animation(Animation::easeOut(0.25), std::to_string(shownDay))
        .onAppear([owner, ready, selection, friendIDs, initialDay, day] {
          // A view can appear more than once; without this check, each return to it would reset
          // the day and the selection.
          if (ready.get()) return;
          ready.set(true);
          // A caller's selection that already has entries is kept. An empty one, like the view's
          // own state, starts with all friends.
          if (!selection.external || selection.get().empty()) selection.set(friendIDs);
          const int today = todayIndex(*owner);
          // An initial day of 0 ... 6 is taken as it is; none at all, or a number such as 7 or -1,
          // gives today.
          day.set(initialDay && *initialDay >= 0 && *initialDay <= 6 ? *initialDay : today);
        })
        .onChange<std::vector<std::string>>(
            view.friendIDs, [selection](const auto&, const std::vector<std::string>& ids) { selection.set(ids); });
    return whole;
  });
}

}  // namespace quorvel
