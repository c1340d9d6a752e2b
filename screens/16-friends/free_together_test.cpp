// Free time compared: the windows of the chosen friends, the chips and their capacity,
// the selection rules and "Suggest".
#include "screens/16-friends/free_together.h"

#include "model/schedule_store.h"
#include "screens/16-friends/testing/friends_test_support.h"

namespace quorvel {
namespace {

// The cases take people from setPeople and render with show, both of FriendsTest. Day 0 is the
// Monday the test clock stands on, and day 2 is Wednesday.
class FreeTogetherTest : public FriendsTest {};

// Turns the windows into plain pairs that EXPECT_EQ can compare. The numbers are minutes from
// midnight, so 480 is 08:00 and 1140 is 19:00.
std::vector<std::pair<std::int64_t, std::int64_t>> spans(const std::vector<Interval>& windows) {
  std::vector<std::pair<std::int64_t, std::int64_t>> result;
  for (const Interval& window : windows) result.emplace_back(window.s, window.e);
  return result;
}

// The first three widths hold to the minimum of three. From 400 to 500 points the count grows from
// 5 to 7, so the result is no longer held there.
TEST_F(FreeTogetherTest, ChipCapacityCountsWholeChipsAndNeverFewerThanThree) {
  const std::pair<double, int> cases[] = {{0, 3}, {100, 3}, {300, 3}, {400, 5}, {500, 7}};
  for (const auto& [width, capacity] : cases) EXPECT_EQ(FreeTogether::chipCapacity(width), capacity) << width;
}

// The student's 09:00 to 10:00 and the friend's 10:00 to 11:30 touch and act as one busy block
// from 540 to 690. That leaves 480 to 540 and 690 to 1140, which the view then has to word as
// times and lengths.
TEST_F(FreeTogetherTest, WindowsMergeTheStudentsAndTheFriendsBusyTimes) {
  model->schedule.upsert(ClassItem{.id = "own", .subject = "Own", .day = 0, .start = "09:00", .end = "10:00"});
  setPeople({friendAccount("f1", "Ana Maria", {{0, "10:00", "11:30"}})}, {"f1"});
  EXPECT_EQ(spans(FreeTogether::windows(*model, {"f1"}, 0)),
            (std::vector<std::pair<std::int64_t, std::int64_t>>{{480, 540}, {690, 1140}}));

  auto view = show([] { return FreeTogether{.friendIDs = {"f1"}}.body(); });
  EXPECT_TRUE(view->shows("08:00 \u2013 09:00"));
  EXPECT_TRUE(view->shows("1h"));
  EXPECT_TRUE(view->shows("11:30 \u2013 19:00"));
  EXPECT_TRUE(view->shows("7h 30m"));
  EXPECT_TRUE(view->shows("1 of 1 free"));
  EXPECT_TRUE(view->shows("Ana")) << "the chip shows the first name";
}

// The first two rows sit on either side of the limit: 480 to 525 is exactly 45 minutes and counts,
// one minute less does not. The third has classes that reach past both ends of the day and are cut
// there, the fourth has one wholly after 19:00, and the fifth has one on another weekday; the last
// two leave the whole day free.
TEST_F(FreeTogetherTest, FortyFiveMinutesMakeAWindowAndTheEdgesOfTheDayHold) {
  struct Case {
    std::vector<std::tuple<int, std::string, std::string>> slots;
    std::vector<std::pair<std::int64_t, std::int64_t>> windows;
  };
  const Case cases[] = {
      {{{0, "08:45", "19:00"}}, {{480, 525}}},
      {{{0, "08:44", "19:00"}}, {}},
      {{{0, "07:00", "09:00"}, {0, "18:30", "20:00"}}, {{540, 1110}}},
      {{{0, "19:15", "20:00"}}, {{480, 1140}}},
      {{{1, "08:00", "19:00"}}, {{480, 1140}}},
  };
  for (const Case& testCase : cases) {
    setPeople({friendAccount("f1", "Bo", testCase.slots)}, {"f1"});
    EXPECT_EQ(spans(FreeTogether::windows(*model, {"f1"}, 0)), testCase.windows);
  }
}

// Pia alone leaves nobody to compare with, so the result is empty rather than the student's own
// free time. The id "ghost" has no account and so no busy times, but it counts as a sharing
// friend: the whole day comes back, and Pia's full-day class plays no part.
TEST_F(FreeTogetherTest, PausedFriendsAreLeftOutAndUnknownIdsCountAsFree) {
  Account paused = friendAccount("p", "Pia", {{0, "08:00", "19:00"}});
  paused.paused = true;
  setPeople({paused}, {"p", "ghost"});
  EXPECT_EQ(spans(FreeTogether::windows(*model, {"p"}, 0)), (std::vector<std::pair<std::int64_t, std::int64_t>>{}));
  EXPECT_EQ(spans(FreeTogether::windows(*model, {"p", "ghost"}, 0)),
            (std::vector<std::pair<std::int64_t, std::int64_t>>{{480, 1140}}));

  auto view = show([] { return FreeTogether{.friendIDs = {"p"}}.body(); });
  EXPECT_TRUE(view->shows("No common free time on this day. Try another day or fewer friends."));
}

// Switching Ana off leaves an empty selection, which gives no windows although the student is free
// all day. Day 2 is filled by her second slot, and day 1 has no slot at all, so the same selection
// gives nothing and then the full day.
TEST_F(FreeTogetherTest, ChipsToggleTheSelectionAndTheDayBarMovesTheDate) {
  setPeople({friendAccount("f1", "Ana", {{0, "10:00", "12:00"}, {2, "08:00", "19:00"}})}, {"f1"});
  auto view = show([] { return FreeTogether{.friendIDs = {"f1"}}.body(); });
  EXPECT_TRUE(view->shows("12:00 \u2013 19:00")) << "it opens on today, a Monday";

  view->tap(ViewTester::label("Ana"));
  EXPECT_TRUE(view->shows("No common free time on this day. Try another day or fewer friends.")) << "nobody chosen";
  view->tap(ViewTester::label("Ana"));
  EXPECT_TRUE(view->shows("12:00 \u2013 19:00"));

  view->select(ViewTester::label("Day"), "2");
  EXPECT_TRUE(view->shows("No common free time on this day. Try another day or fewer friends."));
  view->select(ViewTester::label("Day"), "1");
  EXPECT_TRUE(view->shows("08:00 \u2013 19:00"));
  EXPECT_NE(view->page().app.find("mask-image:linear-gradient(180deg,rgba(0,0,0,0) 0px,rgb(0,0,0) 72px)"),
            std::string::npos)
      << "the window list fades over its top 72 pt, whatever its height";
}

// Pia is paused and has no say in the windows, yet her id still goes into the draft, in the order
// of the selection. Day 2 becomes "Wednesday", and the only window starts at 480, hence "08:00".
TEST_F(FreeTogetherTest, SuggestOpensTheMeetupSheetWithTheWholeSelectionDayAndStart) {
  Account paused = friendAccount("p", "Pia");
  paused.paused = true;
  setPeople({friendAccount("f1", "Ana"), paused}, {"f1", "p"});
  auto view = show([] { return FreeTogether{.friendIDs = {"f1", "p"}, .initialDay = 2}.body(); });
  view->tap(ViewTester::text("Suggest"));
  ASSERT_TRUE(model->sheet.get());
  EXPECT_EQ(*model->sheet.get(),
            (AppSheet{AppSheet::Meet{.draft = {.friendIDs = {"f1", "p"}, .day = "Wednesday", .time = "08:00"}}}));
}

TEST_F(FreeTogetherTest, AnExternalSelectionIsKeptOrFilledAndOverflowShowsTheRest) {
  setPeople({friendAccount("a", "A"), friendAccount("b", "B"), friendAccount("c", "C"), friendAccount("d", "D")},
            {"a", "b", "c", "d"});
  // The binding reads and writes this vector by reference, so it has to outlive the views shown
  // below.
  std::vector<std::string> selection{"b"};
  const Binding<std::vector<std::string>> external([&] { return selection; },
                                                   [&](std::vector<std::string> ids) { selection = std::move(ids); });
  bool showAll = false;
  auto view = show([&] {
    return FreeTogether{.friendIDs = {"a", "b", "c", "d"}, .external = external, .onShowAll = [&] { showAll = true; }}
        .body();
  });
  EXPECT_EQ(selection, (std::vector<std::string>{"b"})) << "a chosen selection stays";
  EXPECT_TRUE(view->shows("+2")) << "capacity 3: two chips and the overflow chip";
  view->tap(ViewTester::label("Show all friends"));
  EXPECT_TRUE(showAll);

  // The selection is emptied before a second view is shown. Showing it writes all four ids through
  // the binding's setter, so the caller's own vector changes.
  selection.clear();
  auto fresh = show([&] { return FreeTogether{.friendIDs = {"a", "b", "c", "d"}, .external = external}.body(); });
  EXPECT_EQ(selection, (std::vector<std::string>{"a", "b", "c", "d"})) << "an empty one becomes every friend";
}

}  // namespace
}  // namespace quorvel
