#include "widgets/lock/lock_countdown_view.h"

#include <gtest/gtest.h>

#include "model/friend_directory.h"
#include "platform/runtime/clock.h"
#include "platform/ui/testing/view_tester.h"
#include "widgets/kit/kit_test_fixture.h"
#include "widgets/lock/lock_test_data.h"

namespace quorvel {
namespace {

using Face = LockCountdownView::Face;
using LiveRing = LockCountdownView::LiveRing;
using FixedRing = LockCountdownView::FixedRing;
using GlyphOnly = LockCountdownView::GlyphOnly;

LockCountdownView countdownAt(Date date, QuorData data, WCountdownKind kind = WCountdownKind::automatic) {
  return {.entry = lockEntry(date, std::move(data)), .kind = kind};
}

QuorData classAt(std::string start, std::string end) {
  return {.classes = {lockClass("Maths", 2, std::move(start), std::move(end), "Room 204")}};
}

class LockCountdownViewTest : public WidgetKitTest {
protected:
  ~LockCountdownViewTest() override { FriendDirectory::shared().update({}); }
};

TEST_F(LockCountdownViewTest, AClassSwitchesFromAFixedRingToALiveOneAnHourBeforeItStarts) {
  struct Case {
    const char* name;
    Date date;
    QuorData data;
    Face expected;
  };
  const std::vector<Case> cases{
      {"three hours ahead: a dot", lockAt(12, 0), classAt("15:00", "16:00"),
       FixedRing{0, QuorGlyphKind::book, "15:00", "next"}},
      {"61 whole minutes ahead", lockAt(13, 59), classAt("15:00", "16:00"),
       FixedRing{1 - 61.0 / 180, QuorGlyphKind::book, "15:00", "next"}},
      {"60.3 minutes ahead counts 61: the minute is truncated", lockAt(13, 59, 42), classAt("15:00", "16:00"),
       FixedRing{1 - 61.0 / 180, QuorGlyphKind::book, "15:00", "next"}},
      {"60 minutes ahead: live, counting up", lockAt(14, 0), classAt("15:00", "16:00"),
       LiveRing{lockAt(14, 0), lockAt(15, 0), TimerDirection::countsUp, lockAt(15, 0), QuorGlyphKind::book, "to go"}},
      {"in class: live, counting down to the end", lockAt(15, 20, 30), classAt("15:00", "16:00"),
       LiveRing{lockAt(15, 0), lockAt(16, 0), TimerDirection::countsDown, lockAt(16, 0), QuorGlyphKind::book, "left"}},
      {"after the last class: tomorrow's, as a dot",
       lockAt(17, 0),
       {.classes = {lockClass("Art", 3, "09:00", "10:00")}},
       FixedRing{0, QuorGlyphKind::book, "09:00", "Tom"}},
      {"a later day: the weekday's first letters",
       lockAt(17, 0),
       {.classes = {lockClass("Art", 4, "09:00", "10:00")}},
       FixedRing{0, QuorGlyphKind::book, "09:00", "Fri"}},
  };
  for (const Case& each : cases) {
    const LockCountdownView view = countdownAt(each.date, each.data, WCountdownKind::classes);
    EXPECT_EQ(view.faceOf(view.topic()), each.expected) << each.name;
  }
  // A class whose stored end is before its start keeps a live interval of at least a minute.
  const LockCountdownView backwards = countdownAt(lockAt(15, 0), classAt("15:00", "14:00"), WCountdownKind::classes);
  LockTopic inClass{.state = LockTopic::InClass{lockClass("Maths", 2, "15:00", "14:00")}};
  const Face face = backwards.faceOf(inClass);
  ASSERT_TRUE(std::holds_alternative<LiveRing>(face));
  EXPECT_EQ(std::get<LiveRing>(face).end - std::get<LiveRing>(face).start, 60);
}

TEST_F(LockCountdownViewTest, ExamsMeetupsAndFriendsHaveTheirFixedOrLiveFaces) {
  FriendDirectory::shared().update(
      {{.id = "a", .name = "A"},
       {.id = "b", .name = "B"},
       {.id = "c", .name = "C"},
       {.id = "d", .name = "D", .schedule = {{.day = 2, .start = "08:00", .end = "20:00"}}}});
  struct Case {
    const char* name;
    Date date;
    QuorData data;
    WCountdownKind kind;
    Face expected;
  };
  const std::vector<Case> cases{
      {"exam in 1 day",
       lockAt(10, 0),
       {.exams = {lockExam("2025-03-13", "09:00", "11:00")}},
       WCountdownKind::exams,
       FixedRing{1 - 1 / 30.0, QuorGlyphKind::exam, "1", "day"}},
      {"exam in 2 days",
       lockAt(10, 0),
       {.exams = {lockExam("2025-03-14", "09:00", "11:00")}},
       WCountdownKind::exams,
       FixedRing{1 - 2 / 30.0, QuorGlyphKind::exam, "2", "days"}},
      {"exam in 28 days",
       lockAt(10, 0),
       {.exams = {lockExam("2025-04-09", "09:00", "11:00")}},
       WCountdownKind::exams,
       FixedRing{1 - 28 / 30.0, QuorGlyphKind::exam, "28", "days"}},
      {"exam in 29 days: the floor",
       lockAt(10, 0),
       {.exams = {lockExam("2025-04-10", "09:00", "11:00")}},
       WCountdownKind::exams,
       FixedRing{0.04, QuorGlyphKind::exam, "29", "days"}},
      {"exam today without a start",
       lockAt(10, 0),
       {.exams = {lockExam("2025-03-12", std::nullopt, std::nullopt)}},
       WCountdownKind::exams,
       FixedRing{1, QuorGlyphKind::exam, "Today", "today"}},
      {"exam today before its start",
       lockAt(8, 59),
       {.exams = {lockExam("2025-03-12", "09:00", std::nullopt)}},
       WCountdownKind::exams,
       FixedRing{1, QuorGlyphKind::exam, "09:00", "today"}},
      {"exam running, without an end",
       lockAt(10, 59),
       {.exams = {lockExam("2025-03-12", "09:00", std::nullopt)}},
       WCountdownKind::exams,
       FixedRing{1, QuorGlyphKind::exam, "Now", "exam"}},
      {"meetup started, without an end: an hour",
       lockAt(18, 20),
       {.meetups = {lockMeetup(lockAt(18, 0))}},
       WCountdownKind::meetups,
       LiveRing{lockAt(18, 0), lockAt(19, 0), TimerDirection::countsDown, lockAt(19, 0), QuorGlyphKind::meet, "left"}},
      {"meetup an hour ahead",
       lockAt(17, 0),
       {.meetups = {lockMeetup(lockAt(18, 0))}},
       WCountdownKind::meetups,
       LiveRing{lockAt(17, 0), lockAt(18, 0), TimerDirection::countsUp, lockAt(18, 0), QuorGlyphKind::meet, "to go"}},
      {"meetup 61 minutes ahead, today",
       lockAt(16, 59),
       {.meetups = {lockMeetup(lockAt(18, 0))}},
       WCountdownKind::meetups,
       FixedRing{1 - 61.0 / 1440, QuorGlyphKind::meet, "18:00", "today"}},
      {"meetup on another day",
       lockAt(16, 0),
       {.meetups = {lockMeetup(lockAt(9, 30, 0, 14))}},
       WCountdownKind::meetups,
       FixedRing{0.04, QuorGlyphKind::meet, "09:30", "Fri"}},
      {"3 of 4 friends free",
       lockAt(12, 0),
       {.friendIDs = {"a", "b", "c", "d"}},
       WCountdownKind::friends,
       FixedRing{0.75, QuorGlyphKind::friends, "3", "free"}},
      {"paused: the glyph alone",
       lockAt(12, 0),
       {.friendIDs = {"a"}, .paused = true},
       WCountdownKind::friends,
       GlyphOnly{QuorGlyphKind::friends}},
      {"no exam: the exam glyph", lockAt(12, 0), {}, WCountdownKind::exams, GlyphOnly{QuorGlyphKind::exam}},
      {"no meetup: the meetup glyph", lockAt(12, 0), {}, WCountdownKind::meetups, GlyphOnly{QuorGlyphKind::meet}},
      {"nothing at all: the moon", lockAt(12, 0), {}, WCountdownKind::automatic, GlyphOnly{QuorGlyphKind::moon}},
  };
  for (const Case& each : cases) {
    const LockCountdownView view = countdownAt(each.date, each.data, each.kind);
    EXPECT_EQ(view.faceOf(view.topic()), each.expected) << each.name;
  }
  // Free friends with no friends list divide by one.
  const LockCountdownView view = countdownAt(lockAt(12, 0), {});
  EXPECT_EQ(view.faceOf(LockTopic{.state = LockTopic::Friends{{{.acc = {.id = "a"}, .free = true}}}}),
            Face(FixedRing{1, QuorGlyphKind::friends, "1", "free"}));
}

TEST_F(LockCountdownViewTest, TheLinkFollowsTheTopic) {
  FriendDirectory::shared().update({{.id = "a", .name = "A"}});
  struct Case {
    const char* name;
    QuorData data;
    WCountdownKind kind;
    std::string url;
  };
  const std::vector<Case> cases{
      {"friends", {.friendIDs = {"a"}}, WCountdownKind::friends, "quorvel://free"},
      {"a meetup", {.meetups = {lockMeetup(lockAt(13, 0))}}, WCountdownKind::automatic, "quorvel://meetup/m1"},
      {"an exam",
       {.exams = {lockExam("2025-03-13", "09:00", "11:00")}},
       WCountdownKind::exams,
       "quorvel://exam/exam-Chemistry2025-03-13"},
      {"a class", classAt("13:00", "14:00"), WCountdownKind::classes, "quorvel://today"},
      {"nothing", {}, WCountdownKind::meetups, "quorvel://today"},
  };
  for (const Case& each : cases)
    EXPECT_EQ(countdownAt(lockAt(12, 0), each.data, each.kind).url(), each.url) << each.name;
}

TEST_F(LockCountdownViewTest, TheFacesDrawALiveRingAFixedArcOrTheGlyphAlone) {
  ScopedManualClock clock{lockAt(14, 30)};
  const auto effects = [](ViewTester& tester, const std::string& component) {
    return resolvedNodes(tester, [&](const Node& node) {
      return node.kind == NodeKind::effect && node.payloadAs<EffectPayload>()->component == component;
    });
  };
  // Live: the ring moves in the page, and so does the timer to the start.
  ViewTester live = drawn([] { return countdownAt(lockAt(14, 30), classAt("15:00", "16:00")).body(); });
  ASSERT_EQ(effects(live, "timerRing").size(), 1u);
  EXPECT_EQ(effects(live, "timerRing")[0]->node->style.rare().widgetAccentable, true);
  ASSERT_EQ(effects(live, "liveDate").size(), 1u);
  EXPECT_DOUBLE_EQ(effects(live, "liveDate")[0]->node->style.font->size, 13);
  EXPECT_TRUE(live.shows("to go"));
  const auto linked = resolvedNodes(live, [](const Node& node) { return !node.style.rare().widgetURL.empty(); });
  ASSERT_EQ(linked.size(), 1u);
  EXPECT_EQ(linked[0]->node->style.rare().widgetURL, "quorvel://today");

  // Fixed: a track and an accentable arc from the top, the value at 13 points for four characters, 18 for three.
  ViewTester fixed = drawn([] { return countdownAt(lockAt(12, 0), classAt("15:00", "16:00")).body(); });
  EXPECT_TRUE(effects(fixed, "timerRing").empty());
  EXPECT_DOUBLE_EQ(textNode(fixed, "15:00").node->style.font->size, 13);
  EXPECT_TRUE(fixed.shows("next"));
  const auto arcs =
      resolvedNodes(fixed, [](const Node& node) { return node.style.placement().rotationDegrees == -90; });
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_EQ(arcs[0]->node->style.rare().widgetAccentable, true);
  ViewTester days = drawn([] {
    return countdownAt(lockAt(12, 0), {.exams = {lockExam("2025-03-24", "09:00", "11:00")}}, WCountdownKind::exams)
        .body();
  });
  EXPECT_DOUBLE_EQ(textNode(days, "12").node->style.font->size, 18);
  EXPECT_TRUE(days.shows("days"));

  // Nothing: no ring and no text.
  ViewTester empty = drawn([] { return countdownAt(lockAt(12, 0), {}).body(); });
  EXPECT_TRUE(empty.shownTexts().empty());
  EXPECT_TRUE(
      resolvedNodes(empty, [](const Node& node) { return node.style.placement().rotationDegrees == -90; }).empty());
}

}  // namespace
}  // namespace quorvel
