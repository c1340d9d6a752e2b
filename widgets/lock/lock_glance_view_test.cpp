/*
 * Checks what the lock-screen glance shows at fixed moments, mostly as plain values and in the
 * last test as drawn nodes. The first three tests walk tables of cases: an entry and a kind give a
 * topic, through glanceTopic or written out by hand, and block, inlineRuns and link turn that
 * topic into values to compare. The last test renders body() through ViewTester and looks at
 * texts, the timer node and style flags. The friend directory is shared between tests, so the
 * fixture resets it after each one.
 */
#include "widgets/lock/lock_glance_view.h"

#include <gtest/gtest.h>

#include "model/friend_directory.h"
#include "platform/runtime/clock.h"
#include "platform/ui/testing/view_tester.h"
#include "widgets/kit/kit_test_fixture.h"
#include "widgets/lock/lock_test_data.h"

namespace quorvel {

// A block as the failures show it: the title, the main line and the detail's runs.
void PrintTo(const LockGlanceView::Block& block, std::ostream* out) {
  *out << "[" << block.title << "] [" << block.main.value_or("-") << "] [";
  // A timer prints without its date, and the glyph is not printed at all. When two blocks read the
  // same in a failure, the difference is in one of those or in the rows, which show just their
  // count.
  for (const LockGlanceView::Run& run : block.detail) *out << (run.timer ? "<timer>" : run.text) << "|";
  *out << "] " << block.rows.size() << " rows";
}

namespace {

using GlanceRun = LockGlanceView::Run;

// The family keeps its default, which the last test relies on to draw the rectangular form before
// it switches to the inline one. With the automatic kind the topic comes from automaticTopic, so
// the data must let the wanted topic win its ranking.
LockGlanceView glanceAt(Date date, QuorData data, WGlanceKind kind = WGlanceKind::automatic) {
  return {.entry = lockEntry(date, std::move(data)), .kind = kind};
}

GlanceRun timerTo(Date date) { return {.timer = date}; }

class LockGlanceViewTest : public WidgetKitTest {
protected:
  // Runs after a test that ended early at an ASSERT as well, so names put in the shared directory
  // by one test do not carry over to the next.
  ~LockGlanceViewTest() override { FriendDirectory::shared().update({}); }
};

TEST_F(LockGlanceViewTest, TheRectangularBlockNamesEachClassAndExamWithItsTimers) {
  ClassItem event = lockClass("Talk", 2, "09:00", "10:30");
  event.id = "event-7";
  QuorData withEvent{.classes = {event}};
  QuorData lab{.classes = {lockClass("Optics", 2, "14:00", "15:30", "Lab")}};
  // Without a room the detail has nothing to put before the dot, so the separator must go too: a
  // countdown then starts with an empty text run, and the range stands alone.
  QuorData bare{.classes = {lockClass("Optics", 2, "14:00", "15:30")}};
  struct Case {
    const char* name;
    LockGlanceView view;
    LockGlanceView::Block expected;
  };
  // The countdown starts under 60 minutes: to a class at 14:00, 13:01 leaves 59 and gives a timer,
  // 13:00 leaves 60 and gives the range. An exam without an end still reads "Exam now" at 10:59,
  // 119 minutes after its 09:00 start. The exam on the 17th, five days off, needs the exam kind,
  // because automaticTopic takes an exam at three days or fewer and would end at "Nothing planned"
  // here.
  const std::vector<Case> cases{
      {"in class",
       glanceAt(lockAt(9, 47, 30), lockDay()),
       {QuorGlyphKind::book,
        "In class \u00B7 till 10:30",
        "Maths",
        {{.text = "204 \u00B7 "}, timerTo(lockAt(10, 30)), {.text = " left"}},
        {}}},
      {"in an event",
       glanceAt(lockAt(9, 47), withEvent),
       {QuorGlyphKind::book,
        "In event \u00B7 till 10:30",
        "Talk",
        {{.text = ""}, timerTo(lockAt(10, 30)), {.text = " left"}},
        {}}},
      {"59 minutes ahead counts down",
       glanceAt(lockAt(13, 1), lab),
       {QuorGlyphKind::book, "Next \u00B7 14:00", "Optics", {{.text = "Lab \u00B7 in "}, timerTo(lockAt(14, 0))}, {}}},
      {"60 minutes ahead shows the range",
       glanceAt(lockAt(13, 0), lab),
       {QuorGlyphKind::book, "Next \u00B7 14:00", "Optics", {{.text = "Lab \u00B7 14:00\u201315:30"}}, {}}},
      {"no room: the timer alone",
       glanceAt(lockAt(13, 30), bare),
       {QuorGlyphKind::book, "Next \u00B7 14:00", "Optics", {{.text = ""}, timerTo(lockAt(14, 0))}, {}}},
      {"no room: the range alone",
       glanceAt(lockAt(12, 0), bare),
       {QuorGlyphKind::book, "Next \u00B7 14:00", "Optics", {{.text = "14:00\u201315:30"}}, {}}},
      {"tomorrow never counts down",
       glanceAt(lockAt(23, 30), lockDay()),
       {QuorGlyphKind::book, "Tomorrow \u00B7 09:00", "Art", {{.text = "09:00\u201310:00"}}, {}}},
      {"exam today without a start",
       glanceAt(lockAt(10, 0), {.exams = {lockExam("2025-03-12", std::nullopt, std::nullopt)}}),
       {QuorGlyphKind::exam, "Exam today", "Chemistry", {{.text = "A1"}}, {}}},
      {"exam today before its start",
       glanceAt(lockAt(8, 59), {.exams = {lockExam("2025-03-12", "09:00", std::nullopt)}}),
       {QuorGlyphKind::exam, "Exam today", "Chemistry", {{.text = "09:00 \u00B7 A1"}}, {}}},
      {"exam running until two hours after its start",
       glanceAt(lockAt(10, 59), {.exams = {lockExam("2025-03-12", "09:00", std::nullopt)}}),
       {QuorGlyphKind::exam, "Exam now", "Chemistry", {{.text = "09:00 \u00B7 A1"}}, {}}},
      {"exam tomorrow: no date",
       glanceAt(lockAt(12, 0), {.exams = {lockExam("2025-03-13", "09:00", "11:00")}}),
       {QuorGlyphKind::exam, "Exam tomorrow", "Chemistry", {{.text = "09:00\u201311:00 \u00B7 A1"}}, {}}},
      {"exam in 5 days: with its date",
       glanceAt(lockAt(12, 0), {.exams = {lockExam("2025-03-17", "09:00", "11:00")}}, WGlanceKind::exam),
       {QuorGlyphKind::exam,
        "Exam in 5 days",
        "Chemistry",
        {{.text = "09:00\u201311:00 \u00B7 A1 \u00B7 17 Mon"}},
        {}}},
  };
  for (const Case& each : cases) {
    const LockGlanceView& view = each.view;
    // The topic is picked from the same entry, so a case fails when either the choice or the
    // wording changes.
    EXPECT_EQ(view.block(glanceTopic(view.entry, view.kind)), each.expected) << each.name;
  }
  // With neither hours nor a room the detail is still one run with an empty text, not an empty
  // list. The room is blanked by hand since lockExam sets A1, and the topic is passed directly, so
  // the entry needs no data.
  Exam bareExam = lockExam("2025-03-13", std::nullopt, std::nullopt);
  bareExam.room = "";
  EXPECT_EQ(glanceAt(lockAt(12, 0), {}).block({.state = LockTopic::NextExam{bareExam, 1}}).detail,
            std::vector<GlanceRun>{{.text = ""}});
}

TEST_F(LockGlanceViewTest, MeetupsFriendsAgendaMenuAndNothingHaveTheirLines) {
  FriendDirectory::shared().update(
      {{.id = "a", .name = "Ana Maria"}, {.id = "b", .name = "Ben"}, {.id = "c", .name = "Cleo"}});
  // The owner appears among the invitees as "ME" while the entry's ownerID is "me". The expected
  // "with Olga and Ben" leaves that invitee out, so the two ids have to match whatever their case.
  // With no place the main line falls back to "Meetup".
  WMeetup friendsMeetup{.id = "m2",
                        .organizerID = "org",
                        .organizerName = "Olga Ivanova",
                        .place = "",
                        .startsAt = lockAt(18, 0),
                        .isMine = false,
                        .myStatus = "accepted",
                        .invitees = {{{.userID = "ME", .name = "Me Myself", .status = "accepted"},
                                      {.userID = "b", .name = "Ben Bo", .status = "accepted"}}}};
  WMeetup mine = lockMeetup(lockAt(9, 0, 0, 22));
  WMeetup crowded = lockMeetup(lockAt(8, 0));
  // The list is optional and lockMeetup leaves it unset, so it needs a value before push_back can
  // go through the arrow. Of the five who accepted, the line names the first and counts the rest:
  // Una and 5 - 1 = 4 others.
  crowded.invitees = std::vector<WMeetup::Invitee>{};
  for (const char* name : {"Una One", "Two", "Three", "Four", "Five"})
    crowded.invitees->push_back({.userID = name, .name = name, .status = "accepted"});
  // One noon entry serves the whole table: the topics are written out, so the data needs no more
  // than the owner's id.
  const LockGlanceView view = glanceAt(lockAt(12, 0), {.ownerID = "me"});
  // until is in minutes since midnight: 845 is 14 * 60 + 5, shown as 14:05. The detail speaks of
  // the first friend in the list, so putting Ben before Ana turns "Ana till 14:05" into "Free all
  // day".
  const std::vector<FriendNow> friends{{.acc = {.id = "a", .name = "Ana Maria"}, .free = true, .until = 845},
                                       {.acc = {.id = "b", .name = "Ben"}, .free = true},
                                       {.acc = {.id = "c", .name = "Cleo"}, .free = true}};
  const WDish first{.kind = "main", .position = 1, .title = "Stew", .date = "2025-03-12"};
  const WDish veg{.kind = "vegetarian", .position = 1, .title = "Curry", .date = "2025-03-12"};
  std::vector<WItem> items;
  for (const char* title : {"One", "Two", "Three", "Four", "Five"})
    items.push_back({.id = title, .title = title, .start = 600});
  struct Case {
    const char* name;
    LockTopic topic;
    WGlanceKind kind;
    LockGlanceView::Block expected;
  };
  const std::vector<Case> cases{
      {"someone's meetup: the others who go, not me",
       {.state = LockTopic::Meetup{friendsMeetup}},
       WGlanceKind::automatic,
       {QuorGlyphKind::meet, "Today \u00B7 18:00", "Meetup", {{.text = "with Olga and Ben"}}, {}}},
      {"my meetup in ten days, nobody yet",
       {.state = LockTopic::Meetup{mine}},
       WGlanceKind::automatic,
       {QuorGlyphKind::meet, "Sat, Mar 22 \u00B7 09:00", "Cafe", {{.text = "Just you so far"}}, {}}},
      {"a meetup under way with five going",
       {.state = LockTopic::Meetup{crowded}},
       WGlanceKind::automatic,
       {QuorGlyphKind::meet, "Meetup now", "Cafe", {{.text = "with Una and 4 others"}}, {}}},
      {"three free friends",
       {.state = LockTopic::Friends{friends}},
       WGlanceKind::automatic,
       {QuorGlyphKind::friends, "3 free now", "Ana, Ben and Cleo", {{.text = "Ana till 14:05"}}, {}}},
      {"the first free all day",
       {.state = LockTopic::Friends{{friends[1], friends[0]}}},
       WGlanceKind::automatic,
       {QuorGlyphKind::friends, "2 free now", "Ben and Ana", {{.text = "Free all day"}}, {}}},
      {"an agenda of five: two rows",
       {.state = LockTopic::Agenda{items, "Today"}},
       WGlanceKind::agenda,
       {QuorGlyphKind::calendar, "Today", std::nullopt, {}, {items[0], items[1]}}},
      {"a menu with a second dish",
       {.state = LockTopic::Menu{first, veg, "Today"}},
       WGlanceKind::menu,
       {QuorGlyphKind::menu, "Menu \u00B7 Today", "Stew", {{.text = "Veg \u00B7 Curry"}}, {}}},
      {"a menu without one",
       {.state = LockTopic::Menu{first, std::nullopt, "Tomorrow"}},
       WGlanceKind::menu,
       {QuorGlyphKind::menu, "Menu \u00B7 Tomorrow", "Stew", {}, {}}},
      {"the menu kind's nothing",
       {.state = LockTopic::Nothing{"No menu yet"}},
       WGlanceKind::menu,
       {QuorGlyphKind::menu, "Quorvel", "No menu yet", {{.text = "Only some universities"}}, {}}},
      {"the exam kind's nothing",
       {.state = LockTopic::Nothing{"No exams coming up"}},
       WGlanceKind::exam,
       {QuorGlyphKind::exam, "Quorvel", "No exams coming up", {{.text = "Enjoy the time off"}}, {}}},
      {"the meetup kind's nothing",
       {.state = LockTopic::Nothing{"No plans yet"}},
       WGlanceKind::meetup,
       {QuorGlyphKind::meet, "Quorvel", "No plans yet", {{.text = "Enjoy the time off"}}, {}}},
      {"the friends kind's nothing",
       {.state = LockTopic::Nothing{"No one free now"}},
       WGlanceKind::friends,
       {QuorGlyphKind::calendar, "Quorvel", "No one free now", {{.text = "Enjoy the time off"}}, {}}},
  };
  for (const Case& each : cases) {
    // A Nothing topic carries just its text, so the glyph and the detail line under it have to
    // come from the view's kind. Setting the kind on a copy keeps the cases independent of each
    // other.
    LockGlanceView shown = view;
    shown.kind = each.kind;
    EXPECT_EQ(shown.block(each.topic), each.expected) << each.name;
  }
}

TEST_F(LockGlanceViewTest, TheInlineLineIsShorterAndTheLinkIsTheSameInBothFamilies) {
  WMeetup noPlace = lockMeetup(lockAt(18, 30), std::nullopt, "");
  const WItem allDay{.id = "h", .title = "Holiday"};
  struct Case {
    const char* name;
    LockGlanceView view;
    // Empty where the entry itself should lead to the topic; written out where it would not, such
    // as the exam nine days off.
    std::optional<LockTopic> topic;
    std::vector<GlanceRun> expected;
    std::string link;
  };
  // The inline form shares the 60-minute limit, here 12:01 against 12:00 for Physics at 13:00, but
  // drops the room and says "Exam today" even while the exam runs. An exam's link ends with its
  // id, which lockExam makes from "exam-", the subject and the date.
  const std::vector<Case> cases{
      {"in class",
       glanceAt(lockAt(9, 47, 30), lockDay()),
       std::nullopt,
       {{.text = "Maths \u00B7 "}, timerTo(lockAt(10, 30)), {.text = " left"}},
       "quorvel://today"},
      {"59 minutes ahead",
       glanceAt(lockAt(12, 1), lockDay()),
       std::nullopt,
       {{.text = "Physics in "}, timerTo(lockAt(13, 0))},
       "quorvel://today"},
      {"60 minutes ahead",
       glanceAt(lockAt(12, 0), lockDay()),
       std::nullopt,
       {{.text = "Next 13:00 \u00B7 Physics"}},
       "quorvel://today"},
      {"tomorrow",
       glanceAt(lockAt(20, 0), lockDay()),
       std::nullopt,
       {{.text = "Tomorrow 09:00 \u00B7 Art"}},
       "quorvel://today"},
      {"an exam under way still reads today",
       glanceAt(lockAt(9, 30), {.exams = {lockExam("2025-03-12", "09:00", "11:00")}}),
       std::nullopt,
       {{.text = "Exam today \u00B7 Chemistry"}},
       "quorvel://exam/exam-Chemistry2025-03-12"},
      {"an exam in 9 days",
       glanceAt(lockAt(9, 30), {}),
       LockTopic{.state = LockTopic::NextExam{lockExam("2025-03-21", "09:00", "11:00"), 9}},
       {{.text = "Exam in 9 days \u00B7 Chemistry"}},
       "quorvel://exam/exam-Chemistry2025-03-21"},
      {"a meetup without a place",
       glanceAt(lockAt(17, 0), {.meetups = {noPlace}}),
       std::nullopt,
       {{.text = "Meetup \u00B7 18:30"}},
       "quorvel://meetup/m1"},
      {"one free friend",
       glanceAt(lockAt(9, 30), {}),
       LockTopic{.state = LockTopic::Friends{{{.acc = {.id = "a", .name = "A"}, .free = true}}}},
       {{.text = "1 friends free now"}},
       "quorvel://free"},
      {"an agenda starting all day",
       glanceAt(lockAt(9, 30), {}),
       LockTopic{.state = LockTopic::Agenda{{allDay}, "Friday"}},
       {{.text = "Friday: All day Holiday"}},
       "quorvel://calendar"},
      {"a menu",
       glanceAt(lockAt(9, 30), {}),
       LockTopic{.state =
                     LockTopic::Menu{
                         {.kind = "main", .title = "Stew"}, WDish{.kind = "vegetarian", .title = "Curry"}, "Today"}},
       {{.text = "Stew"}},
       "quorvel://menu"},
      {"nothing",
       glanceAt(lockAt(9, 30), {}, WGlanceKind::friends),
       std::nullopt,
       {{.text = "No friends yet"}},
       "quorvel://today"},
  };
  for (const Case& each : cases) {
    // value_or evaluates its argument in any case, so glanceTopic runs for the cases with a
    // written topic as well and its result is dropped.
    const LockTopic topic = each.topic.value_or(glanceTopic(each.view.entry, each.view.kind));
    EXPECT_EQ(each.view.inlineRuns(topic), each.expected) << each.name;
    // link takes the topic alone and no view, so neither the family nor the kind can change where
    // a tap leads.
    EXPECT_EQ(LockGlanceView::link(topic), each.link) << each.name;
  }
}

TEST_F(LockGlanceViewTest, BothFamiliesDrawTheTopicWithItsLinkAndOnlyTheHeaderIsAccentable) {
  // The clock stands at the entry's own moment, so the drawing does not depend on when the test
  // runs.
  ScopedManualClock clock{lockAt(9, 47, 30)};
  LockGlanceView view = glanceAt(lockAt(9, 47, 30), lockDay());
  ViewTester rectangular = drawn([view] { return view.body(); });
  EXPECT_TRUE(rectangular.shows("IN CLASS \u00B7 TILL 10:30"));
  EXPECT_TRUE(rectangular.shows("Maths"));
  // Beside the timer, the spaces at the ends of the texts are kept as no-break spaces.
  EXPECT_TRUE(rectangular.shows("204 \u00B7\u00A0"));
  EXPECT_TRUE(rectangular.shows("\u00A0left"));
  EXPECT_EQ(textNode(rectangular, "IN CLASS \u00B7 TILL 10:30").node->style.rare().widgetAccentable, true);
  EXPECT_NE(textNode(rectangular, "Maths").node->style.rare().widgetAccentable, true);
  // The timer is drawn as an effect node and not as text, so it is counted by node kind. Its
  // target, the end of Maths at 10:30 in whole unix seconds, is then looked up in the page, where
  // the quotes are escaped.
  const auto timers = resolvedNodes(rectangular, [](const Node& node) { return node.kind == NodeKind::effect; });
  ASSERT_EQ(timers.size(), 1u);
  EXPECT_NE(rectangular.page().app.find("&quot;date&quot;:" +
                                        std::to_string(static_cast<long long>(lockAt(10, 30).unixSeconds()))),
            std::string::npos);
  const auto linked = resolvedNodes(rectangular, [](const Node& node) { return !node.style.rare().widgetURL.empty(); });
  ASSERT_EQ(linked.size(), 1u);
  EXPECT_EQ(linked[0]->node->style.rare().widgetURL, "quorvel://today");

  view.family = WidgetFamily::accessoryInline;
  ViewTester inlined = drawn([view] { return view.body(); });
  // The header, the room and the timer must be missing here: just the two texts around the
  // countdown are left.
  EXPECT_EQ(inlined.shownTexts(), (std::vector<std::string>{"Maths \u00B7\u00A0", "\u00A0left"}));

  // An agenda row of an item that is not live is faded; an all-day one says so in its column.
  ViewTester rows = drawn([] {
    return LockGlanceView::agendaRow(
        WItem{.id = "s", .title = "Skipped", .start = 600, .status = WItem::Status::skipped});
  });
  EXPECT_TRUE(rows.shows("10:00"));
  ViewTester allDay = drawn([] { return LockGlanceView::agendaRow(WItem{.id = "h", .title = "Holiday"}); });
  EXPECT_TRUE(allDay.shows("All day"));
  EXPECT_EQ(textNode(allDay, "All day").node->style.placement().width, 38);

  // A link that does not form leaves the widget without one.
  QuorData odd{.exams = {lockExam("2025-03-13", "09:00", "11:00")}};
  // The id becomes the end of the exam's link, and its space is what keeps the link from forming.
  odd.exams[0].id = "two words";
  ViewTester unlinked = drawn([odd] { return glanceAt(lockAt(12, 0), odd, WGlanceKind::exam).body(); });
  EXPECT_TRUE(resolvedNodes(unlinked, [](const Node& node) { return !node.style.rare().widgetURL.empty(); }).empty());
}

}  // namespace
}  // namespace quorvel
