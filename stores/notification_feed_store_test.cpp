/*
 * Exercises the feed from backend rows to stored JSON. feedItem turns a row into a sentence, an
 * age label and a target, and NotificationFeedStore saves, loads and reports changes to such
 * items. The row tests pass testNow as the present, so ages and day flags do not depend on the
 * clock. The storage tests write or read the content under the feed's key through the fixture,
 * which pins down both the stored form and what a load accepts.
 */
#include "stores/notification_feed_store.h"

#include "stores/feed_item.h"
#include "stores/testing/store_test_fixture.h"

namespace quorvel {
namespace {

using Json = nlohmann::ordered_json;

// The default time is one minute before testNow. The id is in upper case so that the tests can
// show it lowered in the item.
NotificationRow row(NotificationPayload payload, std::string createdAt = "2025-03-10T10:59:00Z") {
  return NotificationRow{"9F1C2E4A-0B3D-4E5F-8A6B-7C8D9E0F1A2B", std::move(payload), false, std::move(createdAt)};
}

// Sets only the kind and a sender; each test adds the further fields it needs.
NotificationPayload payloadOf(std::string kind) {
  NotificationPayload payload;
  payload.kind = std::move(kind);
  payload.from_name = "Rui";
  payload.from_id = "u1";
  return payload;
}

class FeedTest : public StoreTest {};

TEST_F(FeedTest, SentencesAndTargetsByKind) {
  NotificationPayload invite = payloadOf("invite");
  // An empty sender name is expected to read as "Someone".
  invite.from_name = "";
  NotificationPayload meetup = payloadOf("meetup");
  meetup.place = "Café";
  // 17:30 UTC is 18:30 in Berlin in March, the local time the expected sentence shows.
  meetup.starts_at = "2025-03-11T17:30:00.000Z";
  meetup.meetup_id = "meet-1";
  NotificationPayload bareMeetup = payloadOf("meetup");
  // Without a place, a time or a meetup id, the sentence ends after "meet" and the target falls
  // back to the sender.
  bareMeetup.place = "";
  // accepted stays unset here, which is expected to read as a decline.
  NotificationPayload declined = payloadOf("meetup_response");
  NotificationPayload accepted = payloadOf("meetup_response");
  accepted.accepted = true;
  accepted.place = "Gym";
  accepted.meetup_id = "meet-2";

  using Target = NotifTarget;
  // A meetup id leads to that invitation; without one the target is the sender, "u1". The invite
  // is the exception: it opens the friends without a detail, although its payload carries from_id
  // as well.
  const struct {
    NotificationPayload payload;
    std::string text;
    NotifTarget target;
  } cases[] = {
      {invite, "Someone wants to share schedules with you", {Target::Friends{std::nullopt, false, std::nullopt}}},
      {payloadOf("accepted"), "Rui accepted your invitation", {Target::Friends{"u1", false, std::nullopt}}},
      {meetup, "Rui invited you to meet at Café, Tuesday 11 Mar \u00B7 18:30", {Target::Invitation{"meet-1"}}},
      {bareMeetup, "Rui invited you to meet", {Target::Friends{"u1", false, std::nullopt}}},
      {declined, "Rui declined your invitation to meet", {Target::Friends{"u1", false, std::nullopt}}},
      {accepted, "Rui accepted your invitation to meet at Gym", {Target::Invitation{"meet-2"}}},
  };
  for (const auto& each : cases) {
    const std::optional<Notif> item = feedItem(row(each.payload), testNow);
    ASSERT_TRUE(item) << each.text;
    EXPECT_EQ(item->text, each.text);
    EXPECT_EQ(item->target, each.target) << each.text;
    EXPECT_EQ(item->id, "9f1c2e4a-0b3d-4e5f-8a6b-7c8d9e0f1a2b");
    EXPECT_EQ(item->type, NotifType::friends);
  }
  // Neither a chat payload nor one without a kind becomes a feed item.
  EXPECT_FALSE(feedItem(row(payloadOf("chat")), testNow));
  EXPECT_FALSE(feedItem(row(NotificationPayload{}), testNow));
}

TEST_F(FeedTest, ClassChangeSentences) {
  NotificationPayload cancelled = payloadOf("class_change");
  cancelled.change = "cancelled";
  cancelled.date = "2025-03-12";
  NotificationPayload changed = payloadOf("class_change");
  changed.subject = "Maths";
  changed.date = "2025-03-12";
  changed.start = "09:00";
  changed.end = "10:00";
  changed.new_start = "10:00";
  changed.new_end = "11:00";
  // The old room is left unset, so the expected sentence shows a dash in front of the second
  // arrow.
  changed.new_room = "B2";
  // The new times and room equal the old ones, 09:00 to 10:00 in B2, so the sentence stops after
  // the day instead of listing them.
  NotificationPayload unchanged = changed;
  unchanged.new_start = "09:00";
  unchanged.new_end = "10:00";
  unchanged.room = "B2";
  // Still carries the new times and room of the copied payload, which the "restored" wording
  // leaves out.
  NotificationPayload restored = changed;
  restored.change = "restored";

  const std::string day = "Wed, Mar 12";  // the en_US form of the locale style
  EXPECT_EQ(classChangeText(cancelled, "Rui"), "Rui marked a class on " + day + " as cancelled");
  EXPECT_EQ(classChangeText(changed, "Rui"),
            "Rui changed Maths on " + day + ": 09:00\u201310:00 \u2192 10:00\u201311:00, room \u2014 \u2192 B2");
  EXPECT_EQ(classChangeText(unchanged, "Rui"), "Rui changed Maths on " + day);
  EXPECT_EQ(classChangeText(restored, "Rui"), "Rui set Maths on " + day + " back to its usual time and room");

  const std::optional<Notif> item = feedItem(row(cancelled), testNow);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->target, (NotifTarget{NotifTarget::Calendar{"2025-03-12"}}));
  // A class change needs a readable day: a missing date and one in another format both give no
  // item.
  for (const std::optional<std::string>& date :
       {std::optional<std::string>(), std::optional<std::string>("12/03/2025")}) {
    cancelled.date = date;
    EXPECT_FALSE(feedItem(row(cancelled), testNow));
  }
}

TEST_F(FeedTest, AgeLabelsAndTheCreationTime) {
  // The edges of each label. Anything under 60 seconds, future times included, is "Just now";
  // minutes run up to 3599 seconds, hours up to 86399, and "Yesterday" from 86400 to 172799.
  // Counts are cut, not rounded: 3599 seconds are 59.98 minutes and give 59.
  const struct {
    double seconds;
    std::string label;
  } cases[] = {{-30, "Just now"},     {59, "Just now"},      {59.9, "Just now"}, {60, "1 min ago"},
               {3599, "59 min ago"},  {3600, "1h ago"},      {86399, "23h ago"}, {86400, "Yesterday"},
               {172799, "Yesterday"}, {172800, "2 days ago"}};
  for (const auto& each : cases) EXPECT_EQ(agoText(testNow - each.seconds, testNow), each.label) << each.seconds;

  // 10:58:59.250 lies 60.75 seconds before testNow, which is 11:00:00 UTC. The fraction is kept in
  // createdAt, while the label counts one whole minute.
  const std::optional<Notif> fractional = feedItem(row(payloadOf("invite"), "2025-03-10T10:58:59.250+00:00"), testNow);
  EXPECT_EQ(fractional->createdAt, testNow - 60.75);
  EXPECT_EQ(fractional->ago, "1 min ago");
  EXPECT_TRUE(fractional->today);
  // With a space for the "T" and no zone the timestamp cannot be read; testNow takes its place, so
  // the item looks newly created.
  const std::optional<Notif> unparsable = feedItem(row(payloadOf("invite"), "2025-03-10 10:59:00"), testNow);
  EXPECT_EQ(unparsable->createdAt, testNow);
  EXPECT_EQ(unparsable->ago, "Just now");
  // About twelve hours old but from the previous local day: the flag follows the calendar day, not
  // the age.
  EXPECT_FALSE(feedItem(row(payloadOf("invite"), "2025-03-09T22:59:00Z"), testNow)->today);  // Berlin: Sunday 23:59
  EXPECT_EQ(parseTimestamp(std::nullopt), std::nullopt);
}

TEST_F(FeedTest, StoredFormMatchesTheWidgetContract) {
  NotificationFeedStore feed;
  feed.setItems({Notif{"a",
                       NotifType::offer,
                       "Deal",
                       "2h ago",
                       true,
                       false,
                       {NotifTarget::Friends{std::nullopt, false, std::nullopt}},
                       std::nullopt},
                 Notif{"b", NotifType::friends, "Hi", "Yesterday", false, true, {NotifTarget::Kit{}}, Date{100.5}}});
  // Empty optionals are left out, not written as null: item "a" has no "createdAt", and its target
  // has neither "detail" nor "day". A creation time is stored as a plain number.
  EXPECT_EQ(*stored("quorvel.notifications.v1"), Json::parse(R"([
    {"id":"a","type":"offer","text":"Deal","ago":"2h ago","today":true,"read":false,"target":{"friends":{"free":false}}},
    {"id":"b","type":"friends","text":"Hi","ago":"Yesterday","today":false,"read":true,"target":{"kit":{}},"createdAt":100.5}])"));
}

// The Student Kit opens from the feed and from Profile, so its items stay in the feed.
TEST_F(FeedTest, LoadingKeepsEveryItemKitItemsIncluded) {
  // Unknown members are ignored both inside a case ("ignored") and beside it ("note"), and only
  // the last item has a "createdAt".
  store("quorvel.notifications.v1", R"([
    {"id":"a","type":"free","text":"t","ago":"x","today":false,"read":false,"target":{"today":{"free":true}}},
    {"id":"k","type":"offer","text":"t","ago":"x","today":false,"read":false,"target":{"kit":{"ignored":1}}},
    {"id":"c","type":"friends","text":"t","ago":"x","today":true,"read":true,"target":{"calendar":{"date":"2025-03-12"},"note":1}},
    {"id":"f","type":"friends","text":"t","ago":"x","today":true,"read":true,"target":{"friends":{"detail":"u","free":true,"day":3}},"createdAt":5}])");
  NotificationFeedStore feed;
  ASSERT_EQ(feed.items().size(), 4u);
  EXPECT_EQ(feed.items()[0].target, (NotifTarget{NotifTarget::Today{true}}));
  EXPECT_EQ(feed.items()[1].target, (NotifTarget{NotifTarget::Kit{}}));
  EXPECT_EQ(feed.items()[3].target, (NotifTarget{NotifTarget::Friends{"u", true, 3}}));
}

TEST_F(FeedTest, AnUnreadableStoredListIsIgnoredWhole) {
  // A valid item put first in each list below. The second item is broken in a different way each
  // time: an unknown type, a target with two cases, a target with no known case, and a missing
  // "ago". The valid one must be dropped along with it.
  const std::string item =
      R"({"id":"a","type":"free","text":"t","ago":"x","today":false,"read":false,"target":{"today":{"free":true}}})";
  for (
      const std::string& bad : std::vector<std::string>{
          "[" + item +
              R"(,{"id":"b","type":"news","text":"t","ago":"x","today":false,"read":false,"target":{"kit":{}}}])",
          "[" + item +
              R"(,{"id":"b","type":"free","text":"t","ago":"x","today":false,"read":false,"target":{"today":{"free":true},"calendar":{"date":"d"}}}])",
          "[" + item +
              R"(,{"id":"b","type":"free","text":"t","ago":"x","today":false,"read":false,"target":{"other":{}}}])",
          "[" + item + R"(,{"id":"b","type":"free","text":"t","today":false,"read":false,"target":{"kit":{}}}])"}) {
    store("quorvel.notifications.v1", bad);
    NotificationFeedStore feed;
    EXPECT_TRUE(feed.items().empty()) << bad;
    // The constructor wrote nothing back, so the stored text is still the unreadable one.
    EXPECT_EQ(sharedDefaults().data("quorvel.notifications.v1"), bad);
  }
}

TEST_F(FeedTest, ReadMarksAndRemovalsAreSavedThenReported) {
  NotificationFeedStore feed;
  std::vector<std::pair<std::vector<std::string>, bool>> marks;
  std::vector<std::string> removals;
  feed.onMarkRead = [&](const std::vector<std::string>& ids, bool read) {
    EXPECT_TRUE(stored("quorvel.notifications.v1").has_value());
    marks.emplace_back(ids, read);
  };
  feed.onRemove = [&](const std::string& id) { removals.push_back(id); };
  const Notif unread{"a", NotifType::friends, "t", "x", false, false, {NotifTarget::Kit{}}, std::nullopt};
  Notif read = unread;
  read.id = "b";
  read.read = true;
  // Two unread items share the id "a", which shows where one match is handled and where all are.
  feed.setItems({unread, read, unread});
  EXPECT_EQ(feed.unreadCount(), 2);

  // Only the first "a" is marked, so the count goes from 2 to 1, not to 0.
  feed.setRead("a", true);
  EXPECT_EQ(feed.unreadCount(), 1);
  feed.setRead("missing", true);
  // The first call still finds the second "a" unread and reports it; the next one has nothing left
  // and reports an empty list.
  feed.markAllRead();
  feed.markAllRead();
  EXPECT_EQ(marks, (std::vector<std::pair<std::vector<std::string>, bool>>{
                       {{"a"}, true}, {{"missing"}, true}, {{"a"}, true}, {{}, true}}));

  // The argument refers to the id inside the list, so it is destroyed during the call, yet
  // onRemove must still receive "a". Both "a" items go and "b" stays.
  feed.remove(feed.items()[0].id);
  feed.remove("missing");
  EXPECT_EQ(feed.items().size(), 1u);
  EXPECT_EQ(removals, (std::vector<std::string>{"a", "missing"}));
  EXPECT_EQ((*stored("quorvel.notifications.v1")).size(), 1u);
}

}  // namespace
}  // namespace quorvel
