/*
 * Checks what the Friends widget derives from its entry and which state it draws. The fixture's
 * viewOf() builds a view from accounts, a moment, the student's data and a configuration; most
 * tests run a table of such inputs and compare the derived lists, windows or texts directly. The
 * tests of blocking and of the empty and paused states also draw body() and look for texts in the
 * result. Times are minutes since midnight, so 540 is 09:00 and 1140 is 19:00.
 */
#include "widgets/social/friends_widget_view.h"

#include "intents/w_action.h"
#include "widgets/social/friends_now_lists.h"
#include "widgets/social/friends_test_fixture.h"
#include "widgets/social/friends_together.h"

namespace quorvel {
namespace {

TEST_F(FriendsWidgetViewTest, TheChosenPeopleWhoAreStillFriendsInTheChosenOrder) {
  // No choice and an empty choice both stand for all friends, but a choice naming only someone who
  // is gone must stay empty. The second and last rows hold these two apart.
  const struct Case {
    std::optional<std::vector<FriendEntity>> people;
    std::vector<std::string> ids;
  } cases[] = {
      {std::nullopt, {"a", "b", "c"}},  {std::vector<FriendEntity>{}, {"a", "b", "c"}},
      {chosen({"c", "a"}), {"c", "a"}}, {chosen({"gone", "b"}), {"b"}},
      {chosen({"gone"}), {}},
  };
  for (const Case& each : cases) {
    FriendsConfig config;
    config.people.value = each.people;
    // The directory gets Ana and Ben only, while the friend list also has "c", so one id has no
    // account behind it.
    const FriendsWidgetView view = viewOf({friendWith("a", "Ana", {}), friendWith("b", "Ben", {})}, friendsMonday(9, 0),
                                          QuorData{.friendIDs = {"a", "b", "c"}}, config);
    EXPECT_EQ(view.chosenIDs(), each.ids);
    std::vector<std::string> names;
    for (const Account& account : view.chosenFriends()) names.push_back(account.name);
    // "c" is a friend the directory does not hold.
    std::vector<std::string> expected;
    // An id without an account still yields an entry, named "Friend", so names and ids keep the
    // same length and order.
    for (const std::string& id : each.ids) expected.push_back(id == "a" ? "Ana" : id == "b" ? "Ben" : "Friend");
    EXPECT_EQ(names, expected);
    // Only the size is compared, because chosenNow() sorts by state and may leave the chosen
    // order.
    EXPECT_EQ(idsOf(view.chosenNow()).size(), each.ids.size());
  }
}

TEST_F(FriendsWidgetViewTest, AFriendBlockedSinceTheWidgetWasSetUpIsLeftOutEverywhere) {
  // Blocking takes Bo out of the friends; the directory and the configuration still name him.
  FriendsConfig config;
  // Bo is chosen first and the mode is together, so a leftover Bo would show both in the order of
  // the ids and in the common time.
  config.people.value = chosen({"bo", "ana"});
  config.mode.value = WFriendsMode::together;
  const std::vector<Account> people{friendWith("ana", "Ana", {}), friendWith("bo", "Bo Blocked", {"08:00-19:00"})};
  // Each family takes a different branch of body(), so leaving Bo out of one section proves
  // nothing about the others.
  for (const WidgetFamily family : {WidgetFamily::systemSmall, WidgetFamily::systemMedium, WidgetFamily::systemLarge}) {
    const FriendsWidgetView view = viewOf(people, friendsMonday(9, 0), QuorData{.friendIDs = {"ana"}}, config, family);
    EXPECT_EQ(view.chosenIDs(), std::vector<std::string>{"ana"});
    // His busy day no longer keeps the two of them from a common time.
    EXPECT_EQ(view.nextCommonFree(), (FriendsWidgetView::CommonFree{.start = 540, .end = 1140, .day = 0}));
    ViewTester tester = drawn([view] { return view.body(); });
    // Both forms are looked for, since a section may show the full name or only the first name.
    EXPECT_FALSE(tester.shows("Bo Blocked"));
    EXPECT_FALSE(tester.shows("Bo"));
    // A link can carry a friend's id without showing it, so the drawn texts alone would not reveal
    // one that still points to Bo.
    for (const ResolvedNode* link :
         resolvedNodes(tester, [](const Node& node) { return node.payloadAs<LinkPayload>() != nullptr; }))
      EXPECT_EQ(link->node->payloadAs<LinkPayload>()->url.find("bo"), std::string::npos);
  }
}

// The accounts are listed out of order on purpose. At 09:00 Fred and Fran are both free until
// 10:00 and keep their given order, Fay follows with 12:00, and Al, who has no end, closes the
// free group.
TEST_F(FriendsWidgetViewTest, FreeFriendsComeFirstEachGroupByWhenTheirStateEnds) {
  const FriendsWidgetView view = viewOf(
      {
          withSharingPaused(friendWith("paused", "Pat Paused", {"08:00-18:00"})),
          friendWith("busy11", "Bea", {"08:30-11:00"}),
          friendWith("allday", "Al", {}),
          friendWith("free12", "Fay", {"12:00-13:00"}),
          friendWith("busy0930", "Bo", {"08:00-09:30"}),
          friendWith("free10", "Fred", {"10:00-11:00"}),
          friendWith("free10b", "Fran", {"10:00-10:30"}),
      },
      friendsMonday(9, 0, 40));
  EXPECT_EQ(idsOf(view.chosenNow()),
            (std::vector<std::string>{"free10", "free10b", "free12", "allday", "busy0930", "busy11", "paused"}));
  // The same order without the busy and paused friends. Four are left, so the summary names Fred
  // and counts 3 others.
  EXPECT_EQ(idsOf(view.freeNow()), (std::vector<std::string>{"free10", "free10b", "free12", "allday"}));
  EXPECT_EQ(view.freeSummary(), "Fred and 3 others are free now");
}

// Covers each branch of the summary: nobody, one, two and more. Ben comes before Ana in the fourth
// row because his free time ends at 11:00 and hers has no end, and the row with three names shows
// that only the first part of a name is used.
TEST_F(FriendsWidgetViewTest, TheSummaryNamesTheFirstFreeFriends) {
  const struct Case {
    std::vector<Account> friends;
    std::string summary;
  } cases[] = {
      {{}, "No one's free right now"},
      {{friendWith("a", "Ana", {"08:00-10:00"})}, "No one's free right now"},
      {{friendWith("a", "Ana Maria  Silva", {})}, "Ana is free now"},
      {{friendWith("a", "Ana", {}), friendWith("b", "Ben", {"11:00-12:00"})}, "Ben and Ana are free now"},
      {{friendWith("a", "Ana", {}), friendWith("b", "Ben", {}), friendWith("c", "Cleo", {})},
       "Ana and 2 others are free now"},
  };
  for (const Case& each : cases) EXPECT_EQ(viewOf(each.friends, friendsMonday(9, 0)).freeSummary(), each.summary);
}

// Puts one state through the three wordings side by side. Only statusText() tells a paused friend
// apart; the short texts of the small and large rows say "busy" for the same state. The value 545
// also checks the leading zeros of "09:05".
TEST_F(FriendsWidgetViewTest, StatusAndStateTextsSayUntilWhen) {
  // Neither account needs the directory or a view, since the three functions work from the state
  // alone.
  const Account plain{.id = "a", .name = "Ana"};
  Account paused = plain;
  paused.paused = true;
  const struct Case {
    FriendNow state;
    std::string status, small, large;
  } cases[] = {
      {{.acc = plain, .free = true, .until = 545}, "Free until 09:05", "09:05", "till 09:05"},
      {{.acc = plain, .free = true}, "Free all day", "all day", "all day"},
      {{.acc = plain, .free = false, .until = 570}, "Busy until 09:30", "till 09:30", "busy · 09:30"},
      {{.acc = plain, .free = false}, "Busy", "busy", "busy"},
      {{.acc = paused, .free = false}, "Paused sharing", "busy", "busy"},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(FriendsWidgetView::statusText(each.state), each.status);
    EXPECT_EQ(smallStateText(each.state), each.small);
    EXPECT_EQ(largeStateText(each.state), each.large);
  }
}

TEST_F(FriendsWidgetViewTest, TheTimeLabelCountsTheWaitOnTheEntrysDay) {
  // The 30 seconds past 14:00 are dropped, so the wait is counted from 840: a start of 841 reads
  // "in 1 min" although half a minute is left. Starts at or before 840 read "Now", and the switch
  // to a clock time comes at exactly 60 minutes. The entry is on a Monday, which makes day 2
  // Wednesday.
  const FriendsWidgetView view = viewOf({}, friendsMonday(14, 0, 30));
  const struct Case {
    FriendsWidgetView::CommonFree window;
    std::string label;
  } cases[] = {
      {{.start = 840, .end = 900, .day = 0}, "Now"},
      {{.start = 830, .end = 900, .day = 0}, "Now"},
      {{.start = 841, .end = 900, .day = 0}, "in 1 min"},
      {{.start = 870, .end = 900, .day = 0}, "in 30 min"},
      {{.start = 899, .end = 960, .day = 0}, "in 59 min"},
      {{.start = 900, .end = 960, .day = 0}, "at 15:00"},
      {{.start = 480, .end = 540, .day = 1}, "Tomorrow 08:00"},
      {{.start = 545, .end = 600, .day = 2}, "Wednesday 09:05"},
  };
  for (const Case& each : cases) EXPECT_EQ(view.timeLabel(each.window), each.label) << each.window.start;
}

TEST_F(FriendsWidgetViewTest, TheNextCommonFreeTimeLooksAtTodayAndTheTwoDaysAfter) {
  using Window = std::optional<FriendsWidgetView::CommonFree>;
  // A class from 08:00 to 19:00 covers the whole span in which windows are found, so such a day
  // offers none and pushes the search to the next.
  const auto busyDay = [](int day) { return myClass(day, "08:00", "19:00"); };
  // Rows with no friends search the student's own free time. In "a window later today" the
  // friend's single busy minute moves the start from 720 to 721, and the 39 minutes up to 760
  // still count. In "touching busy times" the result is exactly 30 minutes long, 660 to 690, which
  // is the shortest window accepted.
  const struct Case {
    const char* what;
    Date at;
    std::vector<ClassItem> mine;
    std::vector<Account> friends;
    Window window;
  } cases[] = {
      {"free all day, from now",
       friendsMonday(12, 30, 24),
       {},
       {friendWith("a", "Ana", {})},
       FriendsWidgetView::CommonFree{750, 1140, 0}},
      {"before the day window", friendsMonday(7, 0), {}, {}, FriendsWidgetView::CommonFree{480, 1140, 0}},
      {"a window later today",
       friendsMonday(11, 40),
       {myClass(0, "08:00", "12:00"), myClass(0, "12:40", "19:00")},
       {friendWith("a", "Ana", {"12:00-12:01"})},
       FriendsWidgetView::CommonFree{721, 760, 0}},
      // 16:50 with 16:00-17:05 free: 15 minutes are left, so tomorrow.
      {"too little left today",
       friendsMonday(16, 50),
       {myClass(0, "08:00", "16:00"), myClass(1, "08:00", "09:00")},
       {friendWith("a", "Ana", {"17:05-19:00"}, {"10:00-19:00"})},
       FriendsWidgetView::CommonFree{540, 600, 1}},
      // Busy 09:00-10:00 and 10:00-11:00 of two people touch: no gap opens at 10:00.
      {"touching busy times",
       friendsMonday(8, 0),
       {myClass(0, "08:00", "09:00"), myClass(0, "09:00", "10:00"), myClass(0, "11:30", "19:00")},
       {friendWith("a", "Ana", {"10:00-11:00"})},
       FriendsWidgetView::CommonFree{660, 690, 0}},
      {"29 minutes never count",
       friendsMonday(8, 0),
       {busyDay(0), myClass(1, "08:00", "12:00"), myClass(1, "12:29", "19:00"), busyDay(2)},
       {},
       std::nullopt},
      {"30 minutes on a later day count",
       friendsMonday(8, 0),
       {busyDay(0), myClass(1, "08:00", "12:00"), myClass(1, "12:30", "19:00")},
       {},
       FriendsWidgetView::CommonFree{720, 750, 1}},
      {"the day after tomorrow",
       friendsMonday(8, 0),
       {busyDay(0), busyDay(1)},
       {},
       FriendsWidgetView::CommonFree{480, 1140, 2}},
      {"a paused friend does not count",
       friendsMonday(8, 0),
       {myClass(0, "08:00", "12:00")},
       {withSharingPaused(friendWith("a", "Ana", {"08:00-19:00"}))},
       FriendsWidgetView::CommonFree{720, 1140, 0}},
      {"no window in three days",
       friendsMonday(8, 0),
       {busyDay(0), busyDay(1), busyDay(2)},
       {friendWith("a", "Ana", {})},
       std::nullopt},
  };
  for (const Case& each : cases)
    EXPECT_EQ(viewOf(each.friends, each.at, QuorData{.classes = each.mine}).nextCommonFree(), each.window) << each.what;
}

// Fixes the order of the first checks in body(). Having no friends wins over being paused, a
// request that may be shown lifts the empty state, and being paused then wins over the request. A
// request that the configuration hides leaves the empty state in place.
TEST_F(FriendsWidgetViewTest, EmptyAndPausedStatesComeBeforeAnySection) {
  constexpr WidgetFamily small = WidgetFamily::systemSmall;
  constexpr WidgetFamily medium = WidgetFamily::systemMedium;
  const struct Case {
    const char* what;
    bool friends, incoming, paused, requests;
    WidgetFamily family;
    std::vector<std::string> shown, absent;
  } cases[] = {
      {"no friends",
       false,
       false,
       false,
       true,
       small,
       {"See when friends are free", "Add a friend to start."},
       {"Sharing paused"}},
      {"no friends, medium",
       false,
       false,
       false,
       true,
       medium,
       {"Show your QR code to a friend, or scan theirs.", std::string(shortTitle(WAction::myCode)),
        std::string(shortTitle(WAction::scanCode))},
       {}},
      {"no friends, paused", false, false, true, true, small, {"See when friends are free"}, {"Sharing paused"}},
      {"no friends, requests off", false, true, false, false, small, {"See when friends are free"}, {"Friend request"}},
      {"no friends, a request",
       false,
       true,
       false,
       true,
       small,
       {"Friend request", "Rita Request", "wants to share schedules", "Accept"},
       {"See when friends are free"}},
      {"no friends, a request, paused",
       false,
       true,
       true,
       true,
       small,
       {"Sharing paused", "Your friends can't see your schedule, and you can't compare. Resume in Quorvel."},
       {"Friend request"}},
      {"friends, paused", true, false, true, true, medium, {"Sharing paused"}, {"Ana"}},
      {"friends, sharing", true, false, false, true, small, {"1 free now", "Ana"}, {"Sharing paused"}},
  };
  for (const Case& each : cases) {
    // Friends and requests start out empty, and each flag adds a single id, so a row differs from
    // the others only in what its flags say.
    QuorData data{.paused = each.paused};
    if (each.friends) data.friendIDs = {"a"};
    if (each.incoming) data.incoming = {"r"};
    FriendsConfig config;
    config.requests.value = each.requests;
    // Ana's and Rita's accounts are passed in every row, including those without friends.
    // Listing::asGiven leaves the friend list as the row set it, which the empty state depends on.
    const FriendsWidgetView view = viewOf({friendWith("a", "Ana", {}), friendWith("r", "Rita Request", {})},
                                          friendsMonday(9, 0), data, config, each.family, Listing::asGiven);
    ViewTester tester = drawn([view] { return view.body(); });
    // The absent texts matter as much as the shown ones: they prove that one state replaces
    // another instead of being drawn beside it.
    for (const std::string& text : each.shown) EXPECT_TRUE(tester.shows(text)) << text << " in " << each.what;
    for (const std::string& text : each.absent) EXPECT_FALSE(tester.shows(text)) << text << " in " << each.what;
  }
}

}  // namespace
}  // namespace quorvel
