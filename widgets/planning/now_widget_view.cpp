/*
 * Turns one entry and its configuration into the view for the small or the medium layout. body()
 * calls layout(), which asks phase() what matters now and hands the result to the matching small
 * or medium builder. Those builders work in minutes since midnight, compare them with now(), and
 * use at() to turn a minute into the date that a live timer counts towards. The methods are const
 * or static and read the same entry and configuration, so no call has to come before another.
 */
#include "widgets/planning/now_widget_view.h"

#include <algorithm>
#include <cmath>

#include "model/clock_time.h"
#include "model/name_words.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/widget_views.h"
#include "ui/theme/theme.h"
#include "widgets/glyphs/quor_glyph.h"
#include "widgets/kit/avatars.h"
#include "widgets/kit/free_time.h"
#include "widgets/kit/item_rows.h"
#include "widgets/kit/kit_labels.h"
#include "widgets/kit/kit_rings.h"
#include "widgets/kit/shortcut_tiles.h"
#include "widgets/kit/widget_root.h"
#include "widgets/planning/now_timer_frame.h"
#include "widgets/planning/planning_days.h"

namespace quorvel {

using namespace views;

namespace {

// Brings a class time given as text onto the same scale as now() and the items' start and end, so
// they can be subtracted and compared.
int nowMinuteOf(const std::string& text) { return static_cast<int>(minutesSinceMidnight(text)); }

View nowTimerDetail(const std::string& text) {
  return Text(text)
      .font(Font::system(12, FontWeight::medium))
      .foregroundStyle(Theme::mutedColor())
      .lineLimit(1)
      .minimumScaleFactor(0.8);
}

View nowTimerTimes(const std::string& text) {
  View times =
      Text(text).font(Font::system(13, FontWeight::semibold).monospacedDigit()).lineLimit(1).minimumScaleFactor(0.8);
  return times.padding(Edges::top, 8);
}

View nowMuted(const std::string& text, double size) {
  return Text(text).font(Font::system(size, FontWeight::medium).monospacedDigit()).foregroundStyle(Theme::mutedColor());
}

View nowBold(const std::string& text, double size) { return Text(text).font(Font::system(size, FontWeight::semibold)); }

// Equal-width digits keep the timer from shifting sideways as it ticks, and the scale factor lets
// a longer time shrink to 60 percent before it is cut off.
View nowBigTimer(Date target) {
  return LiveDateText(target, LiveDateStyle::timer)
      .font(Font::system(30, FontWeight::semibold).monospacedDigit())
      .tracking(-1)
      .lineLimit(1)
      .minimumScaleFactor(0.6);
}

View nowFullWidget(Views content) {
  return VStack(0, HorizontalAlignment::leading, std::move(content))
      .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()});
}

std::vector<Account> nowAccountsOf(const WItem& item) {
  std::vector<Account> people;
  for (const WItem::Person& person : item.people) people.push_back(personAccount(person.id, person.name));
  return people;
}

// A name in which firstWord finds no word is used whole, so the list has one entry per person.
std::vector<std::string> nowFirstNames(const WItem& item) {
  std::vector<std::string> names;
  for (const WItem::Person& person : item.people) names.push_back(firstWord(person.name).value_or(person.name));
  return names;
}

// Minutes before the start over which itemTimer runs its frame down. The exam and meetup values
// match the windows in currentItem(), so with the automatic focus the frame is full when the item
// first appears. Change them together. Other kinds get here through the calendar focus.
int nowLeadOf(const WItem& item) {
  if (item.kind == WItem::Kind::exam) return 120;
  if (item.kind == WItem::Kind::meetup) return 30;
  return 60;
}

}  // namespace

// With showSkipped on, the result can hold items that no longer take place, which is why
// calendarLookAhead() passes it through liveItems before it counts a day as having something.
WContentFlags NowWidgetView::calendarFlags() {
  static const WContentFlags flags{.classes = false,
                                   .events = true,
                                   .exams = true,
                                   .meetups = true,
                                   .apple = true,
                                   .showSkipped = true,
                                   .changes = false};
  return flags;
}

// Measures from the entry's own moment rather than from midnight: with entry.minute at 600, minute
// 645 lies 45 * 60 = 2700 seconds after entry.date. A minute already past gives an earlier date.
Date NowWidgetView::at(double minute) const { return entry.date + (minute - entry.minute) * 60; }

// Returns the first match in the order the entry lists its items, so when two windows overlap the
// earlier one in that list wins. An exam at 600 without an end matches from 480 to 659: the lead
// opens the window, and the end, taken as 660, is already outside it.
std::optional<WItem> NowWidgetView::currentItem() const {
  const WContentFlags flags{.classes = false,
                            .events = false,
                            .exams = true,
                            .meetups = true,
                            .apple = false,
                            .showSkipped = true,
                            .changes = false};
  for (const WItem& item : entry.items(entry.selectedDayDate(), flags)) {
    // The start is tested first because the lines below dereference it. The flags let skipped
    // items through, so isLive has to drop them here.
    if (!item.start || !isLive(item)) continue;
    const int lead = item.kind == WItem::Kind::exam ? 120 : 30;
    const int end = item.end.value_or(*item.start + 60);
    if (*item.start - lead <= now() && end > now()) return item;
  }
  return std::nullopt;
}

// The order of the tests sets the priority. The calendar focus returns before classes are looked
// at, the automatic focus lets a current exam or meetup displace even a running class, and any
// other focus goes straight to the class state.
NowWidgetView::Phase NowWidgetView::phase() const {
  if (config.focus.value == WFocus::calendar) {
    // Items without a start are passed over because the item layouts count down to a time. A day
    // with nothing but all-day items left therefore ends as CalendarDone.
    for (const WItem& item : entry.remainingItemsToday(calendarFlags()))
      if (item.start) return Item{item};
    return CalendarDone{};
  }
  if (config.focus.value == WFocus::automatic)
    if (std::optional<WItem> item = currentItem()) return Item{std::move(*item)};
  const NowState state = entry.nowState();
  if (const auto* in = std::get_if<NowState::InClass>(&state.state)) return InClass{in->item};
  if (const auto* next = std::get_if<NowState::Next>(&state.state)) {
    // Free time begins at the latest end among today's finished classes. The maximum is taken, so
    // the order of the list does not matter.
    std::optional<int> start;
    for (const ClassItem& ended : entry.finishedClassesToday())
      start = std::max(start.value_or(0), nowMinuteOf(ended.end));
    // Before the first class there is no end to start from, so the current minute is used, but no
    // later than 480, which is 8:00. At 430 the start is 430; at 540 it is 480, and the frame
    // already shows an hour gone.
    return Free{.start = start.value_or(static_cast<int>(std::min<std::int64_t>(now(), 480))),
                .end = nowMinuteOf(next->item.start),
                .next = next->item};
  }
  if (std::holds_alternative<NowState::Empty>(state.state)) return Empty{};
  return Done{};
}

// A span under two minutes counts as one, which rules out dividing by zero and keeps an end before
// its start from turning the sign. For 600 to 690 at minute 630 the result is 30 / 90, a third.
double NowWidgetView::progress(int start, int end) const {
  const double span = end - start < 2 ? 1 : end - start;
  return std::clamp(static_cast<double>(now() - start) / span, 0.0, 1.0);
}

// Counting starts at 1, so the selected day itself is left out, and the first day with a live item
// ends the search. Unlike phase(), it accepts items without a start. A returned value has at least
// one item.
std::optional<NowWidgetView::LookAhead> NowWidgetView::calendarLookAhead() const {
  for (int n = 1; n <= 14; ++n) {
    const Date date = entry.dayDate(n);
    std::vector<WItem> items = liveItems(entry.items(date, calendarFlags()));
    if (!items.empty()) return LookAhead{.date = date, .offset = n, .items = std::move(items)};
  }
  return std::nullopt;
}

// Paused data and the switched-off friends option both give an empty list, which callers treat
// like nobody being free, so neither case needs handling further on.
std::vector<FriendNow> NowWidgetView::friendsFreeNow() const {
  if (entry.data->paused || !config.friends.value) return {};
  return entry.freeFriends();
}

// No value, rather than an empty text, tells the small layouts to leave the line out or put
// something else there.
std::optional<std::string> NowWidgetView::friendsAlsoFree() const {
  const std::vector<FriendNow> friends = friendsFreeNow();
  if (friends.empty()) return std::nullopt;
  const std::string first = friends.front().acc.firstName();
  if (friends.size() == 1) return first + " is free too";
  return first + " +" + std::to_string(friends.size() - 1) + " free too";
}

// Two friends are both named, so the counting form starts at three and its plural holds: with four
// friends it says the first name "and 3 others are free too".
std::string NowWidgetView::friendsFreeSentence(const std::vector<FriendNow>& friends) {
  if (friends.empty()) return "";
  const std::string first = friends[0].acc.firstName();
  if (friends.size() == 1) return first + " is free too";
  if (friends.size() == 2) return first + " and " + friends[1].acc.firstName() + " are free too";
  return first + " and " + std::to_string(friends.size() - 1) + " others are free too";
}

// A device event shows its tag whether or not it has started. An exam's tag is used until the
// start and then gives way to "Exam now". Empty tags fall back to a fixed word.
std::string NowWidgetView::itemHeader(const WItem& item, ItemStart started) {
  const bool on = started == ItemStart::started;
  switch (item.kind) {
    case WItem::Kind::apple: return item.tag.empty() ? "Calendar" : item.tag;
    case WItem::Kind::meetup: return on ? "Meetup now" : "Meetup";
    case WItem::Kind::exam: return on ? "Exam now" : (item.tag.empty() ? "Exam" : item.tag);
    default: return on ? "Now" : "Next up";
  }
}

// Items carry the meetup's id behind a "meet-" prefix, so the stored id has to be prefixed before
// comparing. No value means another kind of item or no stored meetup with that id, and callers
// then choose a layout without people or chat.
std::optional<WMeetup> NowWidgetView::meetup(const WItem& item) const {
  if (item.kind != WItem::Kind::meetup) return std::nullopt;
  for (const WMeetup& stored : entry.data->meetups)
    if ("meet-" + stored.id == item.id) return stored;
  return std::nullopt;
}

// An item may start exactly at `end`. The id test keeps an item whose start equals its end from
// being named as its own successor. A returned item has a start, which itemDetails() relies on
// when it dereferences it.
std::optional<WItem> NowWidgetView::itemAfter(const WItem& shown, int end) const {
  for (const WItem& item : entry.remainingItemsToday(defaultContentFlags))
    if (item.start && *item.start >= end && item.id != shown.id) return item;
  return std::nullopt;
}

// Layouts shared by the families.

View NowWidgetView::countdown(Date target) const {
  View text = LiveDateText(target, LiveDateStyle::timer)
                  .font(Font::system(28, FontWeight::semibold).monospacedDigit())
                  .tracking(-0.9)
                  .multilineTextAlignment(HorizontalAlignment::leading)
                  .lineLimit(1)
                  .minimumScaleFactor(0.7);
  // Never squeezed by the stack: the spacer above the panel gives way first.
  return text.fixedSize(Axis::vertical).frame({.maxWidth = infinity, .alignment = Alignment::leading()});
}

View NowWidgetView::panelRow(const std::string& label, const std::optional<std::string>& trailing,
                             const std::string& detail) const {
  // The label gives way to the time, not the other way round: a long label ("Then · 1h 30m
  // free first") would otherwise push the time out of the panel.
  View name = Text(label);
  Views first{name.lineLimit(1), Spacer(2)};
  if (trailing) first.push_back(Text(*trailing).monospacedDigit());
  View line = HStack(4, VerticalAlignment::center, std::move(first)).font(Font::system(10, FontWeight::medium));
  line.foregroundStyle(Theme::mutedColor());
  View shown = Text(detail).font(Font::system(12, FontWeight::semibold)).minimumScaleFactor(0.85).lineLimit(1);
  shown.foregroundStyle(Theme::foregroundColor());
  return VStack(2, HorizontalAlignment::leading, {std::move(line), std::move(shown)})
      .lineLimit(1)
      .frame({.minWidth = 0, .maxWidth = infinity, .alignment = Alignment::leading()});
}

// Small family.

View NowWidgetView::nextClassPanel(const std::optional<ClassItem>& next, const ClassItem& item) const {
  // Without a next class the panel says from when the rest of the day is free.
  if (!next) return WSmallPanel(38, 38, {panelRow("Last class today", std::nullopt, "Free from " + item.end)});
  const int gap = nowMinuteOf(next->start) - nowMinuteOf(item.end);
  // A short gap is not worth calling free time. A class ending at 600 with the next at 610 gives
  // plain "Then"; with the next at 645, the 45 minutes are named. Classes that overlap give a
  // negative gap and also end up with "Then".
  const std::string label = gap < 15 ? "Then" : "Then \u00b7 " + durationText(gap) + " free first";
  return WSmallPanel(38, 38, {panelRow(label, next->start, next->subject)});
}

// Builds one candidate for smallInClass(), which varies the title lines and the place to find a
// version that fits. The flexible spacer before the panel takes up spare height and so keeps the
// panel at the bottom.
View NowWidgetView::inClassStack(const ClassItem& item, int titleLines, const std::optional<std::string>& place,
                                 const View& panel) const {
  Views stack{WLabel(item.id.starts_with("event-") ? "In event" : "In class", std::nullopt, "till " + item.end),
              countdown(at(nowMinuteOf(item.end))), WSmallTitle(item.subject, titleLines)};
  if (place) stack.push_back(WSmallDetail(*place));
  if (config.notes.value && !item.notes.empty())
    stack.push_back(WMeta("note.text", item.notes, 11).padding(Edges::top, 4));
  stack.push_back(Spacer(6));
  stack.push_back(panel);
  return VStack(0, HorizontalAlignment::leading, std::move(stack));
}

View NowWidgetView::smallInClass(const ClassItem& item) const {
  const std::vector<ClassItem> upcoming = entry.upcomingClassesToday();
  const View panel = nextClassPanel(upcoming.empty() ? std::nullopt : std::optional(upcoming.front()), item);
  std::optional<std::string> place;
  // The type stands in for a missing room; with neither, the line is left out instead of showing
  // empty.
  if (!item.room.empty()) place = item.room;
  else if (!item.type.empty()) place = item.type;
  // The first candidate that fits the height is used and the last one is the fallback, so they
  // must run from tallest to shortest. The place goes first, then the title's second line. A
  // subject under 23 in size starts with one line, as it is expected to need no more.
  View fits = ViewThatFits(Axis::vertical,
                           {inClassStack(item, item.subject.size() < 23 ? 1 : 2, place, panel),
                            inClassStack(item, 2, std::nullopt, panel), inClassStack(item, 1, std::nullopt, panel)});
  return fits.frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()});
}

// `first` means that no class has finished today. The start is then a substitute and not the end
// of a class, so the break length, end - start, is shown only when `first` is false. Free friends
// take the line that would otherwise name the next room.
View NowWidgetView::smallFree(bool first, int end, int start, const ClassItem& next) const {
  Views stack{WLabel(first ? "Before class" : "Free now", std::nullopt, "till " + clockOf(end)), countdown(at(end)),
              WSmallDetail(first ? "Your first class today" : durationText(end - start) + " break")};
  if (const std::optional<std::string> friends = friendsAlsoFree())
    stack.push_back(WMeta("person.2.fill", *friends, 11).padding(Edges::top, 5));
  else if (!next.room.empty()) stack.push_back(WMeta("mappin", next.room, 11).padding(Edges::top, 5));
  stack.push_back(Spacer(6));
  stack.push_back(WSmallPanel(38, 38, {panelRow("Next \u00b7 " + next.start, std::nullopt, next.subject)}));
  return nowFullWidget(std::move(stack));
}

// Serves both a finished day and a day without classes; an empty lastEnd tells them apart and must
// be checked before it is dereferenced.
View NowWidgetView::smallDone() const {
  const std::vector<ClassItem> classes = entry.classes(entry.day);
  std::optional<int> lastEnd;
  for (const ClassItem& item : classes) lastEnd = std::max(lastEnd.value_or(0), nowMinuteOf(item.end));
  // With the last class ending at 900, minute 929 still says "Just finished" and minute 930 says
  // "Day done".
  const bool justFinished = lastEnd && now() - *lastEnd < 30;
  Views stack;
  if (!lastEnd) {
    stack = {WLabel("Today"), WHero("Free", "all day", 28), WSmallDetail("No classes today")};
  } else {
    const std::size_t count = classes.size();
    stack = {WLabel(justFinished ? "Just finished" : "Day done"),
             WHero(std::to_string(count), count == 1 ? "class done" : "classes done", 28),
             WSmallDetail("Free since " + clockOf(*lastEnd))};
  }
  if (const std::optional<std::string> friends = friendsAlsoFree())
    stack.push_back(WMeta("person.2.fill", *friends, 11).padding(Edges::top, 5));
  stack.push_back(Spacer(6));
  if (const auto next = entry.nextClass()) {
    const ClassItem& item = next->first;
    // Counts the classes on the day of the next class, not today's, because the panel describes
    // that day.
    const std::size_t count = entry.classes(item.day).size();
    stack.push_back(WSmallPanel(
        38, 38,
        {panelRow(next->second.value_or("Next"), count == 1 ? "1 class" : std::to_string(count) + " classes",
                  item.start + " \u00b7 " + item.subject)}));
  } else {
    stack.push_back(WSmallPanel(38, 38, {panelRow("Coming up", std::nullopt, "Nothing in the next 7 days")}));
  }
  return nowFullWidget(std::move(stack));
}

View NowWidgetView::smallItemPeoplePanel(const WItem& item, const WMeetup& found) const {
  Views parts;
  if (!item.people.empty()) parts.push_back(WAvatarStack(nowAccountsOf(item), 20, 2, MoreBadge::hidden));
  // The latest chat line is preferred over the names, and the names over the note that nobody has
  // joined. The avatars are added separately, so they can stand beside a chat line.
  if (const std::optional<std::string> chat = entry.chatPreview(found))
    parts.push_back(WPanelText(*chat, "Latest in the chat"));
  else if (!item.people.empty()) parts.push_back(WPanelText(joinedNames(nowFirstNames(item)), "Going"));
  else parts.push_back(WPanelText("", "Just you so far"));
  return WSmallPanel(38, 38, std::move(parts));
}

View NowWidgetView::smallItemTimePanel(const WItem& item, bool started, int start) const {
  // A personal note replaces the time altogether when notes are switched on. Otherwise the time is
  // shown with a caption that depends on whether the item has begun.
  View text = config.notes.value && !item.note.empty() ? WPanelText(item.note, "Your note")
              : started                                ? WPanelText(item.timeText(), "On now")
                                                       : WPanelText(item.timeText(), "Starts at " + clockOf(start));
  return WSmallPanel(38, 38, {WItemStripe(item, 24, ItemTiming::current), std::move(text)});
}

View NowWidgetView::smallItem(const WItem& item) const {
  // Without a start the current minute is used, which makes the item count as started; without an
  // end it is given an hour. mediumItem() uses the same defaults, so both sizes agree on the state
  // of an item.
  const int start = item.start.value_or(static_cast<int>(now()));
  const int end = item.end.value_or(start + 60);
  const bool started = start <= now();
  Views stack{WLabel(itemHeader(item, started ? ItemStart::started : ItemStart::notYet), std::nullopt,
                     started ? "till " + clockOf(end) : clockOf(start)),
              countdown(at(started ? end : start)), WSmallTitle(item.title, 2)};
  if (!item.place.empty()) stack.push_back(WSmallDetail(item.place));
  stack.push_back(Spacer(6));
  if (const std::optional<WMeetup> found = meetup(item)) stack.push_back(smallItemPeoplePanel(item, *found));
  else stack.push_back(smallItemTimePanel(item, started, start));
  return nowFullWidget(std::move(stack));
}

// Medium family.

View NowWidgetView::twoColumns(const std::string& title, View left, View right) const {
  View labelled = VStack(0, HorizontalAlignment::leading, {WLabel(title), left.padding(Edges::top, 8)});
  labelled.frame({.maxWidth = infinity});
  View side = VStack(0, HorizontalAlignment::leading, {std::move(right)});
  side.frame({.width = 118, .alignment = Alignment::leading()})
      .frame({.maxHeight = infinity, .alignment = Alignment::topLeading()});
  return HStack(16, VerticalAlignment::top, {std::move(labelled), std::move(side)});
}

View NowWidgetView::inClassTimer(const ClassItem& item) const {
  Views content{nowBigTimer(at(nowMinuteOf(item.end))), nowTimerDetail(item.subject),
                nowTimerTimes(item.start + " \u2013 " + item.end + " \u00b7 " + withoutRoomWord(item.room))};
  if (config.notes.value && !item.notes.empty())
    content.push_back(nowMuted(item.notes, 11).lineLimit(1).padding(Edges::top, 2));
  return NowTimerFrame(progress(nowMinuteOf(item.start), nowMinuteOf(item.end)), std::move(content));
}

// The next class is headed "Next" when it follows soon. From a gap of 30 minutes the free time
// comes first and the class moves below it under "Then". A class ending at 660 with the next at
// 690 just reaches that. The small panel has its own limit of 15, so a gap of 20 is named there
// but not here.
View NowWidgetView::inClassNext(const ClassItem& item) const {
  const std::vector<ClassItem> upcoming = entry.upcomingClassesToday();
  if (upcoming.empty())
    return VStack(0, HorizontalAlignment::leading,
                  {WCaption("After class"), nowBold("Last class", 14).padding(Edges::top, 4),
                   nowMuted("Free from " + item.end, 11).padding(Edges::top, 1)});
  const ClassItem& next = upcoming.front();
  const int gap = nowMinuteOf(next.start) - nowMinuteOf(item.end);
  Views column;
  if (gap >= 30) {
    column = {WCaption("After class"), nowBold(durationText(gap) + " free", 14).padding(Edges::top, 4),
              nowMuted(item.end + " \u2013 " + next.start, 11).padding(Edges::top, 1)};
  } else {
    column = {WCaption("Next")};
  }
  column.push_back(Spacer(4));
  if (gap >= 30) column.push_back(WCaption("Then").padding(Edges::bottom, 3));
  column.push_back(nowBold(next.subject, 13).lineLimit(2).minimumScaleFactor(0.85));
  column.push_back(nowMuted(next.start + " \u00b7 " + next.room, 11).padding(Edges::top, 1));
  return VStack(0, HorizontalAlignment::leading, std::move(column));
}

View NowWidgetView::freeTimer(int start, std::optional<int> end) const {
  Views content;
  if (end) {
    content = {nowBigTimer(at(*end)), nowTimerDetail("left of " + durationText(*end - start) + " free"),
               nowTimerTimes(clockOf(start) + " \u2013 " + clockOf(*end))};
  } else {
    content = {nowBold("Free", 30).tracking(-1), nowTimerDetail("for the rest of the day"),
               nowTimerTimes("From " + clockOf(start))};
  }
  // Without an end there is nothing to run down. Progress 0 draws the full accent outline, and
  // nowTimerDot gives no dot for it.
  return NowTimerFrame(end ? progress(start, *end) : 0, std::move(content));
}

// Free friends take over the column and reduce the next class to a single line at the bottom.
// Without friends that class gets the room for its time and place.
View NowWidgetView::freeNext(const std::vector<FriendNow>& friends, const std::optional<ClassItem>& next) const {
  if (!friends.empty()) {
    std::vector<Account> accounts;
    for (const FriendNow& each : friends) accounts.push_back(each.acc);
    Views column{WCaption("Free with you"), WAvatarStack(accounts, 28, 3, MoreBadge::shown).padding(Edges::top, 7),
                 nowBold(friendsFreeSentence(friends), 13).lineLimit(2).minimumScaleFactor(0.85).padding(Edges::top, 7),
                 Spacer(2)};
    if (next) column.push_back(WMeta("arrow.right", next->subject, 11));
    return VStack(0, HorizontalAlignment::leading, std::move(column));
  }
  Views column{WCaption(next ? "Then" : "Later")};
  if (next) {
    column.push_back(nowBold(next->subject, 14).lineLimit(2).padding(Edges::top, 4));
    column.push_back(nowMuted(next->start + " \u00b7 " + next->room, 11).padding(Edges::top, 1));
  } else {
    column.push_back(nowBold("Nothing else today", 14).padding(Edges::top, 4));
  }
  column.push_back(Spacer(0));
  return VStack(0, HorizontalAlignment::leading, std::move(column));
}

View NowWidgetView::itemTimer(bool started, int start, int end, int lead, const WItem& item) const {
  // Before the start the frame runs down the lead time, then it begins again for the item itself.
  // With a lead of 120 and 30 minutes to go, 30 / 120 is 0.25 and the frame is 0.75 elapsed.
  // Further away than the lead, the quotient is held to 1 and the frame stays full. The cast
  // prevents an integer division, which would drop the fraction.
  const double filled = started ? progress(start, end) : 1 - std::min(static_cast<double>(start - now()) / lead, 1.0);
  return NowTimerFrame(filled, {nowBigTimer(at(started ? end : start)), nowTimerDetail(started ? "left" : "to go"),
                                nowTimerTimes(item.timeText())});
}

View NowWidgetView::itemDetails(const WItem& item, int end) const {
  Views column{nowBold(item.title, 14).lineLimit(2).minimumScaleFactor(0.85)};
  if (!item.place.empty()) column.push_back(WMeta("mappin", item.place, 11).padding(Edges::top, 3));
  column.push_back(Spacer(4));
  // One of three blocks fills the lower part: people and chat for a stored meetup, else the user's
  // note, else what comes afterwards. A stored meetup takes the first branch even if it has nobody
  // and no chat, so its note does not appear here.
  if (const std::optional<WMeetup> found = meetup(item)) {
    if (!item.people.empty()) column.push_back(WAvatarStack(nowAccountsOf(item), 24, 3, MoreBadge::shown));
    std::optional<std::string> line = entry.chatPreview(*found);
    // The names step in when there is no chat preview; with neither, no line is added.
    if (!line && !item.people.empty()) line = "with " + joinedNames(nowFirstNames(item));
    if (line) column.push_back(nowMuted(*line, 11).lineLimit(2).padding(Edges::top, 5));
  } else if (config.notes.value && !item.note.empty()) {
    column.push_back(WCaption("Your note"));
    column.push_back(Text(item.note).font(Font::system(12, FontWeight::medium)).lineLimit(3).padding(Edges::top, 2));
  } else if (const std::optional<WItem> after = itemAfter(item, end)) {
    column.push_back(WCaption("After"));
    column.push_back(nowBold(after->title, 12).lineLimit(1).padding(Edges::top, 2));
    column.push_back(nowMuted(clockOf(*after->start) + " \u00b7 " + withoutRoomWord(after->place), 11).lineLimit(1));
  }
  return VStack(0, HorizontalAlignment::leading, std::move(column));
}

View NowWidgetView::mediumItem(const WItem& item) const {
  const int start = item.start.value_or(static_cast<int>(now()));
  const int end = item.end.value_or(start + 60);
  const bool started = start <= now();
  return twoColumns(itemHeader(item, started ? ItemStart::started : ItemStart::notYet),
                    itemTimer(started, start, end, nowLeadOf(item), item), itemDetails(item, end));
}

// hadClasses separates a finished day from one without classes and drives the label, headline,
// symbol and ring together, so the four cannot disagree. The next class is independent of it and
// may be missing in both cases.
View NowWidgetView::mediumDone() const {
  const bool hadClasses = !entry.classes(entry.day).empty();
  const auto next = entry.nextClass();
  Views lines;
  if (next) {
    lines = {WMeta("arrow.right", next->second.value_or("Next") + ": " + next->first.subject, 12),
             WMeta("clock", next->first.start + " \u2013 " + next->first.end, 12)};
  } else {
    lines = {WMeta("moon.stars", "Enjoy the time off", 12)};
  }
  View headline = nowBold(hadClasses ? "That's all for today" : "No classes today", 19)
                      .tracking(-0.2)
                      .lineLimit(1)
                      .minimumScaleFactor(0.8);
  View column = VStack(0, HorizontalAlignment::leading,
                       {WLabel(hadClasses ? "Day done" : "Today"), headline.padding(Edges::top, 3),
                        VStack(4, HorizontalAlignment::leading, std::move(lines)).padding(Edges::top, 7), Spacer(0)});
  // The accent colour comes from the environment, which is available once the component is given
  // its context. hadClasses is captured by value, so the closure does not depend on this
  // function's locals.
  View icon = Component([hadClasses](ViewContext& context) {
    View symbol = views::Image(hadClasses ? "checkmark" : "moon.stars").font(Font::system(21, FontWeight::semibold));
    symbol.foregroundStyle(hadClasses ? wAccent(context.environment()) : Theme::mutedColor());
    return symbol.widgetAccentable();
  });
  return HStack(14, VerticalAlignment::top,
                {std::move(column), Spacer(0), WRing(hadClasses ? 1 : 0, 66, 6, std::move(icon))});
}

// Calendar focus, nothing timed left.

View NowWidgetView::smallCalendarDone(const std::optional<LookAhead>& lookAhead) const {
  // The panel starts as the message for an empty look-ahead and is replaced when a day was found.
  // Only that day's first item fits, with "All day" in place of a missing start.
  View panel = WSmallPanel(38, 38, {WPanelText("Nothing in two weeks", "Snap a poster to add one")});
  if (lookAhead && !lookAhead->items.empty()) {
    const WItem& first = lookAhead->items.front();
    const std::string time = first.start ? clockOf(*first.start) : "All day";
    panel = WSmallPanel(
        38, 38,
        {WItemStripe(first, 24, ItemTiming::current),
         WPanelText(first.title, dayLabel(entry, lookAhead->offset, WeekdayName::abbreviated) + " \u00b7 " + time)});
  }
  return nowFullWidget({WLabel("Calendar"), WHero("Clear", "today", 28), WSmallDetail("Nothing else planned"),
                        Spacer(6), std::move(panel)});
}

View NowWidgetView::mediumCalendarDone(const std::optional<LookAhead>& lookAhead) const {
  View glyph = Component([](ViewContext& context) {
    View mark = QuorGlyph(QuorGlyphKind::calendar, 1.9).foregroundStyle(wAccent(context.environment()));
    return mark.widgetAccentable().frame({.width = 24, .height = 24});
  });
  View summary = VStack(0, HorizontalAlignment::leading,
                        {WLabel("Calendar"), Spacer(4), std::move(glyph),
                         nowBold("Nothing else today", 16).tracking(-0.3).padding(Edges::top, 8),
                         nowMuted("No events or plans left.", 12)});
  summary.frame({.width = 128, .alignment = Alignment::leading()})
      .frame({.maxHeight = infinity, .alignment = Alignment::topLeading()});
  Views next;
  if (lookAhead) {
    next.push_back(WCaption("Next \u00b7 " + dayLabel(entry, lookAhead->offset, WeekdayName::full)));
    // At most three rows are shown, and the size test covers days with fewer. With five items the
    // last two are left out without a hint.
    for (std::size_t i = 0; i < lookAhead->items.size() && i < 3; ++i)
      next.push_back(WItemRow(lookAhead->items[i], std::nullopt, 12, {.timeColumn = false, .accessory = false}));
    next.push_back(Spacer(0));
  } else {
    // With nothing to list, the column offers the scan action instead, pushed down by the spacer.
    next = {Spacer(0), WActionCapsule(WAction::scanEvent, std::nullopt, 30)};
  }
  View right = VStack(7, HorizontalAlignment::leading, std::move(next));
  right.frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()});
  return HStack(14, VerticalAlignment::top, {std::move(summary), std::move(right)});
}

View NowWidgetView::calendarDoneView() const {
  const std::optional<LookAhead> lookAhead = calendarLookAhead();
  if (family == WidgetFamily::systemSmall) return smallCalendarDone(lookAhead);
  return mediumCalendarDone(lookAhead);
}

View NowWidgetView::body() const {
  // The layouts start at the widget's top, whatever height they take.
  return layout().frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()});
}

// The pointers from get_if point into `shown`, so it has to stay alive while the branches use
// them. After the five tests CalendarDone is the one alternative left, and the last line handles
// it without asking. A new phase needs its own branch above that line. Any family other than
// systemSmall gets the medium layouts.
View NowWidgetView::layout() const {
  const Phase shown = phase();
  const bool small = family == WidgetFamily::systemSmall;
  if (const auto* in = std::get_if<InClass>(&shown)) {
    if (small) return smallInClass(in->item);
    return twoColumns(in->item.id.starts_with("event-") ? "In event" : "In class", inClassTimer(in->item),
                      inClassNext(in->item));
  }
  if (const auto* free = std::get_if<Free>(&shown)) {
    if (small) {
      // The small layout dereferences both values, so a free phase lacking either is shown as a
      // finished day. The medium layout accepts them missing.
      if (!free->end || !free->next) return smallDone();
      // This is the list phase() took the start from, so being empty means that the start is the
      // substitute and not the end of a class.
      return smallFree(entry.finishedClassesToday().empty(), *free->end, free->start, *free->next);
    }
    return twoColumns("Free now", freeTimer(free->start, free->end), freeNext(friendsFreeNow(), free->next));
  }
  if (const auto* item = std::get_if<Item>(&shown)) return small ? smallItem(item->item) : mediumItem(item->item);
  if (std::holds_alternative<Done>(shown)) return small ? smallDone() : mediumDone();
  if (std::holds_alternative<Empty>(shown))
    return WEmpty("calendar", "No classes yet", "Add your schedule in Quorvel.",
                  small ? EmptySize::compact : EmptySize::regular);
  return calendarDoneView();
}

}  // namespace quorvel
