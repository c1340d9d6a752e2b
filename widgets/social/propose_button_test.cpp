/*
 * Checks the text of the link and then the button drawn around it. `proposeEntry` fixes the date
 * that the weekday is counted from and `proposeFriends` makes accounts that differ only in their
 * ids, so each expected link follows from the numbers in its case. The button is searched by node
 * payload for its one link and its one capsule.
 */
#include "widgets/social/propose_button.h"

#include "platform/time/calendar.h"
#include "widgets/kit/kit_test_fixture.h"
#include "widgets/kit/widget_root.h"

namespace quorvel {
namespace {

std::vector<Account> proposeFriends(std::vector<std::string> ids) {
  std::vector<Account> accounts;
  for (std::string& id : ids) accounts.push_back({.id = std::move(id), .name = "Friend"});
  return accounts;
}

// An entry on 2025-03-`day` (the 10th is a Monday) at 12:30.
QuorEntry proposeEntry(int day) {
  // `day` has to be a real day of March, since the optional date is dereferenced at once.
  return QuorEntry::at(*Calendar::current().date(2025, 3, day, 12, 30), std::make_shared<const QuorData>());
}

class ProposeButtonTest : public WidgetKitTest {};

TEST_F(ProposeButtonTest, TheLinkNamesTheFriendsTheWeekdayAndThePaddedStart) {
  const struct Case {
    int entryDay;
    std::vector<std::string> ids;
    // `day` is an offset from `entryDay`, and `minute` counts from midnight: 870 is 14 * 60 + 30,
    // hence 14:30, and 545 is 9 * 60 + 5, hence 09:05 with its leading zero.
    int day, minute;
    std::string link;
  } cases[] = {
      {10, {}, 0, 480, "quorvel://do/propose?friends=&day=Monday&time=08:00"},
      {13, {"a1", "b2"}, 0, 870, "quorvel://do/propose?friends=a1,b2&day=Thursday&time=14:30"},
      // Saturday and two days on is the next week's Monday.
      {15, {"a1"}, 2, 1095, "quorvel://do/propose?friends=a1&day=Monday&time=18:15"},
      {16, {"a1"}, 1, 545, "quorvel://do/propose?friends=a1&day=Monday&time=09:05"},
      // The caller's order, duplicates and all.
      {10, {"zz", "aa", "zz"}, 1, 600, "quorvel://do/propose?friends=zz,aa,zz&day=Tuesday&time=10:00"},
      // A week later, the same weekday: the same link.
      {17, {"zz", "aa", "zz"}, 1, 600, "quorvel://do/propose?friends=zz,aa,zz&day=Tuesday&time=10:00"},
      // What a query cannot hold is percent-encoded.
      {10, {"a b", "c&d"}, 0, 480, "quorvel://do/propose?friends=a%20b,c%26d&day=Monday&time=08:00"},
  };
  for (const Case& each : cases) {
    const Url link = proposeLink(proposeEntry(each.entryDay), proposeFriends(each.ids), each.day, each.minute);
    EXPECT_EQ(link.absoluteString(), each.link);
    // Reading the items back shows that the ids stay inside one value: a bare `&` in `c&d` would
    // start a fourth item.
    const std::vector<QueryItem> items = link.queryItems();
    ASSERT_EQ(items.size(), 3u) << each.link;
    EXPECT_EQ(items[0].name, "friends");
    EXPECT_EQ(items[1].name, "day");
    EXPECT_EQ(items[2].name, "time");
  }
  // The escaping is undone on reading: `a%20b,c%26d` in the link comes back as the plain ids.
  const Url odd = proposeLink(proposeEntry(10), proposeFriends({"a b", "c&d"}), 0, 480);
  EXPECT_EQ(odd.queryItems()[0].value, "a b,c&d");
}

TEST_F(ProposeButtonTest, TheButtonOpensItsLinkWithAnAccentableCapsule) {
  const Url link = proposeLink(proposeEntry(13), proposeFriends({"a1"}), 0, 870);
  ViewTester tester = drawn([link] { return WProposeButton(link); });
  EXPECT_TRUE(tester.shows("Propose"));
  const auto links = resolvedNodes(tester, [](const Node& node) { return node.payloadAs<LinkPayload>() != nullptr; });
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links.front()->node->payloadAs<LinkPayload>()->url,
            "quorvel://do/propose?friends=a1&day=Thursday&time=14:30");
  const auto capsules = resolvedNodes(tester, [](const Node& node) {
    const auto* shape = node.payloadAs<ShapePayload>();
    return shape && shape->shape.kind == Shape::Kind::capsule;
  });
  ASSERT_EQ(capsules.size(), 1u);
  // The button is drawn without a widget root around it, so the fill is the key's default accent.
  EXPECT_EQ(capsules[0]->node->payloadAs<ShapePayload>()->fill, Fill(WAccentKey::defaultValue()));
  EXPECT_EQ(capsules[0]->node->style.rare().widgetAccentable, true);
}

}  // namespace
}  // namespace quorvel
