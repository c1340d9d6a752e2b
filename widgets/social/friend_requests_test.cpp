/*
 * Draws the Friends widget with requests waiting and checks which texts appear for each size, mode
 * and switch setting, then taps the answer buttons and follows the answer into storage. The first
 * two tests hand the view its data through the fixture. The last one writes JSON into the shared
 * defaults and reads it back with QuorData::load, because a tap changes the stored state and not
 * the snapshot that a drawn view holds. That is why it builds a second view after the tap.
 */
#include "widgets/social/friend_requests.h"

#include "model/shared_storage.h"
#include "platform/runtime/testing/run_task.h"
#include "widgets/social/friends_test_fixture.h"

namespace quorvel {
namespace {

// Has to be the key that QuorData::load reads, since the answering test sees its stored lists only
// through load.
constexpr std::string_view requestsFriendsKey = "quorvel.friends.v1";

// Writes the JSON by hand and escapes nothing, so the ids must hold no quotes or backslashes. The
// ids r and s become ["r","s"], and an empty vector becomes [].
std::string storedFriends(const std::vector<std::string>& friends, const std::vector<std::string>& incoming) {
  const auto list = [](const std::vector<std::string>& ids) {
    std::string text;
    for (const std::string& id : ids) text += (text.empty() ? "\"" : ",\"") + id + "\"";
    return "[" + text + "]";
  };
  return R"({"friends":)" + list(friends) + R"(,"pending":[],"incoming":)" + list(incoming) +
         R"(,"shareMode":"free","paused":false,"sameClass":false})";
}

class FriendRequestsTest : public FriendsWidgetViewTest {
protected:
  // The people who ask are in the directory too, because a request carries just an id and the name
  // is looked up there. Nobody has busy times, so Ana, the one friend, is free all day.
  std::vector<Account> people{friendWith("a", "Ana", {}), friendWith("r", "Rita Request", {}),
                              friendWith("s", "Sam Second", {}), friendWith("t", "Tom Third", {})};
};

TEST_F(FriendRequestsTest, OneRequestAtATimeTheFirstWaiting) {
  constexpr WidgetFamily small = WidgetFamily::systemSmall;
  constexpr WidgetFamily medium = WidgetFamily::systemMedium;
  constexpr WidgetFamily large = WidgetFamily::systemLarge;
  const struct Case {
    const char* what;
    WidgetFamily family;
    std::vector<std::string> incoming;
    // The widget's own setting for showing requests. When it is off, the friends' states take the
    // place of the request even though one is waiting.
    bool requests;
    WFriendsMode mode;
    std::vector<std::string> shown, absent;
  } cases[] = {
      {"small, one",
       small,
       {"r"},
       true,
       WFriendsMode::now,
       {"Friend request", "Rita Request", "wants to share schedules", "Accept"},
       {"1", "1 free now"}},
      {"small, one, together",
       small,
       {"r"},
       true,
       WFriendsMode::together,
       {"Friend request", "Rita Request"},
       {"Free together"}},
      {"small, three",
       small,
       {"r", "s", "t"},
       true,
       WFriendsMode::now,
       {"Friend request", "3", "Rita Request"},
       {"Sam Second", "Tom Third"}},
      {"small, off", small, {"r"}, false, WFriendsMode::now, {"1 free now", "Ana"}, {"Friend request", "Rita Request"}},
      {"medium, two",
       medium,
       {"r", "s"},
       true,
       WFriendsMode::now,
       {"Friends", "2", "Rita Request", "wants to share schedules", "Accept", "Ana is free now"},
       {"Sam Second"}},
      // The heading still counts the requests that are not shown.
      {"medium, off",
       medium,
       {"r", "s"},
       false,
       WFriendsMode::now,
       {"Friends", "2", "Ana", "Free all day"},
       {"Rita Request", "Accept"}},
      {"large, three",
       large,
       {"r", "s", "t"},
       true,
       WFriendsMode::now,
       {"Rita Request", "and 2 more want to share"},
       {"Sam Second"}},
      {"large, one", large, {"r"}, true, WFriendsMode::now, {"Rita Request", "wants to share schedules"}, {}},
      {"large, off", large, {"r"}, false, WFriendsMode::now, {"Ana"}, {"Rita Request"}},
  };
  for (const Case& each : cases) {
    FriendsConfig config;
    config.requests.value = each.requests;
    config.mode.value = each.mode;
    // friendIDs is given here because the fixture would otherwise list all four people as friends,
    // and "1 free now" would no longer hold.
    const FriendsWidgetView view = viewOf(people, friendsMonday(9, 0),
                                          QuorData{.friendIDs = {"a"}, .incoming = each.incoming}, config, each.family);
    ViewTester tester = drawn([view] { return view.body(); });
    for (const std::string& text : each.shown) EXPECT_TRUE(tester.shows(text)) << text << " in " << each.what;
    for (const std::string& text : each.absent) EXPECT_FALSE(tester.shows(text)) << text << " in " << each.what;
  }
}

TEST_F(FriendRequestsTest, WithoutFriendsTheMediumWidgetStillShowsTheRequest) {
  // asGiven keeps the friend list empty. The default listing would turn everyone in the directory
  // into a friend, and the sentence would then sum up who is free.
  const FriendsWidgetView view = viewOf(people, friendsMonday(9, 0), QuorData{.incoming = {"x"}}, {},
                                        WidgetFamily::systemMedium, Listing::asGiven);
  ViewTester tester = drawn([view] { return view.body(); });
  EXPECT_TRUE(tester.shows("New friend request"));
  // An id the directory does not hold is the placeholder.
  EXPECT_TRUE(tester.shows("Friend"));
  EXPECT_TRUE(tester.shows("Accept"));
}

TEST_F(FriendRequestsTest, AnsweringQueuesTheAnswerAndTheNextRenderShowsTheNextRequest) {
  const struct Case {
    const char* button;
    std::string kind;
    // The friends expected in storage after the tap: accepting puts r in front of a, declining
    // leaves a alone.
    std::vector<std::string> friends;
  } cases[] = {
      {"Accept", "acceptFriend", {"r", "a"}},
      {"Decline", "declineFriend", {"a"}},
  };
  for (const Case& each : cases) {
    sharedDefaults().setData(std::string(requestsFriendsKey), storedFriends({"a"}, {"r", "s"}));
    // The queue must start empty for each case, or the entry left by "Accept" would satisfy the
    // search for "r" in the "Decline" case.
    sharedDefaults().remove("quorvel.widgetactions.v1");
    FriendDirectory::shared().update(people);
    // Loads the stored state anew on each call, so the views before and after the tap differ by
    // what the answer wrote.
    const auto render = [] {
      return FriendsWidgetView{
          .family = WidgetFamily::systemSmall,
          .entry = QuorEntry::at(friendsMonday(9, 0), std::make_shared<const QuorData>(QuorData::load()))};
    };
    const FriendsWidgetView before = render();
    ViewTester tester = drawn([before] { return before.body(); });
    EXPECT_TRUE(tester.shows("2"));
    // The button is a C string, so one side is made a std::string to compare the letters and not
    // the addresses.
    tester.tap(each.button == std::string("Accept") ? ViewTester::text("Accept") : ViewTester::label("Decline"));
    // The checks below read storage, so the main queue runs first until the waiting list has
    // shrunk from r and s to s.
    runMainQueueUntil([] { return QuorData::load().incoming == std::vector<std::string>{"s"}; });
    EXPECT_EQ(QuorData::load().friendIDs, each.friends) << each.button;
    const std::optional<std::string> queue = sharedDefaults().data("quorvel.widgetactions.v1");
    // Stops the test when nothing was queued, as the next lines dereference the optional.
    ASSERT_TRUE(queue);
    EXPECT_NE(queue->find("\"" + each.kind + "\""), std::string::npos) << *queue;
    // The quotes belong to the search: a bare r would already be found inside "acceptFriend" or
    // "declineFriend".
    EXPECT_NE(queue->find("\"r\""), std::string::npos) << *queue;

    const FriendsWidgetView after = render();
    ViewTester next = drawn([after] { return after.body(); });
    EXPECT_TRUE(next.shows("Sam Second")) << each.button;
    EXPECT_FALSE(next.shows("Rita Request"));
    EXPECT_FALSE(next.shows("2"));
  }
}

}  // namespace
}  // namespace quorvel
