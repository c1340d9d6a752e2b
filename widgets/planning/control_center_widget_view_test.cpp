/*
 * Checks the shortcuts widget at two levels: the plain values from layout(), dayList() and the
 * free functions are compared directly, while the tiles, strip and card are drawn and searched for
 * their texts. The helpers build a view for a given moment on one fixed Wednesday, starting from a
 * default configuration. The fixture pins time zone and locale, on which the expected day and
 * month texts depend. Table cases print their name or input when they fail.
 */
#include "widgets/planning/control_center_widget_view.h"

#include <algorithm>

#include "platform/time/calendar.h"
#include "platform/time/date_format.h"
#include "platform/time/device_settings.h"
#include "widgets/kit/kit_test_fixture.h"

namespace quorvel {
namespace {

// Wednesday 12 March 2025 (weekday index 2), at the given time.
Date shortcutsWednesday(int hour, int minute = 0) { return *Calendar::current().date(2025, 3, 12, hour, minute); }

// The weekday is an index, 2 for the Wednesday the tests run on and 3 for the Thursday after it.
// An id beginning with "event-" makes the views label the class as an event.
ClassItem shortcutsClass(int weekday, std::string start, std::string end, std::string id = "maths",
                         std::string room = "Room 2.14") {
  return {.id = std::move(id),
          .subject = "Maths",
          .day = weekday,
          .start = std::move(start),
          .end = std::move(end),
          .room = std::move(room)};
}

CalendarEvent shortcutsEvent(std::string id, std::string date, std::string start, std::string end,
                             std::string status = "planned") {
  // Built before id is moved into the result, because the content of id cannot be relied on after
  // that move.
  std::string title = "Talk " + id;
  return {.id = std::move(id),
          .date = std::move(date),
          .title = std::move(title),
          .start = std::move(start),
          .end = std::move(end),
          .status = std::move(status)};
}

// Takes the data by value and moves it into shared ownership, so the view does not depend on the
// caller's copy. Only the top choice is set; the eight actions keep their defaults.
ControlCenterWidgetView shortcutsView(QuorData data, Date at, WidgetFamily family = WidgetFamily::systemLarge,
                                      WShortcutTop top = WShortcutTop::now) {
  ShortcutsConfig config;
  config.top.value = top;
  return {.family = family,
          .entry = QuorEntry::at(at, std::make_shared<const QuorData>(std::move(data))),
          .config = std::move(config)};
}

std::vector<std::string> shortcutsTitles(const ControlCenterWidgetView::DayList& list) {
  std::vector<std::string> titles;
  for (const WItem& item : list.items) titles.push_back(item.title);
  return titles;
}

class ControlCenterWidgetViewTest : public WidgetKitTest {
protected:
  // Dates in the day-and-month form of a British locale ("12 Mar"), in a fixed zone.
  ControlCenterWidgetViewTest() : zone(deviceTimeZoneId()), locale(deviceLocaleId()) {
    // The member initialisers have already saved the device's zone and locale when this runs, so
    // the destructor can put them back. Saving after this call would keep the test's own values
    // and leave them set for later tests.
    setDeviceTimeZoneAndLocale("Europe/London", "en_GB");
  }
  ~ControlCenterWidgetViewTest() override { setDeviceTimeZoneAndLocale(zone, locale); }

  std::string zone;
  std::string locale;
};

TEST_F(ControlCenterWidgetViewTest, EachFamilyAndTopChoiceHasItsGrid) {
  using Panel = ControlCenterWidgetView::Panel;
  // The configuration's actions are left untouched, so this list and its extension below must
  // match the defaults of ShortcutsConfig, in order.
  const std::vector<WAction> firstFour{WAction::scanEvent, WAction::meet, WAction::myCode, WAction::presentCard};
  std::vector<WAction> all = firstFour;
  all.insert(all.end(), {WAction::freeTogether, WAction::newEvent, WAction::scanExams, WAction::menu});
  // Pairs the three families with the top choices, leaving out small with day. Small gives the
  // same grid for both of its rows, medium the same strip for now and day, and large a different
  // layout for each choice.
  const struct Case {
    WidgetFamily family;
    WShortcutTop top;
    ControlCenterWidgetView::Layout layout;
  } cases[] = {
      {WidgetFamily::systemSmall, WShortcutTop::now, {.tiles = firstFour, .columns = 2, .tileSize = 38}},
      {WidgetFamily::systemSmall, WShortcutTop::none, {.tiles = firstFour, .columns = 2, .tileSize = 38}},
      {WidgetFamily::systemMedium, WShortcutTop::none, {.tiles = all, .tileSize = 40}},
      {WidgetFamily::systemMedium, WShortcutTop::now, {.panel = Panel::strip, .tiles = firstFour, .tileSize = 42}},
      {WidgetFamily::systemMedium, WShortcutTop::day, {.panel = Panel::strip, .tiles = firstFour, .tileSize = 42}},
      {WidgetFamily::systemLarge, WShortcutTop::none, {.tiles = all, .tileSize = 54}},
      {WidgetFamily::systemLarge,
       WShortcutTop::now,
       {.panel = Panel::nowCard, .tiles = all, .tileSize = 46, .rowSpacing = 10}},
      {WidgetFamily::systemLarge,
       WShortcutTop::day,
       {.panel = Panel::dayPanel, .tiles = all, .tileSize = 46, .rowSpacing = 10}},
  };
  for (const Case& each : cases)
    EXPECT_EQ(shortcutsView({}, shortcutsWednesday(9), each.family, each.top).layout(), each.layout)
        << static_cast<int>(each.family) << " " << rawValue(each.top);
}

TEST_F(ControlCenterWidgetViewTest, TheSameActionTwiceGivesTwoTilesEachWithItsLabel) {
  ControlCenterWidgetView view = shortcutsView({}, shortcutsWednesday(9), WidgetFamily::systemSmall);
  // The first action is scanEvent by default, so this makes the first two tiles equal.
  view.config.a2.value = WAction::scanEvent;
  ViewTester tester = drawn([view] { return view.body(); });
  const std::string scan(shortTitle(WAction::scanEvent));
  // Both labels must be there, so equal actions are not merged into one tile. menu is the eighth
  // action, and its absence below shows that the small grid stops at four.
  EXPECT_EQ(std::ranges::count(tester.shownTexts(), scan), 2);
  EXPECT_TRUE(tester.shows(std::string(shortTitle(WAction::presentCard))));
  EXPECT_FALSE(tester.shows(std::string(shortTitle(WAction::menu))));
}

TEST_F(ControlCenterWidgetViewTest, RingsFollowTheClassAndTheApproach) {
  // The class lasts 100 minutes and 09:50 is 50 into them. The next check has a class of no
  // length, where the divisor of at least 1 gives 0 / 1 instead of 0 / 0.
  EXPECT_DOUBLE_EQ(classProgress(shortcutsClass(2, "09:00", "10:40"), 9 * 60 + 50), 0.5);
  EXPECT_DOUBLE_EQ(classProgress(shortcutsClass(2, "09:00", "09:00"), 9 * 60), 0);
  // 240 and -5 lie outside the range of 0 to 180 and must give the same result as its nearer end.
  const struct Case {
    std::int64_t until;
    double approach;
  } cases[] = {{90, 0.5}, {240, 0}, {180, 0}, {0, 1}, {-5, 1}};
  for (const Case& each : cases) EXPECT_DOUBLE_EQ(classApproach(each.until), each.approach) << each.until;
  EXPECT_EQ(shortRoom("Room 2.14"), "2.14");
  EXPECT_EQ(shortRoom("Lab 3"), "Lab 3");
}

TEST_F(ControlCenterWidgetViewTest, ThePanelsSayWhatIsOnNow) {
  // Strip and card are drawn from the same view, each with its own expected texts. Those lists are
  // a minimum: other texts on the panel do not fail the test. "Day done" counts on the class with
  // weekday 3 being tomorrow as seen from index 2.
  const struct Case {
    std::string name;
    std::vector<ClassItem> classes;
    Date at;
    std::vector<std::string> strip;
    std::vector<std::string> card;
  } cases[] = {
      {"in an event",
       {shortcutsClass(2, "09:00", "10:40", "event-fair")},
       shortcutsWednesday(9, 50),
       {"In event", "Maths", "2.14"},
       {"In event", "Maths", "09:00 \u2013 10:40", "Room 2.14", "left"}},
      {"in a class",
       {shortcutsClass(2, "09:00", "10:40", "maths", "Lab 3")},
       shortcutsWednesday(9, 50),
       {"In class", "Lab 3"},
       {"In class", "Lab 3", "left"}},
      {"before a class",
       {shortcutsClass(2, "11:00", "12:00")},
       shortcutsWednesday(9, 30),
       {"Next \u00B7 11:00", "Maths"},
       {"Next class", "to go"}},
      {"no timetable",
       {},
       shortcutsWednesday(9),
       {"Today", "Enjoy the time off"},
       {"Today", "No classes yet", "Add your schedule in Quorvel."}},
      {"day done",
       {shortcutsClass(2, "08:00", "09:00"), shortcutsClass(3, "10:00", "11:00", "physics")},
       shortcutsWednesday(18),
       {"Day done", "Tomorrow: Maths at 10:00"},
       {"Day done", "That's all for today", "Tomorrow: Maths at 10:00"}},
      {"a day without classes",
       {shortcutsClass(4, "10:00", "11:00")},
       shortcutsWednesday(9),
       {"Today"},
       {"Today", "No classes today"}},
  };
  for (const Case& each : cases) {
    const ControlCenterWidgetView view = shortcutsView(QuorData{.classes = each.classes}, each.at);
    ViewTester strip = drawn([view] { return view.strip(); });
    ViewTester card = drawn([view] { return view.nowCard(); });
    for (const std::string& text : each.strip) EXPECT_TRUE(strip.shows(text)) << each.name << ": " << text;
    for (const std::string& text : each.card) EXPECT_TRUE(card.shows(text)) << each.name << ": " << text;
  }
}

TEST_F(ControlCenterWidgetViewTest, TheDayPanelListsTheRestOfTodayOrTheNextItemAhead) {
  const std::string today = "2025-03-12";
  // Five items exceed the limit of three, so the cut is visible at 11:00; by 17:00 even the last
  // one, ending at 16:30, is over.
  const std::vector<CalendarEvent> fiveToday{
      shortcutsEvent("a", today, "12:00", "12:30"), shortcutsEvent("b", today, "13:00", "13:30"),
      shortcutsEvent("c", today, "14:00", "14:30"), shortcutsEvent("d", today, "15:00", "15:30"),
      shortcutsEvent("e", today, "16:00", "16:30")};
  // Counted from Wednesday 12 March: at 12:30 Talk a has begun, so the compact list takes Talk b.
  // The cancelled event on the 14th is passed over for the one on day 5, Monday the 17th. The 27th
  // is day 15, one past the search, so that list stays empty.
  const struct Case {
    std::string name;
    std::vector<CalendarEvent> events;
    Date at;
    bool compact;
    std::string label;
    std::string trailing;
    std::vector<std::string> titles;
    // Whether the list carries a minute, not which one.
    bool now;
    std::string emptyText;
  } cases[] = {
      {"five left",
       fiveToday,
       shortcutsWednesday(11),
       false,
       "Wednesday",
       "12 Mar",
       {"Talk a", "Talk b", "Talk c"},
       true,
       "Nothing else today"},
      {"all over", fiveToday, shortcutsWednesday(17), false, "Wednesday", "12 Mar", {}, true, "Nothing else today"},
      {"one under way, one later",
       {shortcutsEvent("a", today, "12:00", "13:00"), shortcutsEvent("b", today, "14:00", "15:00")},
       shortcutsWednesday(12, 30),
       true,
       "Next",
       "Later today",
       {"Talk b"},
       true,
       ""},
      {"tomorrow",
       {shortcutsEvent("a", "2025-03-13", "09:00", "10:00")},
       shortcutsWednesday(22),
       true,
       "Tomorrow",
       "13 Mar",
       {"Talk a"},
       false,
       ""},
      {"a cancelled one first",
       {shortcutsEvent("x", "2025-03-14", "09:00", "10:00", "cancelled"),
        shortcutsEvent("a", "2025-03-17", "09:00", "10:00")},
       shortcutsWednesday(22),
       true,
       "Monday",
       "17 Mar",
       {"Talk a"},
       false,
       ""},
      {"nothing in 14 days",
       {shortcutsEvent("far", "2025-03-27", "09:00", "10:00")},
       shortcutsWednesday(22),
       true,
       "Next",
       "Later today",
       {},
       false,
       "Nothing coming up"},
  };
  for (const Case& each : cases) {
    const ControlCenterWidgetView view = shortcutsView(QuorData{.plan = {.events = each.events}}, each.at);
    const ControlCenterWidgetView::DayList list = view.dayList(each.compact);
    EXPECT_EQ(list.label, each.label) << each.name;
    EXPECT_EQ(list.trailing, each.trailing) << each.name;
    EXPECT_EQ(shortcutsTitles(list), each.titles) << each.name;
    EXPECT_EQ(list.now.has_value(), each.now) << each.name;
    EXPECT_EQ(list.emptyText, each.emptyText) << each.name;
  }
}

}  // namespace
}  // namespace quorvel
