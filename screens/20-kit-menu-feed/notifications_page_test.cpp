// The feed page the shell lays over the tabs, against the real app model: its groups
// and empty states, marking read and unread, removing by swipe and by menu, opening an
// item's target, and the swipe in from the leading edge that closes it.
#include <gtest/gtest.h>

#include "app/model/app_model_key.h"
#include "app/model/testing/app_model_fixture.h"
#include "platform/ui/testing/view_tester.h"
#include "screens/20-kit-menu-feed/notifications_page.h"
#include "stores/notif.h"
#include "stores/notification_feed_store.h"

namespace quorvel {
namespace {

// Scoped enums keep the day and the read state apart: a call to `listed` with the two swapped does
// not compile, where two bools would pass unnoticed.
enum class Posted { today, earlier };
enum class Seen { read, unread };

// Builds the text from the id, so a test can find a row by its label: an unread "a" is "Unread.
// Item a. 2h ago", and the same item once read is "Item a. 2h ago". The `ago` text is fixed and
// does not follow `posted`, so an item of the earlier group says "2h ago" too.
Notif listed(std::string id, NotifType type, Posted posted, Seen seen, NotifTarget target = {}) {
  return Notif{.id = id,
               .type = type,
               .text = "Item " + id,
               .ago = "2h ago",
               .today = posted == Posted::today,
               .read = seen == Seen::read,
               .target = std::move(target)};
}

class NotificationsPageTest : public AppModelTest {
protected:
  // Mounts the page with the fixture's model in its environment as a raw pointer, so the model has
  // to outlive the tester. A size wider than tall gets a pointer device; the default of 390 by 844
  // is upright and gets none.
  std::unique_ptr<ViewTester> show(Size size = {390, 844}) {
    Environment environment = Environment::forDevice(size, size.width > size.height ? Pointer::present : Pointer::none);
    environment.set<AppModelKey>(model.get());
    return std::make_unique<ViewTester>([](ViewContext&) { return NotificationsPage(); }, environment);
  }

  // A drag on the page itself: the outermost view that follows drags.
  void swipePage(ViewTester& page, Point start, Point translation) {
    UiEvent drag;
    drag.kind = UiEventKind::drag;
    // Rows can follow drags as well, so the first handler found will not do. The shortest path
    // wins, as an outer view has a shorter path than what it contains; the handlers are tested for
    // null before their drag is looked at.
    for (const auto& [path, node] : page.viewSession().tree().byPath)
      if (node->node->handlers && node->node->handlers->drag &&
          (drag.target.empty() || path.size() < drag.target.size()))
        drag.target = path;
    // A failed assertion leaves this helper but not the test that called it, whose own
    // expectations still run.
    ASSERT_FALSE(drag.target.empty());
    drag.start = start;
    drag.translation = translation;
    // The drag arrives as a single event that has already ended, with its whole translation and no
    // changing phase before it.
    drag.ended = true;
    page.viewSession().handle(drag);
    page.settle();
  }

  // Reads the ids from the store in stored order, so a check on them is about what was removed
  // from the feed, not about what is drawn.
  std::vector<std::string> shownIDs() const {
    std::vector<std::string> ids;
    for (const Notif& entry : model->feed.items()) ids.push_back(entry.id);
    return ids;
  }
};

TEST_F(NotificationsPageTest, AnEmptyFeedShowsTheNoteAndTheMessageOfTheFilter) {
  std::unique_ptr<ViewTester> page = show();
  EXPECT_TRUE(page->shows("Notifications"));
  EXPECT_TRUE(page->shows("Class reminders are sent as regular notifications. This is your feed for everything else."));
  EXPECT_TRUE(page->shows("You're all caught up"));
  EXPECT_TRUE(page->shows("Nothing new here yet"));
  EXPECT_FALSE(page->shows("Mark all read"));
  EXPECT_FALSE(page->shows("Today") || page->shows("Earlier"));

  // One item of another type makes the feed itself non-empty, so the message under "Friends" can
  // come from the filter alone.
  model->feed.setItems({listed("a", NotifType::free, Posted::earlier, Seen::read)});
  page->settle();
  page->tap(ViewTester::text("Friends"));
  EXPECT_TRUE(page->shows("No friend updates right now")) << "the empty state follows the filter";
  EXPECT_TRUE(page->shows("Offers")) << "the chips stay";
}

TEST_F(NotificationsPageTest, GroupsFollowTheStoredFlagAndMarkAllReadGoesWithTheLastUnread) {
  model->feed.setItems({listed("a", NotifType::friends, Posted::today, Seen::unread),
                        listed("b", NotifType::free, Posted::earlier, Seen::unread),
                        listed("c", NotifType::offer, Posted::earlier, Seen::read)});
  std::unique_ptr<ViewTester> page = show();
  EXPECT_TRUE(page->shows("Today"));
  EXPECT_TRUE(page->shows("Earlier"));
  EXPECT_TRUE(page->exists(ViewTester::label("Unread. Item a. 2h ago")));
  EXPECT_TRUE(page->exists(ViewTester::label("Item c. 2h ago")));
  page->tap(ViewTester::text("Free time"));
  EXPECT_FALSE(page->shows("Today")) << "only the free item is left, and it is not of today";
  EXPECT_FALSE(page->exists(ViewTester::label("Unread. Item a. 2h ago")));
  // Item c is an offer and is hidden under "Free time", so the filter goes back before its row is
  // used.
  page->tap(ViewTester::text("All"));

  // Item c starts out read, which is why its menu offers "Mark as unread". After that tap a, b and
  // c are all unread, and "Mark all read" has three items to clear.
  page->openContextMenu(ViewTester::label("Item c. 2h ago"));
  page->tap(ViewTester::text("Mark as unread"));
  EXPECT_TRUE(page->exists(ViewTester::label("Unread. Item c. 2h ago")));
  page->tap(ViewTester::text("Mark all read"));
  EXPECT_EQ(model->feed.unreadCount(), 0);
  EXPECT_FALSE(page->shows("Mark all read"));
  // Item a was unread at the start. Finding it without the "Unread." prefix shows that its row was
  // redrawn, and its menu now offers the opposite action.
  page->openContextMenu(ViewTester::label("Item a. 2h ago"));
  EXPECT_TRUE(page->shows("Mark as unread"));
}

TEST_F(NotificationsPageTest, ASwipeTowardsTheLeadingSideRemovesOrHoldsTheRemoveButton) {
  model->feed.setItems({listed("a", NotifType::friends, Posted::today, Seen::unread),
                        listed("b", NotifType::free, Posted::earlier, Seen::read)});
  std::unique_ptr<ViewTester> page = show();
  // The three swipes act on one page in turn, so the one that removes item a has to come last: a
  // later drag would not find its row. With the header's distances they travel 20, 54 and 170
  // points, which is below 44, between 44 and 160, and beyond 160.
  const struct {
    const char* what;
    double travel;
    bool removed;
    bool buttonShown;
  } swipes[] = {
      {"a short swipe closes again", -20, false, false},
      {"a swipe past the reveal distance holds the button", -(feedRowRevealDistance + 10), false, true},
      {"a full swipe removes", -(feedRowRemovalDistance + 10), true, false},
  };
  for (const auto& swipe : swipes) {
    page->drag(ViewTester::label("Unread. Item a. 2h ago"), {swipe.travel, 0}, GesturePhase::changing);
    page->drag(ViewTester::label("Unread. Item a. 2h ago"), {swipe.travel, 0}, GesturePhase::ended);
    page->settle();
    // `front()` needs a feed that is not empty; item b stays through all three swipes and becomes
    // the first id once a is gone.
    EXPECT_EQ(shownIDs().front() != "a", swipe.removed) << swipe.what;
    EXPECT_EQ(page->exists(ViewTester::label("Remove")), swipe.buttonShown) << swipe.what;
  }
  page->openContextMenu(ViewTester::label("Item b. 2h ago"));
  page->tap(ViewTester::text("Remove"));
  EXPECT_TRUE(model->feed.items().empty());
  EXPECT_TRUE(page->shows("You're all caught up")) << "removing the last item brings up the empty state";
}

TEST_F(NotificationsPageTest, ATapMarksTheItemReadAndOpensItsTargetClosingThePage) {
  const std::string invitation = "inv-1";
  model->feed.setItems(
      {listed("a", NotifType::friends, Posted::today, Seen::read, {NotifTarget::Invitation{invitation}})});
  // The tester mounts the page whatever this flag says. It is raised here so that the last
  // expectation can see the tap lower it.
  model->setFeedOpen(true);
  std::unique_ptr<ViewTester> page = show();
  page->tap(ViewTester::label("Item a. 2h ago"));
  EXPECT_TRUE(model->feed.items().front().read);
  EXPECT_EQ(model->tab.get(), AppTab::friends);
  EXPECT_EQ(model->friendsRoute.get().invitation, invitation);
  EXPECT_FALSE(model->feedOpen()) << "opening the target closes the page";
}

TEST_F(NotificationsPageTest, OnlyASwipeInFromTheLeadingEdgeClosesThePage) {
  // The first three swipes each break one condition and the last meets them all. From 10 points
  // in, 80 points of travel close the page and exactly 70 do not; from 30 points in, even 120 are
  // not enough.
  const struct {
    const char* what;
    Point start;
    Point translation;
    bool closes;
  } swipes[] = {
      {"starting 30 points in", {30, 300}, {120, 0}, false},
      {"travelling exactly 70 points", {10, 300}, {70, 0}, false},
      {"towards the leading side", {10, 300}, {-120, 0}, false},
      {"from 10 points over 80 points", {10, 300}, {80, 0}, true},
  };
  for (const auto& swipe : swipes) {
    // Each case raises the flag again and mounts a new page, so the outcome of one swipe cannot
    // carry over into the next.
    model->setFeedOpen(true);
    std::unique_ptr<ViewTester> page = show();
    swipePage(*page, swipe.start, swipe.translation);
    EXPECT_EQ(!model->feedOpen(), swipe.closes) << swipe.what;
  }
}

}  // namespace
}  // namespace quorvel
