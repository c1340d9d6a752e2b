// The feed's filter and badges, and the notifications tab's page against the real app model.
#include <gtest/gtest.h>

#include "app/model/app_model_key.h"
#include "app/model/testing/app_model_fixture.h"
#include "platform/ui/testing/view_tester.h"
#include "screens/20-kit-menu-feed/mac_notifications_page.h"
#include "stores/notification_feed_store.h"

namespace quorvel {
namespace {

// Separate types for the two flags keep them from being swapped in a call, which two bools would
// allow.
enum class ItemPosted { today, earlier };
enum class ItemSeen { read, unread };

// Text and age follow from the id, so a test can work out a row's accessibility label: "a" unread
// is "Unread. Item a. 2h ago", and read it is "Item a. 2h ago".
Notif item(std::string id, NotifType type, ItemPosted posted, ItemSeen seen, NotifTarget target = {}) {
  return Notif{.id = id,
               .type = type,
               .text = "Item " + id,
               .ago = "2h ago",
               .today = posted == ItemPosted::today,
               .read = seen == ItemSeen::read,
               .target = std::move(target)};
}

// Keeps the order of the section, so comparing the result checks order as well as membership.
std::vector<std::string> idsOf(const FeedSection& section) {
  std::vector<std::string> ids;
  for (const Notif& entry : section.items) ids.push_back(entry.id);
  return ids;
}

TEST(NotifFilterTest, FiltersConvertFromTheirRawValuesAndAdmitTheirOwnKind) {
  EXPECT_EQ(notifFilter("offer"), NotifFilter::offer);
  // An empty or differently capitalised value gives no filter; it does not fall back to "All".
  EXPECT_EQ(notifFilter(""), std::nullopt);
  EXPECT_EQ(notifFilter("Offer"), std::nullopt);
  // Matched by position with allNotifFilters(), so this list also pins the order of the filters
  // and needs one title for each.
  const std::vector<std::string> titles{"All", "Free time", "Friends", "Offers"};
  for (std::size_t index = 0; index < allNotifFilters().size(); ++index) {
    const NotifFilter filter = allNotifFilters()[index];
    EXPECT_EQ(notifFilter(rawValue(filter)), filter);
    EXPECT_EQ(title(filter), titles[index]);
  }
  EXPECT_TRUE(admits(NotifFilter::all, NotifType::offer));
  EXPECT_TRUE(admits(NotifFilter::free, NotifType::free));
  EXPECT_FALSE(admits(NotifFilter::friends, NotifType::free));
  EXPECT_EQ(emptyMessage(NotifFilter::friends), "No friend updates right now");
  EXPECT_EQ(notifBadgeStyle(NotifType::offer).symbol, "tag");
  EXPECT_EQ(notifBadgeStyle(NotifType::free).tint, DynamicColor(Color::hex(0x2F86C6)));
}

TEST(NotifFilterTest, SectionsFollowTheStoredTodayFlagAndCountsIgnoreTheSelection) {
  const std::vector<Notif> feed{item("a", NotifType::friends, ItemPosted::today, ItemSeen::unread),
                                item("b", NotifType::free, ItemPosted::earlier, ItemSeen::unread),
                                item("c", NotifType::friends, ItemPosted::earlier, ItemSeen::read),
                                item("d", NotifType::offer, ItemPosted::today, ItemSeen::unread)};
  const std::vector<FeedSection> all = feedSections(feed, NotifFilter::all);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].title, "Today");
  // Items keep their feed order within a section, although "b" and "c" stand between these two.
  EXPECT_EQ(idsOf(all[0]), (std::vector<std::string>{"a", "d"}));
  EXPECT_EQ(idsOf(all[1]), (std::vector<std::string>{"b", "c"}));
  const std::vector<FeedSection> free = feedSections(feed, NotifFilter::free);
  // The only free item is an earlier one, and a section without items is left out, so "Earlier"
  // comes first here.
  ASSERT_EQ(free.size(), 1u);
  EXPECT_EQ(free[0].title, "Earlier");
  EXPECT_TRUE(feedSections({}, NotifFilter::all).empty());
  // "a", "b" and "d" are unread and "c" is read. Each unread item falls under exactly one of the
  // three specific filters, so 1 + 1 + 1 equals the count under "All".
  EXPECT_EQ(unreadCount(feed, NotifFilter::all), 3);
  EXPECT_EQ(unreadCount(feed, NotifFilter::free) + unreadCount(feed, NotifFilter::friends) +
                unreadCount(feed, NotifFilter::offer),
            3);
}

class MacNotificationsPageTest : public AppModelTest {
protected:
  // Builds the page at a width that puts the filters beside the feed. The environment holds a
  // plain pointer to the fixture's model, so the tester must not outlive it. The tests fill the
  // feed and set their callbacks before calling this, so the first build already sees them.
  std::unique_ptr<ViewTester> show() {
    Environment environment = Environment::forDevice({1280, 800}, Pointer::present);
    environment.set<AppModelKey>(model.get());
    return std::make_unique<ViewTester>([](ViewContext&) { return MacNotificationsPage(); }, environment);
  }
};

TEST_F(MacNotificationsPageTest, AnEmptyFeedIsAllCaughtUpWithoutBadgesOrMarkAllRead) {
  std::unique_ptr<ViewTester> page = show();
  EXPECT_TRUE(page->shows("Notifications"));
  EXPECT_TRUE(page->shows("You're all caught up"));
  EXPECT_TRUE(page->shows("Nothing new here yet"));
  EXPECT_TRUE(page->shows("Class reminders arrive as regular notifications. This feed is for everything else."));
  EXPECT_FALSE(page->exists(ViewTester::label("Mark all read")));
}

TEST_F(MacNotificationsPageTest, FiltersChangeTheListAndTheCountsStayPerFilter) {
  model->feed.setItems({item("a", NotifType::friends, ItemPosted::today, ItemSeen::unread),
                        item("b", NotifType::free, ItemPosted::earlier, ItemSeen::unread),
                        item("c", NotifType::friends, ItemPosted::earlier, ItemSeen::read)});
  std::unique_ptr<ViewTester> page = show();
  // The heading is uppercased by a view modifier, so either spelling is accepted.
  EXPECT_TRUE(page->shows("TODAY") || page->shows("Today"));
  EXPECT_TRUE(page->exists(ViewTester::label("Unread. Item a. 2h ago")));
  EXPECT_TRUE(page->exists(ViewTester::label("Item c. 2h ago")));
  // "a" and "b" are unread and "c" is not; "Free time" and "Friends" show 1 each, so only "All"
  // can show a 2.
  EXPECT_TRUE(page->shows("2"));  // unread on "All"

  page->tap(ViewTester::text("Offers"));
  EXPECT_TRUE(page->shows("No new offers right now"));
  // The list is now empty, yet the count on "All" stays, since it is taken from the whole feed.
  EXPECT_TRUE(page->shows("2"));
  EXPECT_FALSE(page->exists(ViewTester::label("Unread. Item a. 2h ago")));

  page->tap(ViewTester::text("Free time"));
  EXPECT_TRUE(page->exists(ViewTester::label("Unread. Item b. 2h ago")));
  EXPECT_FALSE(page->exists(ViewTester::label("Item c. 2h ago")));

  // "Friends" hides the free item "b", but the button must mark it read as well, which the total
  // of 0 below confirms.
  page->tap(ViewTester::text("Friends"));
  page->tap(ViewTester::label("Mark all read"));
  EXPECT_EQ(model->feed.unreadCount(), 0);
  EXPECT_FALSE(page->exists(ViewTester::label("Mark all read")));
  // With nothing unread the badges go away entirely, both the 2 on "All" and the 1 on the other
  // filters.
  EXPECT_FALSE(page->shows("2"));
  EXPECT_FALSE(page->shows("1"));
}

TEST_F(MacNotificationsPageTest, AClickMarksTheRowReadAndOpensItsTarget) {
  // The item starts out read, which tells setting apart from toggling: a toggle would report
  // false.
  model->feed.setItems(
      {item("a", NotifType::friends, ItemPosted::today, ItemSeen::read, NotifTarget{NotifTarget::Invitation{"M1"}})});
  std::vector<std::pair<std::vector<std::string>, bool>> marked;
  model->feed.onMarkRead = [&](const std::vector<std::string>& ids, bool read) { marked.emplace_back(ids, read); };
  std::unique_ptr<ViewTester> page = show();
  page->tap(ViewTester::label("Item a. 2h ago"));
  // One tap reports exactly one change, even though the item was read already.
  ASSERT_EQ(marked.size(), 1u);
  EXPECT_EQ(marked[0], (std::pair<std::vector<std::string>, bool>{{"a"}, true}));
  // An invitation target switches to the friends tab and hands its id on through that tab's route.
  EXPECT_EQ(model->tab.get(), AppTab::friends);
  EXPECT_EQ(model->friendsRoute.get().invitation, std::optional<std::string>("M1"));
}

TEST_F(MacNotificationsPageTest, HoveringShowsTheRowActionsWhichKeepTheHover) {
  model->feed.setItems({item("a", NotifType::friends, ItemPosted::today, ItemSeen::unread),
                        item("b", NotifType::offer, ItemPosted::today, ItemSeen::unread)});
  std::unique_ptr<ViewTester> page = show();
  EXPECT_FALSE(page->exists(ViewTester::label("Remove")));
  page->hover(ViewTester::label("Unread. Item a. 2h ago"), PointerMoves::in);
  EXPECT_TRUE(page->exists(ViewTester::label("Mark as read")));
  // One match for two rows: only the hovered row builds its actions.
  EXPECT_EQ(page->findAll(ViewTester::label("Remove")).size(), 1u);
  page->tap(ViewTester::label("Mark as read"));
  EXPECT_TRUE(model->feed.items()[0].read);
  // The hover outlasts the press, so the same button is still there and now offers the opposite.
  EXPECT_TRUE(page->exists(ViewTester::label("Mark as unread")));

  // Entering the next row before leaving the first leaves the next one hovered.
  page->hover(ViewTester::label("Unread. Item b. 2h ago"), PointerMoves::in);
  // Row "a" was marked read above, so its label no longer starts with "Unread.".
  page->hover(ViewTester::label("Item a. 2h ago"), PointerMoves::out);
  EXPECT_EQ(page->findAll(ViewTester::label("Remove")).size(), 1u);
  // The one "Remove" left belongs to "b", as the remaining item shows.
  page->tap(ViewTester::label("Remove"));
  ASSERT_EQ(model->feed.items().size(), 1u);
  EXPECT_EQ(model->feed.items()[0].id, "a");
}

TEST_F(MacNotificationsPageTest, TheContextMenuMarksAndRemoves) {
  model->feed.setItems({item("a", NotifType::friends, ItemPosted::earlier, ItemSeen::read)});
  std::vector<std::string> removed;
  model->feed.onRemove = [&](const std::string& id) { removed.push_back(id); };
  std::unique_ptr<ViewTester> page = show();
  EXPECT_TRUE(page->shows("EARLIER") || page->shows("Earlier"));
  EXPECT_FALSE(page->exists(ViewTester::text("Mark as unread"))) << "a closed menu builds no items";
  page->openContextMenu(ViewTester::label("Item a. 2h ago"));
  page->tap(ViewTester::text("Mark as unread"));
  EXPECT_FALSE(model->feed.items()[0].read);
  // The header button was absent while the only item was read; marking it unread brings the total
  // to 1 and the button back.
  EXPECT_TRUE(page->exists(ViewTester::label("Mark all read")));
  page->openContextMenu(ViewTester::label("Unread. Item a. 2h ago"));
  EXPECT_TRUE(page->shows("Mark as read")) << "the reopened menu is built from the row as it is now";
  page->tap(ViewTester::text("Remove"));
  // The store reports the removal once, with the item's id.
  EXPECT_EQ(removed, std::vector<std::string>{"a"});
  EXPECT_TRUE(page->shows("You're all caught up"));
}

}  // namespace
}  // namespace quorvel
