/*
 * Checks which entries the widget picks and how its drawn body shows them. `glanceFeed` turns a
 * string of letters into a feed, `glanceView` puts a feed into an entry at a fixed noon, and each
 * test draws the body and searches its text or its resolved nodes. The bodies are drawn without
 * `AtAGlanceWidget`, so the accent expected is the environment's default.
 */
#include "widgets/social/notifications_widget_view.h"

#include <algorithm>

#include "platform/time/calendar.h"
#include "widgets/kit/kit_test_fixture.h"
#include "widgets/kit/widget_root.h"

namespace quorvel {
namespace {

Date glanceNoon() { return *Calendar::current().date(2025, 3, 10, 12, 0); }

// One entry per letter of `reads`: 'u' unread, 'r' read; ids n1, n2, …
std::vector<WNotif> glanceFeed(const std::string& reads) {
  std::vector<WNotif> feed;
  for (std::size_t index = 0; index < reads.size(); ++index) {
    const std::string id = "n" + std::to_string(index + 1);
    feed.push_back(
        {.id = id, .type = WNotif::Kind::friends, .text = "Text " + id, .ago = "", .read = reads[index] == 'r'});
  }
  return feed;
}

// `view` showing an entry at noon whose stored feed is `feed`.
AtAGlanceWidgetView glanceView(std::vector<WNotif> feed, AtAGlanceWidgetView view) {
  // Replaces whatever entry the caller set; the family and the filter stay as passed.
  view.entry = QuorEntry::at(glanceNoon(), std::make_shared<const QuorData>(QuorData{.notifs = std::move(feed)}));
  return view;
}

std::vector<std::string> glanceIDs(const std::vector<WNotif>& rows) {
  std::vector<std::string> ids;
  for (const WNotif& notif : rows) ids.push_back(notif.id);
  return ids;
}

class AtAGlanceWidgetViewTest : public WidgetKitTest {};

TEST_F(AtAGlanceWidgetViewTest, RowsFollowTheStoredOrderAndTheBadgeCountsEveryUnreadEntry) {
  constexpr WidgetFamily medium = WidgetFamily::systemMedium;
  constexpr WidgetFamily large = WidgetFamily::systemLarge;
  const struct Case {
    std::string reads;
    WidgetFamily family;
    bool unreadOnly;
    std::vector<std::string> rows;
    // Counted over the whole feed, so it can exceed the rows: nine unread entries show four rows
    // and a badge of 9.
    std::int64_t unread;
  } cases[] = {
      {"", medium, true, {}, 0},
      {"", large, false, {}, 0},
      {"rrr", medium, true, {}, 0},
      {"rrrrr", large, false, {"n1", "n2", "n3", "n4"}, 0},
      {"rrr", medium, false, {"n1", "n2"}, 0},
      {"uuuuuuuuu", large, true, {"n1", "n2", "n3", "n4"}, 9},
      {"rur", medium, false, {"n1", "n2"}, 1},
      {"rur", medium, true, {"n2"}, 1},
      {"ruruu", large, true, {"n2", "n4", "n5"}, 3},
      // Any family but medium takes the large count.
      {"uuuuu", WidgetFamily::systemSmall, true, {"n1", "n2", "n3", "n4"}, 5},
  };
  for (const Case& each : cases) {
    const AtAGlanceWidgetView view =
        glanceView(glanceFeed(each.reads), {.family = each.family, .unreadOnly = each.unreadOnly});
    EXPECT_EQ(glanceIDs(view.rows()), each.rows) << each.reads << " " << each.unreadOnly;
    EXPECT_EQ(view.unreadCount(), each.unread) << each.reads;
    ViewTester tester = drawn([view] { return view.body(); });
    EXPECT_TRUE(tester.shows("Notifications"));
    // At zero this looks for "0 new", so a badge drawn for an empty count fails too.
    EXPECT_EQ(tester.shows(std::to_string(each.unread) + " new"), each.unread > 0) << each.reads;
    EXPECT_EQ(tester.shows("All caught up"), each.rows.empty()) << each.reads;
    // Runs over the stored entries, not the expected rows, so one that was filtered out or cut off
    // must be absent as well: n5 to n9 of the nine unread.
    for (std::size_t index = 0; index < each.reads.size(); ++index) {
      const std::string id = "n" + std::to_string(index + 1);
      EXPECT_EQ(tester.shows("Text " + id), std::ranges::find(each.rows, id) != each.rows.end())
          << id << " of " << each.reads;
    }
  }
}

// Six unread entries in the large family are cut to four rows, which gives 4 - 1 = 3 dividers and
// 4 dots; the entries cut off add neither.
TEST_F(AtAGlanceWidgetViewTest, DividersGoBetweenRowsAndDotsMarkTheUnread) {
  const struct Case {
    std::string reads;
    std::size_t dividers, dots;
  } cases[] = {
      {"u", 0, 1},
      {"ur", 1, 1},
      {"rrrr", 3, 0},
      {"uuuuuu", 3, 4},
  };
  for (const Case& each : cases) {
    const AtAGlanceWidgetView view =
        glanceView(glanceFeed(each.reads), {.family = WidgetFamily::systemLarge, .unreadOnly = false});
    ViewTester tester = drawn([view] { return view.body(); });
    // The dividers are the only rectangles; the dots the only 7-point circles.
    const auto dividers = resolvedNodes(tester, [](const Node& node) {
      // Null for a node that holds no shape, so it is tested before the kind is read.
      const auto* shape = node.payloadAs<ShapePayload>();
      return shape && shape->shape.kind == Shape::Kind::rectangle;
    });
    EXPECT_EQ(dividers.size(), each.dividers) << each.reads;
    const auto dots = resolvedNodes(tester, [](const Node& node) {
      const auto* shape = node.payloadAs<ShapePayload>();
      // A row's icon has a circle as well, but its 34-point frame sits on the stack around it, so
      // the width picks out the dots alone.
      return shape && shape->shape.kind == Shape::Kind::circle && node.style.placement().width == 7;
    });
    EXPECT_EQ(dots.size(), each.dots) << each.reads;
  }
}

// An entry with `createdAt` has its age worked out: 300 seconds before noon reads "5 min ago" and
// its stored text goes unused. One without it falls back on the stored text.
TEST_F(AtAGlanceWidgetViewTest, AgesAreMeasuredAgainstTheEntry) {
  const Date noon = glanceNoon();
  std::vector<WNotif> feed{
      {.id = "a",
       .type = WNotif::Kind::free,
       .text = "Free",
       .ago = "stored",
       .read = false,
       .createdAt = noon - 300.0},
      {.id = "b", .type = WNotif::Kind::offer, .text = "Offer", .ago = "3 weeks ago", .read = false},
  };
  const AtAGlanceWidgetView view = glanceView(feed, {.family = WidgetFamily::systemMedium, .unreadOnly = true});
  ViewTester tester = drawn([view] { return view.body(); });
  EXPECT_TRUE(tester.shows("5 min ago"));
  EXPECT_TRUE(tester.shows("3 weeks ago"));
  EXPECT_FALSE(tester.shows("stored"));
  EXPECT_TRUE(tester.shows("2 new"));
}

TEST_F(AtAGlanceWidgetViewTest, OnlyFriendEntriesTakeTheAccent) {
  const struct Case {
    WNotif::Kind kind;
    std::string symbol;
    Fill color;
  } cases[] = {
      {WNotif::Kind::free, "clock", Fill(DynamicColor(Color::hex(0x2F86C6)))},
      {WNotif::Kind::friends, "person.2", Fill(WAccentKey::defaultValue())},
      {WNotif::Kind::offer, "tag", Fill(DynamicColor(Color::hex(0xE0503F)))},
  };
  for (const Case& each : cases) {
    // `read` is left out and must default to unread: under `unreadOnly` a read entry would give no
    // row, and so no symbol to find.
    const AtAGlanceWidgetView view = glanceView({{.id = "a", .type = each.kind, .text = "T"}},
                                                {.family = WidgetFamily::systemMedium, .unreadOnly = true});
    ViewTester tester = drawn([view] { return view.body(); });
    const auto symbols = resolvedNodes(tester, [](const Node& node) { return node.kind == NodeKind::symbol; });
    // Stops the test on a wrong count, as the lines below index the first symbol.
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_EQ(symbols[0]->node->text, each.symbol);
    EXPECT_EQ(*symbols[0]->node->style.foreground, each.color) << each.symbol;
    EXPECT_EQ(symbols[0]->node->style.rare().widgetAccentable, true);
  }
}

}  // namespace
}  // namespace quorvel
