/*
 * Draws the widget for made-up friends on a fixed Monday and checks the texts, the link URLs and
 * the chosen windows. Each test goes through viewOf, which fills the shared FriendDirectory that
 * the returned view reads from, so each view is examined before the next call refills the
 * directory. The fixture empties it again after each test. Window numbers are minutes after
 * midnight, so 600 is 10:00, and the expected values put the compared day between 08:00 and 19:00.
 */
#include "widgets/social/free_together_widget_view.h"

#include "model/friend_directory.h"
#include "platform/time/calendar.h"
#include "widgets/kit/kit_test_fixture.h"
#include "widgets/social/friends_test_fixture.h"

namespace quorvel {
namespace {

// Monday 10 March 2025 at the given time.
Date togetherMonday(int hour, int minute = 0) { return *Calendar::current().date(2025, 3, 10, hour, minute); }

// `day` is the weekday index, 0 = Monday.
Slot busySlot(int day, std::string start, std::string end) {
  return {.day = day, .start = std::move(start), .end = std::move(end), .subject = "Class"};
}

// All friends share one email address, so the tests tell them apart by id and name.
Account togetherFriend(std::string id, std::string name, std::vector<Slot> schedule) {
  return {.id = std::move(id), .name = std::move(name), .email = "friend@uni.example", .schedule = std::move(schedule)};
}

class FreeTogetherWidgetViewTest : public WidgetKitTest {
protected:
  // The directory outlives the test, so friends left in it would reach the tests that follow.
  ~FreeTogetherWidgetViewTest() override { FriendDirectory::shared().update({}); }

  static FreeTogetherWidgetView viewOf(std::vector<Account> friends, Date at, WDayChoice day = WDayChoice::automatic,
                                       WMinimum minimum = WMinimum::m45,
                                       WidgetFamily family = WidgetFamily::systemMedium, bool paused = false) {
    QuorData data{.paused = paused};
    // The ids are copied out before the next line moves the accounts into the directory; the other
    // way round this loop would read a moved-from list.
    for (const Account& account : friends) data.friendIDs.push_back(account.id);
    FriendDirectory::shared().update(std::move(friends));
    // Settings beyond day and minimum stay at their defaults, so no friends are chosen until a
    // test sets people.
    FreeTogetherConfig config;
    config.day.value = day;
    config.minimum.value = minimum;
    return {.family = family,
            .entry = QuorEntry::at(at, std::make_shared<const QuorData>(std::move(data))),
            .config = config};
  }

  // Lists the URLs of the drawn link nodes, so comparing the whole list also catches a link too
  // many or in the wrong place.
  static std::vector<std::string> links(ViewTester& tester) {
    std::vector<std::string> urls;
    for (const ResolvedNode* link :
         resolvedNodes(tester, [](const Node& node) { return node.payloadAs<LinkPayload>() != nullptr; }))
      urls.push_back(link->node->payloadAs<LinkPayload>()->url);
    return urls;
  }
};

TEST_F(FreeTogetherWidgetViewTest, WithNobodyToCompareWithACardSaysWhy) {
  const Account pausedFriend = withSharingPaused(togetherFriend("p", "Pat Ode", {}));
  const struct Case {
    std::vector<Account> friends;
    bool paused;
    std::optional<std::vector<FriendEntity>> chosen;
    std::string title, subtitle;
  } cases[] = {
      {{}, false, std::nullopt, "Find time together", "Add friends to see when you're all free."},
      {{}, true, std::nullopt, "Sharing paused", "Resume sharing in Quorvel to compare free time."},
      {{togetherFriend("d", "Daz", {})},
       true,
       std::nullopt,
       "Sharing paused",
       "Resume sharing in Quorvel to compare free time."},
      {{pausedFriend}, false, std::nullopt, "Find time together", "Your friends have paused sharing for now."},
      // The one chosen person is no longer a friend.
      {{togetherFriend("d", "Daz", {})},
       false,
       std::vector<FriendEntity>{{.id = "gone", .name = "Gone"}},
       "Find time together",
       "Your friends have paused sharing for now."},
  };
  // Both families run each case, as the card stands in for either layout.
  for (const Case& each : cases)
    for (const WidgetFamily family : {WidgetFamily::systemMedium, WidgetFamily::systemLarge}) {
      FreeTogetherWidgetView view =
          viewOf(each.friends, togetherMonday(9), WDayChoice::automatic, WMinimum::m45, family, each.paused);
      view.config.people.value = each.chosen;
      ViewTester tester = drawn([view] { return view.body(); });
      EXPECT_TRUE(tester.shows(each.title)) << each.subtitle;
      EXPECT_TRUE(tester.shows(each.subtitle)) << each.title;
      // The exact list shows that the card offers the two code links and no propose link.
      EXPECT_EQ(links(tester), (std::vector<std::string>{"quorvel://do/my-code", "quorvel://do/scan-code"}))
          << each.subtitle;
      EXPECT_FALSE(tester.shows("Propose"));
    }
}

TEST_F(FreeTogetherWidgetViewTest, TheChosenFriendsKeepTheirOrderWhileStrangersAndPausedOnesDrop) {
  const std::vector<Account> friends{togetherFriend("a", "Ana", {}), togetherFriend("b", "Ben", {}),
                                     withSharingPaused(togetherFriend("c", "Cleo", {}))};
  FreeTogetherWidgetView view = viewOf(friends, togetherMonday(9));
  const auto ids = [&] {
    std::vector<std::string> found;
    for (const Account& account : view.sharingFriends()) found.push_back(account.id);
    return found;
  };
  EXPECT_EQ(ids(), (std::vector<std::string>{"a", "b"}));
  // b and a are swapped against the friend list, x is no friend and c has paused, which leaves b,
  // a.
  view.config.people.value = std::vector<FriendEntity>{{.id = "b"}, {.id = "x"}, {.id = "c"}, {.id = "a"}};
  EXPECT_EQ(ids(), (std::vector<std::string>{"b", "a"}));
  // An emptied choice counts as no choice, so the order of the friend list is back.
  view.config.people.value = std::vector<FriendEntity>{};
  EXPECT_EQ(ids(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(FreeTogetherWidgetViewTest, TheNextCommonTimeDecidesTheShownDay) {
  // Monday free only from 18:20; Tuesday from 10:00; Wednesday busy all day.
  const Account evening = togetherFriend(
      "d", "Daz Lopez", {busySlot(0, "08:00", "18:20"), busySlot(1, "08:00", "10:00"), busySlot(2, "08:00", "19:00")});
  const Account busy = togetherFriend(
      "b", "Ben", {busySlot(0, "08:00", "19:00"), busySlot(1, "08:00", "19:00"), busySlot(2, "08:00", "19:00")});
  using Window = FreeTogetherWidgetView::Window;
  // At 18:50 the window from 18:20 is cut to 1130 to 1140; with a 30 minute minimum the limit is
  // 20, so 10 do not pass. At 18:30 the rest is 1110 to 1140, 30 minutes, and passes with its
  // start moved to now. With today chosen, the 18:50 case has no other day to turn to and next
  // stays empty.
  const struct Case {
    Account friendAccount;
    Date at;
    WDayChoice day;
    WMinimum minimum;
    std::optional<Window> next;
    int shown;
    std::string heading, line;
  } cases[] = {
      // Ten minutes left of today's window are under twenty: tomorrow's counts.
      {evening, togetherMonday(18, 50), WDayChoice::automatic, WMinimum::m30, Window{600, 1140, 1}, 1, "Tomorrow",
       "10:00\u201319:00"},
      {evening, togetherMonday(18, 30), WDayChoice::automatic, WMinimum::m30, Window{1110, 1140, 0}, 0, "Today",
       "18:30\u201319:00"},
      {evening, togetherMonday(18, 50), WDayChoice::today, WMinimum::m30, std::nullopt, 0, "Today",
       "No time you're all free today"},
      // Everyone busy every day.
      {busy, togetherMonday(9), WDayChoice::automatic, WMinimum::m45, std::nullopt, 0, "Today",
       "No time you're all free today"},
      {busy, togetherMonday(9), WDayChoice::tomorrow, WMinimum::m45, std::nullopt, 1, "Tomorrow",
       "No time you're all free tomorrow"},
  };
  for (const Case& each : cases) {
    const FreeTogetherWidgetView view = viewOf({each.friendAccount}, each.at, each.day, each.minimum);
    EXPECT_EQ(view.nextWindow(), each.next) << each.line;
    EXPECT_EQ(view.shownDay(), each.shown) << each.line;
    ViewTester tester = drawn([view] { return view.body(); });
    EXPECT_TRUE(tester.shows(each.heading)) << each.line;
    EXPECT_TRUE(tester.shows(each.line)) << each.line;
    // The button appears exactly when there is a window to propose.
    EXPECT_EQ(tester.shows("Propose"), each.next.has_value()) << each.line;
  }
}

TEST_F(FreeTogetherWidgetViewTest, TheLargeListStartsTodaysWindowsAtNowAndTheMediumLineSkipsTheShortRest) {
  // Common free 09:00-10:30 and 12:00-13:00.
  const Account daz = togetherFriend(
      "d", "Daz Lopez", {busySlot(0, "08:00", "09:00"), busySlot(0, "10:30", "12:00"), busySlot(0, "13:00", "19:00")});
  // At 10:15 the window from 09:00 has 15 of its 90 minutes left. The large list shows that rest,
  // as the whole window met the 45 minute minimum, while the medium line wants 20 minutes left and
  // moves on to 12:00.
  const FreeTogetherWidgetView large =
      viewOf({daz}, togetherMonday(10, 15), WDayChoice::automatic, WMinimum::m45, WidgetFamily::systemLarge);
  EXPECT_EQ(large.shownWindows(), (std::vector<Interval>{{615, 630}, {720, 780}}));
  ViewTester largeTester = drawn([large] { return large.body(); });
  for (const char* text : {"10:15\u201310:30", "15m \u00b7 you and Daz", "12:00\u201313:00", "1h \u00b7 you and Daz"})
    EXPECT_TRUE(largeTester.shows(text)) << text;
  // The first link carries the cut start, 10:15, not the 09:00 at which the window opened.
  EXPECT_EQ(links(largeTester), (std::vector<std::string>{"quorvel://do/propose?friends=d&day=Monday&time=10:15",
                                                          "quorvel://do/propose?friends=d&day=Monday&time=12:00"}));
  const FreeTogetherWidgetView medium = viewOf({daz}, togetherMonday(10, 15));
  ViewTester mediumTester = drawn([medium] { return medium.body(); });
  EXPECT_TRUE(mediumTester.shows("12:00\u201313:00"));
  EXPECT_FALSE(mediumTester.shows("10:15\u201310:30"));
  EXPECT_EQ(links(mediumTester), std::vector<std::string>{"quorvel://do/propose?friends=d&day=Monday&time=12:00"});

  // Five windows: three rows. At least 90 minutes: the 90 minutes from 14:00 and the evening.
  const Account gaps =
      togetherFriend("g", "Gia",
                     {busySlot(0, "08:30", "09:30"), busySlot(0, "10:30", "11:00"), busySlot(0, "12:00", "12:30"),
                      busySlot(0, "13:30", "14:00"), busySlot(0, "15:30", "16:30")});
  // 07:00 is before the compared day, so nothing is cut to now. The first window, 480 to 510, is
  // exactly the 30 minutes asked for; those from 12:30 on fall to the limit of three.
  const FreeTogetherWidgetView five =
      viewOf({gaps}, togetherMonday(7), WDayChoice::automatic, WMinimum::m30, WidgetFamily::systemLarge);
  EXPECT_EQ(five.shownWindows(), (std::vector<Interval>{{480, 510}, {570, 630}, {660, 720}}));
  // The hour-long gaps drop out, and 840 to 930 stays because a window of exactly the minimum
  // counts.
  const FreeTogetherWidgetView ninety =
      viewOf({gaps}, togetherMonday(7), WDayChoice::automatic, WMinimum::m90, WidgetFamily::systemLarge);
  EXPECT_EQ(ninety.shownWindows(), (std::vector<Interval>{{840, 930}, {990, 1140}}));
  EXPECT_EQ(windowTimeText(840, 930), "14:00\u201315:30");
  EXPECT_EQ(ninety.detailText(840, 930), "1h 30m \u00b7 you and Gia");
}

TEST_F(FreeTogetherWidgetViewTest, SevenFriendsAreAllInTheLinksWhileTheChartsShowAFew) {
  std::vector<Account> seven;
  std::string ids;
  for (int index = 0; index < 7; ++index) {
    // The same class until 12:00 for everyone leaves one window, from 720, so both families hold a
    // single propose link.
    seven.push_back(togetherFriend("f" + std::to_string(index), "Friend " + std::to_string(index),
                                   {busySlot(0, "08:00", "12:00")}));
    // Joined with commas in friend order, the form expected after friends= in the link.
    ids += (index ? "," : "") + seven.back().id;
  }
  const struct Case {
    WidgetFamily family;
    std::size_t avatars;
  } cases[] = {{WidgetFamily::systemMedium, 3}, {WidgetFamily::systemLarge, 5}};
  for (const Case& each : cases) {
    const FreeTogetherWidgetView view =
        viewOf(seven, togetherMonday(9), WDayChoice::automatic, WMinimum::m45, each.family);
    EXPECT_EQ(view.whoText(), "you and 7 friends");
    ViewTester tester = drawn([view] { return view.body(); });
    EXPECT_EQ(links(tester),
              std::vector<std::string>{"quorvel://do/propose?friends=" + ids + "&day=Monday&time=12:00"});
    // The monograms of the friends in the chart, the student's "You" beside them.
    std::size_t monograms = 0;
    // Counts shown texts of two bytes that begin with F; the student's You does not match, nor
    // would a friend's name written in full.
    for (const std::string& text : tester.shownTexts()) monograms += text.size() == 2 && text[0] == 'F' ? 1 : 0;
    EXPECT_EQ(monograms, each.avatars);
    EXPECT_TRUE(tester.shows("You"));
  }
}

}  // namespace
}  // namespace quorvel
