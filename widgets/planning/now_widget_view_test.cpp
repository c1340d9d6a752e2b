/*
 * Builds a view for a fixed minute in March 2025 and checks what it decides and what it draws.
 * Small builders supply classes, an exam and a meetup; nowViewAt wraps them in an entry and a
 * view, and phaseName turns the resulting variant into a word the tables can compare. The earlier
 * tests call methods on the view or on the timer frame functions, while the last one draws the
 * body and looks for texts. Times come in two forms: clock strings or dates in the data, and
 * minutes of the day in the expected spans.
 */
#include "widgets/planning/now_widget_view.h"

#include <gtest/gtest.h>

#include "platform/time/calendar.h"
#include "platform/ui/testing/view_tester.h"
#include "widgets/kit/kit_test_fixture.h"
#include "widgets/planning/now_timer_frame.h"

namespace quorvel {
namespace {

// Wednesday 12 March 2025, weekday index 2.
Date nowDateAt(int hour, int minute, int day = 12) { return *Calendar::current().date(2025, 3, day, hour, minute, 0); }

// The id joins subject and start, such as "Maths09:00", so two classes of one subject stay
// distinct when they start at different times. Braced initializers run in order, so the id has
// read both strings before they are moved from. Weekdays count from Monday as 0.
ClassItem nowClass(std::string start, std::string end, std::string subject = "Maths", int weekday = 2) {
  return {.id = subject + start,
          .subject = std::move(subject),
          .day = weekday,
          .start = std::move(start),
          .end = std::move(end),
          .room = "Room 204"};
}

// The date is fixed to the day nowDateAt uses by default. The id is constant, so a list holding
// two of these would repeat it.
Exam nowExam(std::string start, std::optional<std::string> end, std::string tag = "") {
  return {.id = "x1",
          .subject = "Chemistry",
          .type = std::move(tag),
          .date = "2025-03-12",
          .start = std::move(start),
          .end = std::move(end)};
}

// A meetup carries a full date and no end. The phase table below expects one at 18:00 to last an
// hour, until 18:59 inclusive.
WMeetup nowMeetup(int hour, int minute) {
  return {.id = "m1", .place = "Cafe", .startsAt = nowDateAt(hour, minute), .isMine = true};
}

// The data is taken by value and moved into a shared constant snapshot, so a caller may change its
// own copy afterwards without touching a view built earlier. The family keeps its default here.
NowWidgetView nowViewAt(Date date, QuorData data, WFocus focus = WFocus::automatic) {
  NowWidgetView view{.entry = QuorEntry::at(date, std::make_shared<const QuorData>(std::move(data)))};
  view.config.focus.value = focus;
  return view;
}

// The array is indexed by the position of the alternative, so its order and length must match the
// variant. Reordering the alternatives would give wrong names, and a seventh would read past the
// end.
std::string phaseName(const NowWidgetView::Phase& phase) {
  static const char* names[] = {"inClass", "free", "item", "done", "empty", "calendarDone"};
  return names[phase.index()];
}

class NowWidgetViewTest : public WidgetKitTest {};

// Rows sit a minute either side of a boundary. An exam at 14:00 takes over from 12:00, two hours
// ahead; a meetup at 18:00 takes over from 17:30, half an hour ahead.
TEST_F(NowWidgetViewTest, ThePhaseFollowsTheFocusTheClassesAndWhatIsAboutToStart) {
  const std::vector<ClassItem> lecture{nowClass("13:00", "15:00")};
  // Weekday 0 is Monday, so the timetable is not empty but Wednesday has no class. That separates
  // "done" from "empty".
  const std::vector<ClassItem> otherDay{nowClass("09:00", "10:00", "Maths", 0)};
  struct Case {
    const char* name;
    int hour, minute;
    QuorData data;
    WFocus focus;
    std::string expected;
  };
  // The lecture runs from 13:00 to 15:00 and overlaps the exam, so 14:30 shows which one wins: the
  // exam under automatic focus, the class under classes focus. Ends are exclusive: 15:59 still
  // shows the exam and 16:00 does not. Under calendar focus the exam is already shown at 10:00,
  // four hours ahead, so the two-hour lead does not hold there.
  const std::vector<Case> cases{
      {"no timetable, nothing on", 10, 0, {}, WFocus::automatic, "empty"},
      {"exam lead starts at 12:00",
       11,
       59,
       {.classes = lecture, .exams = {nowExam("14:00", "16:00")}},
       WFocus::automatic,
       "free"},
      {"exam shown from 12:00",
       12,
       0,
       {.classes = lecture, .exams = {nowExam("14:00", "16:00")}},
       WFocus::automatic,
       "item"},
      {"exam over a class",
       14,
       30,
       {.classes = lecture, .exams = {nowExam("14:00", "16:00")}},
       WFocus::automatic,
       "item"},
      {"exam until 15:59",
       15,
       59,
       {.classes = lecture, .exams = {nowExam("14:00", "16:00")}},
       WFocus::automatic,
       "item"},
      {"exam over at 16:00",
       16,
       0,
       {.classes = lecture, .exams = {nowExam("14:00", "16:00")}},
       WFocus::automatic,
       "done"},
      {"meetup 30 minutes ahead",
       17,
       29,
       {.classes = lecture, .meetups = {nowMeetup(18, 0)}},
       WFocus::automatic,
       "done"},
      {"meetup from 17:30", 17, 30, {.classes = lecture, .meetups = {nowMeetup(18, 0)}}, WFocus::automatic, "item"},
      {"meetup until 18:59", 18, 59, {.classes = lecture, .meetups = {nowMeetup(18, 0)}}, WFocus::automatic, "item"},
      {"meetup over at 19:00", 19, 0, {.classes = lecture, .meetups = {nowMeetup(18, 0)}}, WFocus::automatic, "done"},
      {"exam without a timetable", 13, 0, {.exams = {nowExam("14:00", "16:00")}}, WFocus::automatic, "item"},
      {"classes focus ignores the exam",
       14,
       30,
       {.classes = lecture, .exams = {nowExam("14:00", "16:00")}},
       WFocus::classes,
       "inClass"},
      {"after the last class", 15, 30, {.classes = lecture}, WFocus::classes, "done"},
      {"a day without classes", 10, 0, {.classes = otherDay}, WFocus::automatic, "done"},
      {"calendar focus, empty timetable", 10, 0, {}, WFocus::calendar, "calendarDone"},
      {"calendar focus, exam still to come",
       10,
       0,
       {.classes = lecture, .exams = {nowExam("14:00", "16:00")}},
       WFocus::calendar,
       "item"},
  };
  // EXPECT_EQ lets the remaining rows run after a failure, and the streamed name tells which row
  // it was.
  for (const Case& each : cases)
    EXPECT_EQ(phaseName(nowViewAt(nowDateAt(each.hour, each.minute), each.data, each.focus).phase()), each.expected)
        << each.name;
}

TEST_F(NowWidgetViewTest, FreeTimeRunsFromTheLastEndOrEightAndEndsAtTheNextClass) {
  // The first two classes touch at 10:00, leaving no gap between them. The free time before Art
  // therefore starts at 11:30, the end of Physics.
  const std::vector<ClassItem> day{nowClass("09:00", "10:00"), nowClass("10:00", "11:30", "Physics"),
                                   nowClass("13:00", "14:00", "Art")};
  struct Case {
    int hour, minute;
    int start, end;
    std::string next;
  };
  // At 07:30 the span starts at the entry's own minute, 450, because eight o'clock has not come
  // yet. At 08:30 it starts at 480, which is 08:00, and at 12:00 it runs from 690 to 780, which is
  // 11:30 to 13:00.
  const std::vector<Case> cases{{7, 30, 450, 540, "Maths"}, {8, 30, 480, 540, "Maths"}, {12, 0, 690, 780, "Art"}};
  for (const Case& each : cases) {
    const NowWidgetView::Phase phase = nowViewAt(nowDateAt(each.hour, each.minute), {.classes = day}).phase();
    // The assertion must come before std::get, which throws when the variant holds another
    // alternative.
    ASSERT_TRUE(std::holds_alternative<NowWidgetView::Free>(phase)) << each.hour;
    const auto& free = std::get<NowWidgetView::Free>(phase);
    EXPECT_EQ(free.start, each.start) << each.hour;
    EXPECT_EQ(free.end, each.end) << each.hour;
    EXPECT_EQ(free.next->subject, each.next) << each.hour;
  }
}

TEST_F(NowWidgetViewTest, CalendarFocusPassesOverAllDayItemsAndLooksAheadTwoWeeks) {
  QuorData data{.classes = {nowClass("09:00", "10:00")}};
  // Holiday has no start, which makes it an all-day item. Seminar runs from 570 to 630, which is
  // 09:30 to 10:30, two days later.
  data.apple = {{.id = "a", .date = "2025-03-12", .title = "Holiday", .calendar = "Home", .colorHex = "#3D9BFF"},
                {.id = "b",
                 .date = "2025-03-14",
                 .title = "Seminar",
                 .calendar = "Uni",
                 .colorHex = "#3D9BFF",
                 .start = 570,
                 .end = 630}};
  const NowWidgetView view = nowViewAt(nowDateAt(10, 0), data, WFocus::calendar);
  EXPECT_EQ(phaseName(view.phase()), "calendarDone");
  const std::optional<NowWidgetView::LookAhead> ahead = view.calendarLookAhead();
  ASSERT_TRUE(ahead);
  // The offset counts days from the selected day: the 14th is 2 after the 12th.
  EXPECT_EQ(ahead->offset, 2);
  EXPECT_EQ(ahead->items.front().title, "Seminar");

  // With times from 09:00 to 12:00 the same Holiday is running at 10:00 and becomes the item. A
  // new view is needed because the first one holds its own snapshot.
  data.apple[0].start = 540;
  data.apple[0].end = 720;
  const NowWidgetView running = nowViewAt(nowDateAt(10, 0), data, WFocus::calendar);
  ASSERT_TRUE(std::holds_alternative<NowWidgetView::Item>(running.phase()));
  EXPECT_EQ(std::get<NowWidgetView::Item>(running.phase()).item.title, "Holiday");
  EXPECT_EQ(nowViewAt(nowDateAt(10, 0), {}, WFocus::calendar).calendarLookAhead(), std::nullopt);
}

TEST_F(NowWidgetViewTest, ProgressIsTheElapsedFractionHeldToTheSpan) {
  // 10:15 is minute 615, so the span from 600 to 660 has 15 of its 60 minutes behind it, which is
  // 0.25.
  const NowWidgetView view = nowViewAt(nowDateAt(10, 15), {});
  EXPECT_DOUBLE_EQ(view.progress(600, 660), 0.25);
  // A span still to come gives 0 rather than a negative number, and one already past gives 1
  // rather than 1.15.
  EXPECT_DOUBLE_EQ(view.progress(660, 720), 0);
  EXPECT_DOUBLE_EQ(view.progress(500, 600), 1);
  // One-minute spans pin both edges: progress is exactly 0 at the start minute and exactly 1 at
  // the end minute.
  EXPECT_DOUBLE_EQ(view.progress(615, 616), 0);
  EXPECT_DOUBLE_EQ(view.progress(614, 615), 1);
}

TEST_F(NowWidgetViewTest, HeadersAndSentencesNameWhatIsShown) {
  // The item has just an id, a kind and a tag, so the headers below depend on kind, tag and
  // whether it has started.
  const auto item = [](WItem::Kind kind, std::string tag) {
    return WItem{.id = "i", .kind = kind, .tag = std::move(tag)};
  };
  using enum NowWidgetView::ItemStart;
  EXPECT_EQ(NowWidgetView::itemHeader(item(WItem::Kind::exam, ""), notYet), "Exam");
  // An exam's tag replaces the word "Exam" until it starts; from then on the header is "Exam now"
  // whatever the tag.
  EXPECT_EQ(NowWidgetView::itemHeader(item(WItem::Kind::exam, "Oral"), notYet), "Oral");
  EXPECT_EQ(NowWidgetView::itemHeader(item(WItem::Kind::exam, "Oral"), started), "Exam now");
  EXPECT_EQ(NowWidgetView::itemHeader(item(WItem::Kind::meetup, ""), notYet), "Meetup");
  EXPECT_EQ(NowWidgetView::itemHeader(item(WItem::Kind::meetup, ""), started), "Meetup now");
  // A calendar item keeps its tag after the start, unlike an exam.
  EXPECT_EQ(NowWidgetView::itemHeader(item(WItem::Kind::apple, "Uni"), started), "Uni");
  EXPECT_EQ(NowWidgetView::itemHeader(item(WItem::Kind::apple, ""), notYet), "Calendar");
  EXPECT_EQ(NowWidgetView::itemHeader(item(WItem::Kind::event, ""), notYet), "Next up");
  EXPECT_EQ(NowWidgetView::itemHeader(item(WItem::Kind::event, ""), started), "Now");

  const auto friends = [](std::vector<std::string> names) {
    std::vector<FriendNow> list;
    // The id copies the name before the name is moved, which holds because the initializers run in
    // order.
    for (std::string& name : names) list.push_back({.acc = {.id = name, .name = std::move(name)}, .free = true});
    return list;
  };
  // The first word of a name is used. Two friends are both named; with five, the first is named
  // and the other 4 are counted.
  EXPECT_EQ(NowWidgetView::friendsFreeSentence(friends({"Daz Eziz"})), "Daz is free too");
  EXPECT_EQ(NowWidgetView::friendsFreeSentence(friends({"Daz Eziz", "Ben"})), "Daz and Ben are free too");
  EXPECT_EQ(NowWidgetView::friendsFreeSentence(friends({"Daz", "Ben", "Cleo", "Dee", "Eli"})),
            "Daz and 4 others are free too");
  // Leading blanks must be skipped before the first word is cut, or the name would come out empty.
  EXPECT_EQ(NowWidgetView::friendsFreeSentence(friends({"  Solo"})), "Solo is free too");
}

TEST_F(NowWidgetViewTest, TheMediumItemColumnNamesTheNextItemThatStartsAfterTheEnd) {
  // Physics is listed before the earlier class, so the answer cannot come from list order alone.
  // Early starts at 13:00, before the exam ends, and must be passed over.
  QuorData data{.classes = {nowClass("16:00", "17:00", "Physics"), nowClass("13:00", "16:00", "Early")},
                .exams = {nowExam("14:00", "16:00")}};
  const NowWidgetView view = nowViewAt(nowDateAt(14, 30), data);
  const NowWidgetView::Phase phase = view.phase();
  ASSERT_TRUE(std::holds_alternative<NowWidgetView::Item>(phase));
  const WItem& exam = std::get<NowWidgetView::Item>(phase).item;
  // 960 is 16:00, the exam's end. Physics starts at that very minute, so a start equal to the end
  // counts as after it.
  const std::optional<WItem> after = view.itemAfter(exam, 960);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->title, "Physics");
}

TEST_F(NowWidgetViewTest, TheTimerFrameDotWalksClockwiseFromTheTopMiddle) {
  const Size square{100, 100};
  // There is no dot at 0, within a thousandth of either end, or beyond 1, so callers must test the
  // optional.
  EXPECT_EQ(nowTimerDot(0, square), std::nullopt);
  EXPECT_EQ(nowTimerDot(0.0005, square), std::nullopt);
  EXPECT_EQ(nowTimerDot(0.9995, square), std::nullopt);
  EXPECT_EQ(nowTimerDot(1.5, square), std::nullopt);
  // A quarter of the way round is the middle of the right side. The dot sits at x 98, 2 inside the
  // 100 wide square.
  const Point quarter = *nowTimerDot(0.25, square);
  EXPECT_NEAR(quarter.x, 98, 1e-6);
  EXPECT_NEAR(quarter.y, 50, 1e-6);
  const Point half = *nowTimerDot(0.5, square);
  EXPECT_NEAR(half.x, 50, 1e-6);
  EXPECT_NEAR(half.y, 98, 1e-6);
  // The remaining share stays between 0 and 1: an elapsed share of -1 leaves everything and 2
  // leaves nothing.
  EXPECT_DOUBLE_EQ(nowTimerRemaining(-1), 1);
  EXPECT_DOUBLE_EQ(nowTimerRemaining(2), 0);
}

// The texts a family draws for a phase.
TEST_F(NowWidgetViewTest, EachPhaseDrawsItsTextsInBothFamilies) {
  struct Case {
    const char* name;
    WidgetFamily family;
    int hour, minute;
    QuorData data;
    std::vector<std::string> texts;
  };
  ClassItem event = nowClass("09:00", "10:30", "Talk");
  // The id is replaced after building because nowClass derives it from subject and start. With
  // this id the view words the class as an event, "In event" instead of "In class".
  event.id = "event-1";
  // These leave a 45 minute break, from 10:30 to 11:15; the next pair leaves 15 minutes, from
  // 10:00 to 10:15.
  const std::vector<ClassItem> twoClasses{nowClass("09:00", "10:30"), nowClass("11:15", "12:00", "Physics")};
  const std::vector<ClassItem> closeClasses{nowClass("09:00", "10:00"), nowClass("10:15", "11:00", "Physics")};
  // The wording also shifts with time after the last end at 12:00: 12:15 still reads "Just
  // finished", 12:30 reads "Day done". Both classes fall on Wednesday, so the next school day
  // named is again a Wednesday.
  const std::vector<Case> cases{
      {"small event",
       WidgetFamily::systemSmall,
       9,
       30,
       {.classes = {event}},
       {"In event", "till 10:30", "Last class today", "Free from 10:30"}},
      {"medium event",
       WidgetFamily::systemMedium,
       9,
       30,
       {.classes = {event}},
       {"In event", "After class", "Last class", "Free from 10:30"}},
      {"small gap",
       WidgetFamily::systemSmall,
       9,
       30,
       {.classes = closeClasses},
       {"In class", "Then \u00b7 15m free first", "10:15", "Physics"}},
      {"medium break",
       WidgetFamily::systemMedium,
       9,
       30,
       {.classes = twoClasses},
       {"45m free", "10:30 \u2013 11:15", "Then", "Physics", "11:15 \u00b7 Room 204", "09:00 \u2013 10:30 \u00b7 204"}},
      {"small break",
       WidgetFamily::systemSmall,
       10,
       45,
       {.classes = twoClasses},
       {"Free now", "till 11:15", "45m break", "Next \u00b7 11:15"}},
      {"small before class",
       WidgetFamily::systemSmall,
       7,
       30,
       {.classes = twoClasses},
       {"Before class", "Your first class today"}},
      {"medium before class",
       WidgetFamily::systemMedium,
       7,
       30,
       {.classes = twoClasses},
       {"Free now", "left of 1h 30m free", "07:30 \u2013 09:00"}},
      {"small just finished",
       WidgetFamily::systemSmall,
       12,
       15,
       {.classes = twoClasses},
       {"Just finished", "2", "classes done", "Free since 12:00"}},
      {"small day done", WidgetFamily::systemSmall, 12, 30, {.classes = twoClasses}, {"Day done", "Free since 12:00"}},
      {"medium day done",
       WidgetFamily::systemMedium,
       12,
       30,
       {.classes = twoClasses},
       {"Day done", "That's all for today", "Wednesday: Maths", "09:00 \u2013 10:30"}},
      {"small empty", WidgetFamily::systemSmall, 12, 30, {}, {"No classes yet", "Add your schedule in Quorvel."}},
      {"small exam ahead",
       WidgetFamily::systemSmall,
       12,
       30,
       {.exams = {nowExam("14:00", "16:00")}},
       {"Exam", "14:00", "Chemistry", "Starts at 14:00"}},
      {"medium exam on",
       WidgetFamily::systemMedium,
       14,
       30,
       {.exams = {nowExam("14:00", "16:00")}},
       {"Exam now", "left", "14:00\u201316:00"}},
  };
  for (const Case& each : cases) {
    const NowWidgetView view{
        .family = each.family,
        .entry = QuorEntry::at(nowDateAt(each.hour, each.minute), std::make_shared<const QuorData>(each.data))};
    // The closure holds its own copy of the view, so drawing does not depend on the loop's local.
    ViewTester tester = drawn([view] { return view.body(); });
    // A missing text shows up as an exception from textNode. Catching it here lets the remaining
    // texts and rows be checked too.
    for (const std::string& text : each.texts) EXPECT_NO_THROW(textNode(tester, text)) << each.name << ": " << text;
  }
}

}  // namespace
}  // namespace quorvel
