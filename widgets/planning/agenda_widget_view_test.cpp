/*
 * Tests the Agenda from the inside out: the row fitting and content filter as plain functions,
 * then days() on made-up data, then the texts and links of the drawn body. The helpers build
 * everything around Monday 10 March 2025, with days given as offsets from it. agendaView() packs
 * data, time, configuration and family into a view that owns what it needs, so a test can call its
 * methods directly or copy it into the lambda handed to drawn().
 */
#include "widgets/planning/agenda_widget_view.h"

#include <algorithm>

#include "intents/w_action.h"
#include "platform/time/calendar.h"
#include "widgets/kit/kit_test_fixture.h"
#include "widgets/kit/widget_root.h"

namespace quorvel {
namespace {

// Monday 10 March 2025, at the given time.
Date agendaMonday(int hour, int minute = 0) { return *Calendar::current().date(2025, 3, 10, hour, minute); }

// Plain text arithmetic without a change of month: offset 2 gives 2025-03-12, and only offsets
// from -9 to 21 give a real date.
std::string agendaDayKey(int offset) {
  const int day = 10 + offset;
  return "2025-03-" + std::string(day < 10 ? "0" : "") + std::to_string(day);
}

// The title is the same for every event, so tests tell events apart by id, date or count.
CalendarEvent agendaEvent(std::string id, int offset, std::string start, std::string end,
                          std::string status = "planned") {
  return {.id = std::move(id),
          .date = agendaDayKey(offset),
          .title = "Talk",
          .start = std::move(start),
          .end = std::move(end),
          .status = std::move(status)};
}

// `counts[k]` events on the day k days after Monday, an hour each from 12:00.
std::vector<CalendarEvent> agendaEventsPerDay(const std::vector<int>& counts) {
  std::vector<CalendarEvent> events;
  for (std::size_t day = 0; day < counts.size(); ++day)
    for (int index = 0; index < counts[day]; ++index) {
      // Starts are an hour apart and an event lasts 30 minutes: index 9 runs from 21:00 to 21:30.
      // An index above 11 would pass 23:00 and give no valid time.
      const std::string hour = std::to_string(12 + index);
      events.push_back(agendaEvent("d" + std::to_string(day) + "e" + std::to_string(index), static_cast<int>(day),
                                   hour + ":00", hour + ":30"));
    }
  return events;
}

// Moves the data into a shared constant copy, so later changes to the caller's QuorData do not
// reach a view already made.
AgendaWidgetView agendaView(QuorData data, Date at, AgendaConfig config = {},
                            WidgetFamily family = WidgetFamily::systemMedium) {
  return {.family = family,
          .entry = QuorEntry::at(at, std::make_shared<const QuorData>(std::move(data))),
          .config = std::move(config)};
}

std::vector<std::size_t> agendaShownCounts(const AgendaWidgetView::Fit& fit) {
  std::vector<std::size_t> counts;
  for (const AgendaWidgetView::Day& day : fit.shown) counts.push_back(day.items.size());
  return counts;
}

// The items are blank and the dates unset, which is enough because fitDays() looks only at how
// many items a block has.
std::vector<AgendaWidgetView::Day> agendaBlocksOf(const std::vector<std::size_t>& counts) {
  std::vector<AgendaWidgetView::Day> days;
  for (std::size_t index = 0; index < counts.size(); ++index)
    days.push_back({.offset = static_cast<int>(index), .items = std::vector<WItem>(counts[index])});
  return days;
}

// Adds nothing to WidgetKitTest; it gives these tests a suite name of their own.
class AgendaWidgetViewTest : public WidgetKitTest {};

// Blocks of 2, 3, 4 and 1 in 300 at 40 show how the gaps add up: 2 rows use 90, 3 more bring it to
// 220, and the 80 left hold 2 of the 4. That hides 2, and the last block's single item makes 3.
// Four blocks of one in 112 at 34 stop after two, since 88 is used and 24 is less than a row.
TEST_F(AgendaWidgetViewTest, BlocksAreCutToTheRowsTheFamilyHolds) {
  const struct Case {
    double budget, rowHeight;
    std::vector<std::size_t> blocks;
    std::vector<std::size_t> shown;
    std::int64_t hidden;
  } cases[] = {
      {112, 34, {5, 2, 1}, {3}, 5},
      {112, 34, {1, 3, 2}, {1, 2}, 3},
      {112, 34, {1, 1, 1, 1}, {1, 1}, 2},
      {300, 40, {10}, {7}, 3},
      {300, 40, {2, 3, 4, 1}, {2, 3, 2}, 3},
      {300, 40, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}, 0},
      {300, 40, {1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}, 1},
      {112, 34, {}, {}, 0},
  };
  for (const Case& each : cases) {
    const AgendaWidgetView::Fit fit =
        AgendaWidgetView::fitDays(agendaBlocksOf(each.blocks), each.budget, each.rowHeight);
    // Counts per block are compared as well as the total, so a cut made in the wrong block fails
    // even when the hidden number agrees.
    EXPECT_EQ(agendaShownCounts(fit), each.shown) << each.budget << " " << each.blocks.size();
    EXPECT_EQ(fit.hidden, each.hidden) << each.budget << " " << each.blocks.size();
  }
}

TEST_F(AgendaWidgetViewTest, TheContentChoiceAndTogglesPackTheFilter) {
  struct Toggles {
    bool classes = false;
    bool changes = false;
  };
  const auto with = [](WContent content, Toggles toggles) {
    AgendaConfig config;
    config.content.value = content;
    config.categories.classes.value = toggles.classes;
    // Switched off in all the rows, so a choice that wrongly read the toggles would show it: only
    // custom may take this value over, while everything and calendar keep the default for events.
    config.categories.events.value = false;
    config.changes.value = toggles.changes;
    return config;
  };
  // Flags not named in an expected value stand at their defaults. The custom row with both toggles
  // on expects changes off, because the classes are then listed in full.
  const struct Case {
    AgendaConfig config;
    WContentFlags flags;
  } cases[] = {
      {with(WContent::everything, {.changes = true}), {.changes = false}},
      {with(WContent::classes, {.changes = true}),
       {.events = false, .exams = false, .meetups = false, .apple = false, .changes = false}},
      {with(WContent::calendar, {}), {.classes = false, .changes = false}},
      {with(WContent::calendar, {.classes = true, .changes = true}), {.classes = false, .changes = true}},
      {with(WContent::custom, {.classes = true, .changes = true}),
       {.classes = true, .events = false, .changes = false}},
      {with(WContent::custom, {.changes = true}), {.classes = false, .events = false, .changes = true}},
      {with(WContent::custom, {}), {.classes = false, .events = false, .changes = false}},
  };
  for (const Case& each : cases)
    EXPECT_EQ(AgendaWidgetView::filterFlags(each.config), each.flags) << rawValue(each.config.content.value);
}

// The events end at minutes 600 and 601. At 09:59, minute 599, both are listed; at 10:00 the first
// goes and the second stays; at 23:59 only the two without a usable end remain. The expected order
// puts the all-day item first and the others by start.
TEST_F(AgendaWidgetViewTest, TodayDropsWhatIsOverWhileAllDayRowsStay) {
  // The event two days on has the same hours as the one that drops out, and shows that the time of
  // day cuts nothing from later days.
  QuorData data{.plan = {.events = {agendaEvent("over", 0, "09:00", "10:00"), agendaEvent("on", 0, "09:30", "10:01"),
                                    agendaEvent("later", 2, "09:00", "10:00")}}};
  data.apple = {{.id = "holiday", .date = agendaDayKey(0), .title = "Holiday"},
                {.id = "open", .date = agendaDayKey(0), .title = "Open house", .start = 540, .end = -1}};
  const struct Case {
    Date at;
    std::vector<std::string> today;
  } cases[] = {
      {agendaMonday(9, 59), {"apple-holiday", "event-over|2025-03-10", "apple-open", "event-on|2025-03-10"}},
      // Minute 600 is not later than an end at 600.
      {agendaMonday(10, 0), {"apple-holiday", "apple-open", "event-on|2025-03-10"}},
      {agendaMonday(23, 59), {"apple-holiday", "apple-open"}},
  };
  for (const Case& each : cases) {
    const std::vector<AgendaWidgetView::Day> days = agendaView(data, each.at).days();
    // Stops the test here if the number differs, since the lines below index both blocks. Tomorrow
    // is empty, so the second block has offset 2.
    ASSERT_EQ(days.size(), 2u);
    std::vector<std::string> ids;
    for (const WItem& item : days[0].items) ids.push_back(item.id);
    EXPECT_EQ(ids, each.today);
    EXPECT_EQ(days[1].offset, 2);
    EXPECT_EQ(days[1].date, Calendar::current().startOfDay(*Calendar::current().date(2025, 3, 12, 0, 0)));
  }
}

// With 5 and 2 items the medium family shows 3 and hides 2 + 2 = 4. With 1, 3, 0 and 1 it shows 1
// + 2 and hides 1 + 1 = 2. The large family with 10 shows 7 and hides 3, and counts 9 as open
// because one is cancelled.
TEST_F(AgendaWidgetViewTest, TheHeaderCountsWhatWasCutAndWhatIsOpen) {
  const struct Case {
    std::vector<int> perDay;
    std::vector<std::string> cancelled;
    WidgetFamily family;
    std::vector<std::string> shown;
    std::vector<std::string> absent;
  } cases[] = {
      // Today five and tomorrow two: three rows of today, the rest counted.
      {{5, 2}, {}, WidgetFamily::systemMedium, {"Agenda", "+4 more"}, {"Next 7 days"}},
      // One today, three tomorrow: one of tomorrow cut, and every later item.
      {{1, 3, 0, 1}, {}, WidgetFamily::systemMedium, {"Agenda", "+2 more"}, {}},
      {{1}, {}, WidgetFamily::systemMedium, {"Agenda", "Next 7 days"}, {"+0 more"}},
      // A cancelled item is listed but not counted as open.
      {{2, 1},
       {"d0e1"},
       WidgetFamily::systemLarge,
       {"Agenda", "2 in the next 7 days"},
       {"+0 more in Quorvel", "Next 7 days"}},
      // A cut cancelled item still counts as hidden.
      {{10}, {"d0e9"}, WidgetFamily::systemLarge, {"Agenda", "9 in the next 7 days", "+3 more in Quorvel"}, {}},
  };
  for (const Case& each : cases) {
    QuorData data{.plan = {.events = agendaEventsPerDay(each.perDay)}};
    // The statuses are set before agendaView() copies the data; a change after that would not be
    // drawn.
    for (CalendarEvent& event : data.plan.events)
      if (std::ranges::find(each.cancelled, event.id) != each.cancelled.end()) event.status = "cancelled";
    // At 08:00 no event has begun, so what is missing from the list was cut for space and not for
    // time.
    const AgendaWidgetView view = agendaView(data, agendaMonday(8), {}, each.family);
    ViewTester tester = drawn([view] { return view.body(); });
    for (const std::string& text : each.shown) EXPECT_TRUE(tester.shows(text)) << text << " of " << each.perDay.size();
    for (const std::string& text : each.absent)
      EXPECT_FALSE(tester.shows(text)) << text << " of " << each.perDay.size();
  }
}

// At noon the event that ended at 09:00 is gone, which leaves offsets 1 and 3. No tile may then
// say Today, although the first block is the nearest day.
TEST_F(AgendaWidgetViewTest, BlocksAfterTomorrowAreMutedAndTodaysTileSaysToday) {
  // Today's only item is over: the list starts with tomorrow.
  QuorData data{.plan = {.events = {agendaEvent("gone", 0, "08:00", "09:00"), agendaEvent("next", 1, "09:00", "10:00"),
                                    agendaEvent("after", 3, "09:00", "10:00")}}};
  const AgendaWidgetView view = agendaView(data, agendaMonday(12), {}, WidgetFamily::systemLarge);
  const std::vector<AgendaWidgetView::Day> days = view.days();
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days[0].offset, 1);
  EXPECT_EQ(days[1].offset, 3);
  ViewTester tester = drawn([view] { return view.body(); });
  EXPECT_FALSE(tester.shows("Today"));
  // A row is wrapped in a link, so the URLs in drawing order tell which days were drawn. Comparing
  // the whole list also catches an extra link or a wrong order.
  const auto links = resolvedNodes(tester, [](const Node& node) { return node.payloadAs<LinkPayload>() != nullptr; });
  std::vector<std::string> urls;
  for (const ResolvedNode* link : links) urls.push_back(link->node->payloadAs<LinkPayload>()->url);
  EXPECT_EQ(urls, (std::vector<std::string>{"quorvel://calendar/2025-03-11", "quorvel://calendar/2025-03-13"}));
}

// The class falls on Monday, day 0, and the three days from Monday hold it once. It is listed
// under calendar content only after an override touches it, and only with changes shown.
TEST_F(AgendaWidgetViewTest, CalendarContentShowsClassesOnlyWhenTheyChange) {
  QuorData data{.classes = {{.id = "m", .subject = "Maths", .day = 0, .start = "12:00", .end = "13:00"}}};
  enum class Changes { shown, hidden };
  // Takes data by reference, so the override added further down is seen by the later calls.
  const auto subjectsFor = [&](WContent content, Changes changes) {
    AgendaConfig config;
    config.content.value = content;
    config.changes.value = changes == Changes::shown;
    config.range.value = WRange::three;
    std::vector<std::string> titles;
    for (const AgendaWidgetView::Day& day : agendaView(data, agendaMonday(8), config).days())
      for (const WItem& item : day.items) titles.push_back(item.title);
    return titles;
  };
  EXPECT_TRUE(subjectsFor(WContent::calendar, Changes::shown).empty());
  EXPECT_EQ(subjectsFor(WContent::classes, Changes::hidden), std::vector<std::string>{"Maths"});
  data.plan.overrides = {{.classID = "m", .date = agendaDayKey(0), .kind = "cancelled"}};
  // The cancelled class is still listed: days() leaves status alone, and only openCount() passes
  // over cancelled items.
  EXPECT_EQ(subjectsFor(WContent::calendar, Changes::shown), std::vector<std::string>{"Maths"});
  EXPECT_TRUE(subjectsFor(WContent::calendar, Changes::hidden).empty());
}

// The two families offer the action differently: medium has the tiles and no capsule, large the
// capsule and no tiles. The subtitle carries the range in lower case, 3 or 14 days.
TEST_F(AgendaWidgetViewTest, AClearRangeInvitesToAddAnEventFromAPhoto) {
  const struct Case {
    WRange range;
    WidgetFamily family;
    std::string subtitle;
    bool capsule;
    bool tiles;
  } cases[] = {
      {WRange::three, WidgetFamily::systemMedium,
       "Your next 3 days are clear. Snap a poster or a ticket to add an event.", false, true},
      {WRange::twoWeeks, WidgetFamily::systemLarge,
       "Your next 14 days are clear. Snap a poster or a ticket to add an event.", true, false},
  };
  for (const Case& each : cases) {
    AgendaConfig config;
    config.range.value = each.range;
    const AgendaWidgetView view = agendaView({}, agendaMonday(8), config, each.family);
    ViewTester tester = drawn([view] { return view.body(); });
    EXPECT_TRUE(tester.shows("Nothing planned"));
    EXPECT_TRUE(tester.shows(each.subtitle));
    EXPECT_EQ(tester.shows("Event from a photo"), each.capsule);
    // The new event action appears only among the tiles, so its short title shows whether they
    // were drawn.
    EXPECT_EQ(tester.shows(std::string(shortTitle(WAction::newEvent))), each.tiles);
  }
}

}  // namespace
}  // namespace quorvel
