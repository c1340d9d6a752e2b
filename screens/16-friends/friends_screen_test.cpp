// The friends tab on the real app model: its modes and layouts by width, the request
// cards, friend and pending rows, the sharing settings and the routes it applies.
#include "screens/16-friends/friends_screen.h"

#include "model/friends_store.h"
#include "screens/16-friends/friends_screen_parts.h"
#include "screens/16-friends/testing/friends_test_support.h"

namespace quorvel {
namespace {

class FriendsScreenTest : public FriendsTest {
protected:
  std::unique_ptr<ViewTester> screen(FriendsRoute route = {}, testing::Layout layout = testing::Layout::compact) {
    return show([route] { return FriendsScreen(route); }, layout);
  }
  // The page reports the screen's width.
  void widen(ViewTester& tester, double width) { tester.measure(ViewTester::identity("friends-screen"), {width, 800}); }
};

TEST_F(FriendsScreenTest, NobodyInTheStoreShowsOnlyTheEmptyState) {
  auto tab = screen();
  EXPECT_TRUE(tab->shows("Nobody here yet"));
  EXPECT_FALSE(tab->shows("Free together"));
  widen(*tab, 1400);
  EXPECT_TRUE(tab->shows("Nobody here yet")) << "any width stays single-column";
  tab->tap(ViewTester::text("Enter a friend's code"));
  EXPECT_EQ(*model->sheet.get(), AppSheet{AppSheet::Plain::scanFriend});
  tab->tap(ViewTester::text("Show my code"));
  EXPECT_EQ(*model->sheet.get(), AppSheet{AppSheet::Plain::myCode});

  auto invitations = screen({.mode = FriendsRoute::Mode::invitations});
  EXPECT_TRUE(invitations->shows("Friends")) << "the invitations column keeps its header";
  EXPECT_TRUE(invitations->shows("No invitations yet"));
}

TEST_F(FriendsScreenTest, FriendRowsTellWhatEachFriendDoesNow) {
  Account paused = friendAccount("p", "Pia");
  paused.paused = true;
  setPeople({friendAccount("a", "Ana Maria", {{0, "10:00", "11:00"}, {0, "11:00", "12:30"}}),
             friendAccount("b", "Bo", {{0, "14:00", "15:00"}}), paused},
            {"a", "b", "p", "ghost"});
  setTime(0, 12, 0);
  auto tab = screen();
  EXPECT_TRUE(tab->shows("Busy until 12:30")) << "touching classes merge";
  EXPECT_TRUE(tab->shows("Free now until 14:00"));
  EXPECT_TRUE(tab->shows("Not sharing right now"));
  EXPECT_TRUE(tab->shows("Friend")) << "an unknown id shows the placeholder";
  EXPECT_TRUE(tab->shows("Free for the rest of the day"));
  setTime(0, 12, 30);
  tab->settle();
  EXPECT_FALSE(tab->shows("Busy until 12:30")) << "the rows follow the clock";
  tab->tap(ViewTester::text("Bo"));
  EXPECT_EQ(*model->sheet.get(), (AppSheet{AppSheet::FriendDetail{.friendID = "b"}}));
}

TEST_F(FriendsScreenTest, RequestsAreAcceptedDeclinedAndSentOnesCancelledLocallyWhenSignedOut) {
  Account withMail = friendAccount("m", "Mo Reis");
  withMail.email = "mo@uni.example";
  setPeople({friendAccount("r1", "Rui Costa"), friendAccount("r2", "Eva"), withMail, friendAccount("n", "Nia")}, {},
            {"m", "n", "x"}, {"r1", "r2"});
  auto tab = screen();
  EXPECT_TRUE(tab->shows("Rui Costa wants to share schedules with you"));
  EXPECT_TRUE(tab->shows("Invitation sent to mo@uni.example")) << "the e-mail before the name";
  EXPECT_TRUE(tab->shows("Invitation sent to Nia"));
  EXPECT_TRUE(tab->shows("Invitation sent to Friend")) << "an unknown id is the placeholder";

  tab->tap(ViewTester::text("Accept"));
  EXPECT_EQ(model->friends.state().incoming, (std::vector<std::string>{"r2"}));
  EXPECT_EQ(model->friends.state().friends, (std::vector<std::string>{"r1"}));
  EXPECT_TRUE(tab->shows("Rui Costa"));
  tab->tap(ViewTester::text("Decline"));
  EXPECT_TRUE(model->friends.state().incoming.empty());
  EXPECT_EQ(model->friends.state().friends, (std::vector<std::string>{"r1"}));
  tab->tap(ViewTester::text("Cancel"));
  EXPECT_EQ(model->friends.state().pending, (std::vector<std::string>{"n", "x"}));
}

TEST_F(FriendsScreenTest, TheRequestMenuReportsAndConfirmsABlockForItsOwnCard) {
  setPeople({friendAccount("r1", "Rui Costa"), friendAccount("r2", "Eva Lima")}, {}, {}, {"r1", "r2"});
  auto tab = screen();
  tab->tap(ViewTester::text("Report"));
  EXPECT_TRUE(tab->shows("Why are you reporting Rui?"));
  EXPECT_TRUE(tab->shows("The Quorvel team will look at it. Rui is not told it was you."));
  tab->tap(ViewTester::text("Cancel"));
  EXPECT_FALSE(tab->shows("Why are you reporting Rui?"));

  ASSERT_EQ(tab->findAll(ViewTester::label("More options")).size(), 2u);
  tab->tap(ViewTester::text("Block"));
  EXPECT_TRUE(tab->shows("Block Rui?")) << "the first card's own confirmation";
  EXPECT_TRUE(tab->shows("Rui will not be able to send you friend requests. You can unblock them in your profile."));
  EXPECT_FALSE(tab->shows("Block Eva?"));
  tab->dismissPresentation();
  EXPECT_FALSE(tab->shows("Block Rui?"));
  EXPECT_EQ(model->friends.state().incoming.size(), 2u) << "blocking changes nothing locally";
}

TEST_F(FriendsScreenTest, TheSharingSettingsAreSavedLocallyWhenSignedOut) {
  setPeople({friendAccount("a", "Ana")}, {"a"});
  auto tab = screen();
  EXPECT_TRUE(tab->shows("What friends can see"));
  tab->select(ViewTester::label("What friends can see"), "1");
  EXPECT_EQ(model->friends.state().shareMode, FriendsState::ShareMode::full);
  tab->toggle(ViewTester::text("Pause sharing"), SwitchTo::on);
  EXPECT_TRUE(model->friends.state().paused);
  tab->toggle(ViewTester::text("Let friends know when we're in the same class"), SwitchTo::on);
  EXPECT_TRUE(model->friends.state().sameClass);
  FriendsStore reloaded;
  EXPECT_EQ(reloaded.state().shareMode, FriendsState::ShareMode::full);
  EXPECT_TRUE(reloaded.state().paused);
}

TEST_F(FriendsScreenTest, TheFreeModeComparesOrExplainsWhyItCannot) {
  Account paused = friendAccount("p", "Pia");
  paused.paused = true;
  setPeople({paused}, {"p"});
  auto tab = screen({.mode = FriendsRoute::Mode::free});
  EXPECT_TRUE(tab->shows("Your friends have paused sharing, so there is nothing to compare right now."));

  setPeople({}, {}, {"x"});
  tab->settle();
  EXPECT_TRUE(tab->shows("Add a friend to compare free time."));

  setPeople({friendAccount("a", "Ana")}, {"a", "ghost"});
  tab->settle();
  EXPECT_TRUE(tab->shows("08:00 \u2013 19:00"));
  EXPECT_TRUE(tab->shows("2 of 2 free")) << "an unknown id counts as comparable";
}

TEST_F(FriendsScreenTest, TheLayoutFollowsTheWidthFromOneThousandAndThirteenHundredPoints) {
  setPeople({friendAccount("r1", "Rui")}, {}, {}, {"r1"});
  auto tab = screen({}, testing::Layout::wide);
  widen(*tab, 999);
  EXPECT_TRUE(tab->shows("Rui wants to share schedules with you"));
  EXPECT_FALSE(tab->shows("Your friends have paused sharing, so there is nothing to compare right now."))
      << "one column";

  widen(*tab, 1000);
  EXPECT_TRUE(tab->shows("Rui wants to share schedules with you"));
  EXPECT_TRUE(tab->shows("Your friends have paused sharing, so there is nothing to compare right now.")) << "two panes";
  EXPECT_TRUE(tab->shows("Sharing"));
  EXPECT_FALSE(tab->shows("No invitations yet"));
  tab->select(ViewTester::label("View"), "1");
  EXPECT_TRUE(tab->shows("No invitations yet")) << "the side pane shows the meetings";

  widen(*tab, 1300);
  EXPECT_TRUE(tab->shows("No invitations yet"));
  EXPECT_TRUE(tab->shows("Free together")) << "the pane titles of three panes";
  EXPECT_TRUE(tab->shows("Your friends have paused sharing, so there is nothing to compare right now."));

  widen(*tab, 1299);
  EXPECT_TRUE(tab->shows("No invitations yet")) << "the side pane comes back on the meetings";
}

TEST_F(FriendsScreenTest, MeetingsLabelsCarryTheCount) {
  EXPECT_EQ(meetingsLabel(0), "Meetings");
  EXPECT_EQ(meetingsLabel(3), "Meetings (3)");
}

TEST_F(FriendsScreenTest, RoutesOpenSheetsLaterAndAreClearedToTheirModeAndDay) {
  setPeople({friendAccount("a", "Ana")}, {"a"});
  model->friendsRoute.set({.mode = FriendsRoute::Mode::free, .detail = "a", .day = 3});
  auto tab = show([this] { return FriendsScreen(model->friendsRoute.get()); });
  EXPECT_EQ(model->friendsRoute.get(), (FriendsRoute{.mode = FriendsRoute::Mode::free, .day = 3}));
  EXPECT_FALSE(model->sheet.get());
  clock->advance(0.3);
  tab->settle();
  EXPECT_EQ(*model->sheet.get(), (AppSheet{AppSheet::FriendDetail{.friendID = "a"}}));

  model->sheet.set(std::nullopt);
  model->friendsRoute.set({.scrollToSharing = true});
  tab->settle();
  EXPECT_EQ(model->friendsRoute.get(), FriendsRoute{});
  clock->advance(0.35);
  tab->settle();
  bool scrolled = false;
  for (const auto& command : tab->commands()) scrolled = scrolled || command.target == "sharing";
  EXPECT_TRUE(scrolled);

  // A route with only mode and day writes nothing back.
  model->friendsRoute.set({.mode = FriendsRoute::Mode::friends, .day = 1});
  tab->settle();
  EXPECT_EQ(model->friendsRoute.get(), (FriendsRoute{.day = 1}));
}

}  // namespace
}  // namespace quorvel
