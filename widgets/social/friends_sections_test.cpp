/*
 * Draws friends widgets at pinned times on a Monday and checks the texts, dividers, links and
 * styles of their sections. Apart from the heading, which is drawn alone, the tests go through
 * view.body(), so they cover the view's choice of layout and rows together with the functions that
 * build them. Texts are looked up as shown, while links, dividers and dots are found in the
 * resolved node tree by their payload. The fixture lists every given account as a friend unless
 * friendIDs is set, and many of the expected numbers rest on that.
 */
#include "widgets/social/friends_now_lists.h"
#include "widgets/social/friends_together.h"

#include "widgets/social/friends_test_fixture.h"

namespace quorvel {
namespace {

// A link's address is not a text that shows() could find, so it is read from the node's payload.
// The test compares the whole vector: an extra link fails like a missing one, and an empty
// expectation means that no link may be drawn.
std::vector<std::string> linksOf(ViewTester& tester) {
  std::vector<std::string> urls;
  for (const ResolvedNode* link :
       resolvedNodes(tester, [](const Node& node) { return node.payloadAs<LinkPayload>() != nullptr; }))
    urls.push_back(link->node->payloadAs<LinkPayload>()->url);
  return urls;
}

// Knows a divider by its look, a rectangle filled with the border colour. Any other rectangle of
// that colour in the drawn view is counted too, so adding one to a layout changes the numbers
// expected below.
std::size_t dividersOf(ViewTester& tester) {
  return resolvedNodes(tester,
                       [](const Node& node) {
                         const auto* shape = node.payloadAs<ShapePayload>();
                         return shape && shape->shape.kind == Shape::Kind::rectangle &&
                                shape->fill == Fill(Theme::borderColor());
                       })
      .size();
}

class FriendsSectionsTest : public FriendsWidgetViewTest {
protected:
  // Leaves the choice of people at its default. A test that needs particular people sets them on
  // the returned configuration.
  FriendsConfig mode(WFriendsMode value, bool requests = true) {
    FriendsConfig config;
    config.mode.value = value;
    config.requests.value = requests;
    return config;
  }
};

TEST_F(FriendsSectionsTest, TheSmallListCountsTheFreeAndShowsThreeRows) {
  // In the first case, at 9:00, Fred and Fay are free, which leaves one row for the busy. It goes
  // to Bo, whose class ends at 09:30, ahead of Bea at 11:00 and of Pat, whose paused timetable
  // gives no end.
  const struct Case {
    const char* what;
    std::vector<Account> friends;
    std::vector<std::string> shown, absent;
    // One fewer than the rows, so a single row and an empty list both expect 0.
    std::size_t dividers;
  } cases[] = {
      {"two of five free",
       {friendWith("b1", "Bea", {"08:00-11:00"}), friendWith("f1", "Fay", {"14:05-15:00"}),
        friendWith("b2", "Bo", {"08:00-09:30"}), friendWith("f2", "Fred", {"10:00-11:00"}),
        withSharingPaused(friendWith("p", "Pat", {}))},
       {"2 free now", "Fred", "10:00", "Fay", "14:05", "Bo", "till 09:30"},
       {"Bea", "Pat"},
       2},
      {"no one free",
       {friendWith("b2", "Bo", {"08:00-09:30"}), withSharingPaused(friendWith("p", "Pat", {}))},
       {"No one free", "till 09:30", "busy"},
       {},
       1},
      {"free all day, alone", {friendWith("a", "Al", {})}, {"1 free now", "Al", "all day"}, {}, 0},
      {"no friend chosen", {}, {"No one free"}, {}, 0},
  };
  for (const Case& each : cases) {
    FriendsConfig config;
    QuorData data;
    for (const Account& account : each.friends) data.friendIDs.push_back(account.id);
    if (data.friendIDs.empty()) {
      // Friends, but none of the chosen people is one any more.
      data.friendIDs = {"friend"};
      // This id matches no friend, so the choice comes out empty while friendIDs does not.
      config.people.value = chosen({"nobody"});
    }
    const FriendsWidgetView view = viewOf(each.friends, friendsMonday(9, 0), data, config, WidgetFamily::systemSmall);
    ViewTester tester = drawn([view] { return view.body(); });
    for (const std::string& text : each.shown) EXPECT_TRUE(tester.shows(text)) << text << " in " << each.what;
    for (const std::string& text : each.absent) EXPECT_FALSE(tester.shows(text)) << text << " in " << each.what;
    EXPECT_EQ(dividersOf(tester), each.dividers) << each.what;
  }
}

TEST_F(FriendsSectionsTest, TheSmallRowFadesTheBusyAndMarksTheFree) {
  const FriendsWidgetView view =
      viewOf({friendWith("f", "Fay", {"14:05-15:00"}), friendWith("b", "Bo", {"08:00-09:30"})}, friendsMonday(9, 0));
  ViewTester tester = drawn([view] { return view.body(); });
  // An opacity that was never set looks the same as an explicit 1, so both are accepted for the
  // free friend.
  EXPECT_EQ(textNode(tester, "Fay").node->style.opacity.value_or(1), 1);
  EXPECT_EQ(textNode(tester, "Bo").node->style.opacity, 0.55);
  const auto dots = resolvedNodes(tester, [](const Node& node) {
    const auto* shape = node.payloadAs<ShapePayload>();
    return shape && shape->shape.kind == Shape::Kind::circle && shape->fill == Fill(Theme::onlineColor());
  });
  // A second dot would mean that Bo's busy row is marked as well. The assertion also ends the test
  // before dots[0] is read from an empty result.
  ASSERT_EQ(dots.size(), 1u);
  EXPECT_EQ(dots[0]->node->style.rare().widgetAccentable, true);
}

TEST_F(FriendsSectionsTest, TheHeadingCountsRequestsAndInvitationsWhateverTheSwitch) {
  // All three are pending and organised by someone else, but two of them begin after the pinned
  // 9:00. Together with Rita's request they make the 3 expected below.
  const std::vector<WMeetup> invitations{
      {.id = "m1", .organizerName = "Ana", .startsAt = friendsMonday(18, 0), .isMine = false, .myStatus = "pending"},
      {.id = "m2", .organizerName = "Ana", .startsAt = friendsMonday(19, 0), .isMine = false, .myStatus = "pending"},
      // Started already: it waits for no answer.
      {.id = "m3", .organizerName = "Ana", .startsAt = friendsMonday(8, 0), .isMine = false, .myStatus = "pending"},
  };
  for (const bool requests : {true, false}) {
    const FriendsWidgetView view =
        viewOf({friendWith("a", "Ana", {}), friendWith("r", "Rita", {})}, friendsMonday(9, 0),
               QuorData{.friendIDs = {"a"}, .incoming = {"r"}, .meetups = invitations},
               mode(WFriendsMode::now, requests), WidgetFamily::systemMedium);
    // The heading is drawn on its own so that the number cannot come from a row or an avatar
    // badge.
    ViewTester tester = drawn([view] { return friendsHeading(view); });
    EXPECT_TRUE(tester.shows("3")) << requests;
  }
  const FriendsWidgetView none = viewOf({friendWith("a", "Ana", {})}, friendsMonday(9, 0));
  ViewTester tester = drawn([none] { return friendsHeading(none); });
  // With nothing waiting the number is left out rather than shown as zero.
  EXPECT_FALSE(tester.shows("0"));
}

TEST_F(FriendsSectionsTest, TheMediumLayoutShowsThreeRowsAndTheAvatarsOfEveryone) {
  const FriendsWidgetView view = viewOf(
      {friendWith("a", "Ana", {}), friendWith("b", "Ben", {"08:00-10:00"}), friendWith("c", "Cleo", {"12:00-13:00"}),
       friendWith("d", "Dan", {"08:00-12:00"}), withSharingPaused(friendWith("p", "Pat", {}))},
      friendsMonday(9, 0), {}, {}, WidgetFamily::systemMedium);
  ViewTester tester = drawn([view] { return view.body(); });
  // At 9:00 Cleo is free until 12:00 and Ana all day, and the sentence names Cleo first. The third
  // row goes to Ben, busy until 10:00, ahead of Dan at 12:00 and of Pat. Five people give three
  // avatars and "+2".
  for (const char* text : {"Cleo", "Free until 12:00", "Ana", "Free all day", "Ben", "Busy until 10:00",
                           "Cleo and Ana are free now", "+2"})
    EXPECT_TRUE(tester.shows(text)) << text;
  EXPECT_FALSE(tester.shows("Dan"));
  EXPECT_FALSE(tester.shows("Paused sharing"));
  EXPECT_EQ(dividersOf(tester), 2u);

  // Alone, the paused friend does get a row. An empty timetable would otherwise mean free all day,
  // so this also checks that pausing keeps him out of the free.
  const FriendsWidgetView paused =
      viewOf({withSharingPaused(friendWith("p", "Pat", {}))}, friendsMonday(9, 0), {}, {}, WidgetFamily::systemMedium);
  ViewTester pausedTester = drawn([paused] { return paused.body(); });
  EXPECT_TRUE(pausedTester.shows("Paused sharing"));
  EXPECT_TRUE(pausedTester.shows("No one's free right now"));
}

TEST_F(FriendsSectionsTest, ModeTogetherWithNoChosenFriendShowsTheNowLayoutInMedium) {
  FriendsConfig config = mode(WFriendsMode::together);
  // Ana is a friend but not the chosen person, so the choice is empty although the friend list is
  // not.
  config.people.value = chosen({"gone"});
  const FriendsWidgetView view =
      viewOf({friendWith("a", "Ana", {})}, friendsMonday(9, 0), {}, config, WidgetFamily::systemMedium);
  ViewTester tester = drawn([view] { return view.body(); });
  EXPECT_TRUE(tester.shows("New friend request"));
  EXPECT_FALSE(tester.shows("Free together"));
  // The small family searches the student's own day.
  FriendsWidgetView small = view;
  // The copy shares the entry and the configuration with the medium view, so any difference comes
  // from the family alone.
  small.family = WidgetFamily::systemSmall;
  ViewTester smallTester = drawn([small] { return small.body(); });
  EXPECT_TRUE(smallTester.shows("Free together"));
  // The student has no classes in this data, so the window opens at the pinned time.
  EXPECT_TRUE(smallTester.shows("09:00"));
  EXPECT_TRUE(smallTester.shows("You and 0 friends"));
}

TEST_F(FriendsSectionsTest, TogetherSectionsNameTheWindowItsLengthAndWhoItIsWith) {
  // 12:30 with everyone free 12:00 to 14:00.
  const std::vector<ClassItem> mine{myClass(0, "08:00", "12:00"), myClass(0, "14:00", "19:00")};
  const struct Case {
    const char* what;
    WidgetFamily family;
    std::vector<Account> friends;
    std::vector<std::string> shown, absent;
    // The link carries every chosen friend in the order given, e,a,b,c,d in the medium case, and
    // not just the three people the chart has room for. The small size is expected to have no
    // link.
    std::vector<std::string> links;
  } cases[] = {
      {"small, one friend",
       WidgetFamily::systemSmall,
       {friendWith("d", "Daz Eziz", {})},
       {"Free together", "12:30", "–14:00", "Now · 1h 30m", "You and Daz", "All free"},
       {"Propose"},
       {}},
      {"small, four friends",
       WidgetFamily::systemSmall,
       {friendWith("a", "Ana", {}), friendWith("b", "Ben", {}), friendWith("c", "Cleo", {}),
        friendWith("d", "Dan", {})},
       {"You and 4 friends", "+1"},
       {},
       {}},
      {"medium, five friends",
       WidgetFamily::systemMedium,
       {friendWith("e", "Eve", {}), friendWith("a", "Ana", {}), friendWith("b", "Ben", {}), friendWith("c", "Cleo", {}),
        friendWith("d", "Dan", {})},
       {"Free together", "12:30–14:00", "Now · 1h 30m free", "Propose"},
       {},
       {"quorvel://do/propose?friends=e,a,b,c,d&day=Monday&time=12:30"}},
      {"large",
       WidgetFamily::systemLarge,
       {friendWith("d", "Daz Eziz", {})},
       {"All free now · 12:30–14:00", "Propose", "1 free now"},
       {},
       {"quorvel://do/propose?friends=d&day=Monday&time=12:30"}},
  };
  for (const Case& each : cases) {
    // The 24 seconds must not show anywhere: the window still starts at 12:30, and the 90 minutes
    // up to the class at 14:00 read "1h 30m".
    const FriendsWidgetView view = viewOf(each.friends, friendsMonday(12, 30, 24), QuorData{.classes = mine},
                                          mode(WFriendsMode::together), each.family);
    ViewTester tester = drawn([view] { return view.body(); });
    for (const std::string& text : each.shown) EXPECT_TRUE(tester.shows(text)) << text << " in " << each.what;
    for (const std::string& text : each.absent) EXPECT_FALSE(tester.shows(text)) << text << " in " << each.what;
    EXPECT_EQ(linksOf(tester), each.links) << each.what;
  }
}

TEST_F(FriendsSectionsTest, WithoutACommonTimeTheSectionsSaySo) {
  // Day 0 is Monday. Ana is busy on Monday alone, so on the following days it is the student's own
  // classes that rule out a common time.
  const std::vector<ClassItem> busy{myClass(0, "08:00", "19:00"), myClass(1, "08:00", "19:00"),
                                    myClass(2, "08:00", "19:00")};
  const struct Case {
    WidgetFamily family;
    std::vector<std::string> shown, absent;
  } cases[] = {
      {WidgetFamily::systemSmall, {"—", "No common time soon", "All free"}, {}},
      {WidgetFamily::systemMedium, {"No common time", "in the next two days"}, {"Propose"}},
      {WidgetFamily::systemLarge, {"Friends", "No one free now"}, {"Propose", "All free"}},
  };
  for (const Case& each : cases) {
    const FriendsWidgetView view = viewOf({friendWith("a", "Ana", {"08:00-19:00"})}, friendsMonday(9, 0),
                                          QuorData{.classes = busy}, mode(WFriendsMode::together), each.family);
    ViewTester tester = drawn([view] { return view.body(); });
    for (const std::string& text : each.shown) EXPECT_TRUE(tester.shows(text)) << text;
    // Without a window there is no day or start to propose, so the medium size drops its button
    // and the large size its whole bottom row.
    for (const std::string& text : each.absent) EXPECT_FALSE(tester.shows(text)) << text;
  }
}

TEST_F(FriendsSectionsTest, TheLargeLayoutMakesRoomForTheRequestCard) {
  std::vector<Account> eight;
  // The id is the initial in lower case, "Ana" becoming a, and has to match the friendIDs set in
  // the loop. Names added here therefore need initials of their own.
  for (const char* name : {"Ana", "Ben", "Cleo", "Dan", "Eve", "Fay", "Gus", "Hal"})
    eight.push_back(friendWith(std::string(1, static_cast<char>(std::tolower(name[0]))), name, {}));
  // Rita and Sam are in the directory but not in friendIDs, so their names can appear only through
  // a request.
  eight.push_back(friendWith("r", "Rita", {}));
  eight.push_back(friendWith("s", "Sam", {}));
  const struct Case {
    std::vector<std::string> incoming;
    bool requests;
    // The card takes the room of two rows, so six become four. That needs both a waiting request
    // and the switch.
    std::size_t rows;
  } cases[] = {{{"r", "s"}, true, 4}, {{"r", "s"}, false, 6}, {{}, true, 6}};
  for (const Case& each : cases) {
    QuorData data{.incoming = each.incoming};
    for (const char* id : {"a", "b", "c", "d", "e", "f", "g", "h"}) data.friendIDs.push_back(id);
    const FriendsWidgetView view =
        viewOf(eight, friendsMonday(9, 0), data, mode(WFriendsMode::now, each.requests), WidgetFamily::systemLarge);
    ViewTester tester = drawn([view] { return view.body(); });
    std::size_t rows = 0;
    for (const char* name : {"Ana", "Ben", "Cleo", "Dan", "Eve", "Fay", "Gus", "Hal"})
      rows += tester.shows(name) ? 1 : 0;
    EXPECT_EQ(rows, each.rows) << each.incoming.size() << " " << each.requests;
    // Also checks that the card and the hour scale add no rectangle in the border colour. The
    // subtraction is sound because every case expects at least four rows.
    EXPECT_EQ(dividersOf(tester), each.rows - 1);
    // The count covers all eight free friends, although no more than six have a row.
    EXPECT_TRUE(tester.shows("8 free now"));
    EXPECT_EQ(tester.shows("Rita"), each.requests && !each.incoming.empty());
  }
}

}  // namespace
}  // namespace quorvel
