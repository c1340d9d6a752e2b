// Who is free now: the three forms of the strip, their texts and their routes.
#include "screens/10-today/friends_strip.h"

#include "model/friends_store.h"
#include "screens/10-today/today_test_support.h"

namespace quorvel {
namespace {

// A friend with one class today (Monday) from `start` to `end`, or none.
Account friendWith(std::string id, std::string name,
                   std::optional<std::pair<std::string, std::string>> classToday = std::nullopt) {
  // Without a class the schedule stays empty, which makes the friend free for the rest of the day.
  Account account{.id = std::move(id), .name = std::move(name)};
  if (classToday)
    account.schedule.push_back(Slot{.day = 0, .start = classToday->first, .end = classToday->second, .subject = "X"});
  return account;
}

// Adds a way to set up friends on top of the shared Today fixture, whose model and clock the strip
// reads.
class FriendsStripTest : public TodayTest {
protected:
  void setFriends(const std::vector<Account>& accounts) {
    // The friends state holds ids only and the strip looks each one up in the directory, so both
    // have to be filled. An id missing from the directory would show up as a placeholder account.
    FriendDirectory::shared().update(accounts);
    std::vector<std::string> ids;
    for (const Account& account : accounts) ids.push_back(account.id);
    model->friends.mutateState([&](FriendsState& state) { state.friends = ids; });
  }
};

TEST_F(FriendsStripTest, NoFriendsInvitesTheFirstOne) {
  auto strip = show([] { return FriendsStrip{}.body(); });
  EXPECT_TRUE(strip->shows("Add a friend by email and find time to meet"));
  strip->tap(ViewTester::text("Invite a friend"));
  EXPECT_EQ(model->tab.get(), AppTab::friends);
  // Comparing the whole route also checks that no friend's detail is opened along with the
  // invitation.
  EXPECT_EQ(model->friendsRoute.get(), (FriendsRoute{.openInvite = true}));
}

TEST_F(FriendsStripTest, OneFreeFriendGetsACardOfTheirOwn) {
  // The class is still to come, so the friend is free until it starts, not until it ends.
  setFriends({friendWith("f1", "Bia Nunes", std::pair{"15:00", "16:00"})});
  auto strip = show([] { return FriendsStrip{}.body(); });
  EXPECT_TRUE(strip->shows("Bia Nunes"));
  EXPECT_TRUE(strip->shows("Free now until 15:00")) << "not shortened";
  strip->tap(ViewTester::text("Bia Nunes"));
  EXPECT_EQ(model->friendsRoute.get(), (FriendsRoute{.detail = "f1"}));
}

// Runs the summary card through its sizes and mixtures. Classes from 11:00 to 13:00 make a friend
// busy at the fixture's time, while a class at 15:00 leaves them free until then.
TEST_F(FriendsStripTest, SummaryHeadlinesAndStatusLines) {
  struct Case {
    const char* name;
    std::vector<Account> friends;
    std::string headline;
    std::string status;
    // The text of the counter behind the avatars; none for three friends or fewer.
    std::optional<std::string> counter;
  };
  const Case cases[] = {
      {"one friend, paused",
       {[] {
         // One friend alone still gets the summary card, because a paused friend is not free and
         // the single card needs one who is.
         Account paused = friendWith("p", "Pia");
         paused.paused = true;
         return paused;
       }()},
       "No friends free right now",
       "Not sharing right now",
       std::nullopt},
      {"two free",
       {friendWith("a", "Ana Maria", std::pair{"15:00", "16:00"}), friendWith("b", "Bo")},
       "Ana and Bo are free now",
       "Free until 15:00",
       std::nullopt},
      {"three of five free",
       {friendWith("1", "One", std::pair{"11:00", "13:00"}), friendWith("2", "Two"),
        friendWith("3", "Three", std::pair{"11:00", "13:00"}), friendWith("4", "Four"), friendWith("5", "Five")},
       "Two and 2 others are free now",
       "Free for the rest of the day",
       "+2"},
      {"nobody of five free",
       {friendWith("1", "Una Silva", std::pair{"11:00", "14:30"}), friendWith("2", "Two", std::pair{"11:00", "13:00"}),
        friendWith("3", "Three", std::pair{"11:00", "13:00"}), friendWith("4", "Four", std::pair{"11:00", "13:00"}),
        friendWith("5", "Five", std::pair{"11:00", "13:00"})},
       "No friends free right now",
       "Una is busy until 14:30",
       "+2"},
      {"exactly three",
       {friendWith("1", "One"), friendWith("2", "Two"), friendWith("3", "Three")},
       "One and 2 others are free now",
       "Free for the rest of the day",
       std::nullopt},
      {"four",
       {friendWith("1", "One"), friendWith("2", "Two"), friendWith("3", "Three"), friendWith("4", "Four")},
       "One and 3 others are free now",
       "Free for the rest of the day",
       "+1"},
  };
  for (const Case& testCase : cases) {
    // Replaces the friends of the previous case, and the strip is then shown afresh.
    setFriends(testCase.friends);
    auto strip = show([] { return FriendsStrip{}.body(); });
    EXPECT_TRUE(strip->shows(testCase.headline)) << testCase.name;
    EXPECT_TRUE(strip->shows(testCase.status)) << testCase.name;
    // No case has more than five friends, so "+1" and "+2" are the only counters that could
    // appear.
    EXPECT_EQ(strip->shows("+1") || strip->shows("+2"), testCase.counter.has_value()) << testCase.name;
    if (testCase.counter) {
      EXPECT_TRUE(strip->shows(*testCase.counter)) << testCase.name;
    }
  }

  // The free friends come first in the avatar row: the second, fourth and fifth of the list.
  setFriends(cases[2].friends);
  // `infos` itself keeps the stored order; moving the free friends to the front is left to the
  // summary card.
  std::vector<std::string> free;
  for (const FriendsStrip::Info& info : FriendsStrip::infos(*model))
    if (info.free) free.push_back(info.acc.id);
  EXPECT_EQ(free, (std::vector<std::string>{"2", "4", "5"}));
  auto shown = show([] { return FriendsStrip{}.body(); });
  const std::string& html = shown->page().app;
  // The avatars' ids appear in the page's markup, so comparing their positions there gives the
  // order in which they are drawn.
  ASSERT_NE(html.find("/#2\""), std::string::npos) << html;
  EXPECT_LT(html.find("/#2\""), html.find("/#4\""));
  EXPECT_LT(html.find("/#4\""), html.find("/#5\""));
  // Friend 1 is busy and comes fourth after the three free ones, so only the counter stands for
  // them.
  EXPECT_EQ(html.find("/#1\""), std::string::npos) << "only three avatars";
  shown->tap(ViewTester::text("Two and 2 others are free now"));
  EXPECT_EQ(model->friendsRoute.get(), (FriendsRoute{.mode = FriendsRoute::Mode::free}));
}

TEST_F(FriendsStripTest, AvailabilityFollowsTheClockAndUnknownIdsAreFreeFriends) {
  setFriends({friendWith("f1", "Bia", std::pair{"10:00", "11:00"})});
  // The last minute of the class still counts as busy.
  setTime(10, 59);
  std::vector<FriendsStrip::Info> infos = FriendsStrip::infos(*model);
  EXPECT_FALSE(infos[0].free);
  EXPECT_EQ(infos[0].window, "Busy until 11:00");
  // The end of a class is exclusive: at 11:00 sharp the friend is free, and with no later class
  // stays so.
  setTime(11, 0);
  infos = FriendsStrip::infos(*model);
  EXPECT_TRUE(infos[0].free);
  EXPECT_EQ(infos[0].window, "Free for the rest of the day");

  // Only the state changes here; the directory has no account for this id. The friend must still
  // be listed, under a general name and as free, rather than dropped.
  model->friends.mutateState([](FriendsState& state) { state.friends = {"unknown"}; });
  infos = FriendsStrip::infos(*model);
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(infos[0].acc.name, "Friend");
  EXPECT_TRUE(infos[0].free);
}

}  // namespace
}  // namespace quorvel
