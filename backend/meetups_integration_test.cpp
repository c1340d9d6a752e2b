// Meetups, their chat, the notification feed and device registration through
// AuthService against the real local service, with two and three users.
#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <set>

#include "backend/backend_client.h"
#include "backend/meetup_chat_records.h"
#include "backend/meetup_records.h"
#include "backend/notification_records.h"
#include "backend/row_fields.h"
#include "backend/testing/backend_test_environment.h"
#include "model/notification_row.h"
#include "platform/foundation/uuid.h"
#include "platform/runtime/testing/run_task.h"
#include "server/gateway/testing/backend_fixture.h"

namespace quorvel {
namespace {

using server::testing::Backend;

// Owns its service and so can be moved but not copied, which is why the helpers below take members
// by reference.
struct Member {
  std::unique_ptr<AuthService> auth;
  std::string id;  // lower case
};

class MeetupsIntegrationTest : public BackendTest {
protected:
  static Backend& backend() { return Backend::shared(); }

  // A signed-in user with a display name and a keychain item of their own.
  Member member(const std::string& name) {
    // The tests share one backend, where users of earlier tests remain. The random number makes
    // each address new, so that "Ann" starts without old friends, meetups or notifications.
    const std::string unique = std::to_string(std::random_device{}());
    BackendConfiguration configuration =
        configurationFor("http://127.0.0.1:" + std::to_string(backend().port()), Backend::publishableKey());
    // Without an account of its own, each new sign-in would overwrite the session of the member
    // before. The suffix is the name alone, so names must differ within a test.
    configuration.sessionItem.account += "-" + name;
    auto auth = std::make_unique<AuthService>(configuration);
    const std::string address = lowercased(name) + unique + "@uni.example";
    runTask(auth->sendCode(address));
    // The code must be requested first, since the fixture looks up the latest one issued for this
    // address.
    runTask(auth->verifyCode(backend().latestCodeFor(address), address));
    // The service gives the id in upper case, while the database prints UUIDs in lower case; the
    // lower-case form lets the tests compare with the latter as plain text.
    const std::string id = lowercased(*auth->userID().get());
    backend().sql("update public.profiles set name = $1 where id = $2", {name, id});
    return {std::move(auth), id};
  }

  static void befriend(const Member& first, const Member& second) {
    // Writes the accepted friendship straight into the table, without a request and an answer, so
    // no notification of either can turn up in the feeds the tests count.
    backend().sql("insert into public.friendships (requester_id, addressee_id, status) values ($1, $2, 'accepted')",
                  {first.id, second.id});
  }

  static std::string tomorrow() {
    // The database's own clock is used, so the start is a day ahead by the clock that later
    // decides whether an answer is too late. The text has whole seconds, for example
    // "2025-03-04T09:30:00Z".
    return *backend().sql(
        "select to_char((now() + interval '1 day') at time zone 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"')")[0][0];
  }

  // The app model's own call of `send_meetup`.
  static MeetupSendResult sendMeetup(const Member& organizer, std::vector<std::string> invitees, std::string place,
                                     std::string note = "") {
    // The values follow the member order of MeetupParams: friends, place, start, note, end. Braces
    // evaluate them from left to right, so the second tomorrow() is never earlier than the first
    // and the end does not precede the start.
    MeetupParams params{std::move(invitees), std::move(place), tomorrow(), std::move(note), tomorrow()};
    return decodeMeetupSendResult(runTask(organizer.auth->client().rpc("send_meetup", encode(params))));
  }

  static std::string proposed(const Member& organizer, const std::vector<const Member*>& invitees) {
    std::vector<std::string> ids;
    for (const Member* invitee : invitees) ids.push_back(invitee->id);
    const MeetupSendResult sent = sendMeetup(organizer, ids, "Library");
    // An EXPECT does not leave the helper, so after a refusal the test goes on with an empty
    // meetup id.
    EXPECT_EQ(sent.status, "sent");
    return sent.meetupID.value_or("");
  }
};

// The backend's times have exactly three decimals and a Z. With this fixed width the order of the
// texts is the order of the times, which the paging test relies on when it compares cursors.
const std::regex millisecondTime(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");

TEST_F(MeetupsIntegrationTest, AMeetupIsProposedListedAndAnsweredUntilItStarts) {
  Member ann = member("Ann"), bob = member("Bob"), cid = member("Cid");
  // Both invitees need a friendship with Ann, or the invitation would be answered with
  // "not_friends".
  befriend(ann, bob);
  befriend(ann, cid);

  const MeetupSendResult sent = sendMeetup(ann, {bob.id, cid.id}, "Library", "Bring notes");
  ASSERT_EQ(sent.status, "sent");
  ASSERT_TRUE(sent.meetupID);
  EXPECT_EQ(*sent.meetupID, platformUUIDText(*sent.meetupID)) << "ids decode to the platform's upper-case text";
  ASSERT_TRUE(sent.notificationIDs);
  // One notification for each of the two invitees.
  EXPECT_EQ(sent.notificationIDs->size(), 2u);

  const std::vector<MeetupRow> bobsView = runTask(bob.auth->listMeetups());
  ASSERT_EQ(bobsView.size(), 1u);
  const MeetupRow& row = bobsView.front();
  EXPECT_EQ(row.id, *sent.meetupID);
  EXPECT_EQ(lowercased(row.organizerID), ann.id);
  EXPECT_EQ(row.organizerName, "Ann");
  EXPECT_EQ(row.place, "Library");
  EXPECT_EQ(row.note, "Bring notes");
  EXPECT_FALSE(row.isMine);
  EXPECT_EQ(row.myStatus, "pending");
  // Also fails when the backend leaves the member out, because an empty optional does not equal
  // false.
  EXPECT_EQ(row.organizerBlocked, false);
  // The start was sent without decimals and must come back with three.
  EXPECT_TRUE(std::regex_match(row.startsAt, millisecondTime)) << row.startsAt;
  ASSERT_TRUE(row.endsAt);
  EXPECT_TRUE(std::regex_match(*row.endsAt, millisecondTime)) << *row.endsAt;
  EXPECT_EQ(row.invitees.size(), 2u);

  // Answers: Bob's is recorded and reaches Ann's feed; outsiders and late answers are refused.
  const MeetupRespondResult answer = runTask(bob.auth->respondMeetup(lowercased(row.id), Answer::accept));
  EXPECT_EQ(answer.status, "recorded");
  ASSERT_TRUE(answer.notificationID);
  const std::vector<NotificationRow> annsFeed = runTask(ann.auth->fetchNotifications());
  // The feed holds Bob's answer and nothing else: Ann gets no notification of her own invitation.
  // The ASSERT also guards the index in the lines below.
  ASSERT_EQ(annsFeed.size(), 1u);
  EXPECT_EQ(annsFeed[0].id, *answer.notificationID);
  EXPECT_EQ(annsFeed[0].payload.kind, "meetup_response");
  EXPECT_EQ(annsFeed[0].payload.accepted, true);
  EXPECT_EQ(annsFeed[0].payload.from_name, "Bob");
  EXPECT_EQ(annsFeed[0].payload.place, "Library");

  const std::vector<MeetupRow> annsView = runTask(ann.auth->listMeetups());
  ASSERT_EQ(annsView.size(), 1u);
  EXPECT_TRUE(annsView[0].isMine);
  // The organizer is not an invitee, so there is no status of her own to report.
  EXPECT_EQ(annsView[0].myStatus, std::nullopt);
  std::set<std::string> statuses;
  // Collected in a set because the order of the invitees is not part of what is tested.
  for (const MeetupRow::Invitee& invitee : annsView[0].invitees) statuses.insert(invitee.name + ":" + invitee.status);
  EXPECT_EQ(statuses, (std::set<std::string>{"Bob:accepted", "Cid:pending"}));

  Member eve = member("Eve");
  EXPECT_EQ(runTask(eve.auth->respondMeetup(row.id, Answer::accept)).status, "not_invited");
  // The start is moved by SQL, since sendMeetup always proposes a time a day ahead. The end stays
  // where it was, and Cid still finds the meetup listed below.
  backend().sql("update public.meetups set starts_at = now() - interval '1 minute' where id = $1", {row.id});
  // The id goes out in upper case here and went out in lower case in Bob's answer; the backend has
  // to find the meetup either way.
  const MeetupRespondResult late = runTask(cid.auth->respondMeetup(row.id, Answer::decline));
  EXPECT_EQ(late.status, "too_late");
  EXPECT_EQ(late.notificationID, std::nullopt);
  // The late decline must leave no trace: Cid is still "pending".
  EXPECT_EQ(runTask(cid.auth->listMeetups()).front().myStatus, "pending");
}

TEST_F(MeetupsIntegrationTest, InvitationsGoOnlyToFriendsAndWithoutFilteredWords) {
  Member ann = member("Ann"), bob = member("Bob"), stranger = member("Stranger");
  // Only Bob becomes a friend; the stranger is left out on purpose for the mixed invitation below.
  befriend(ann, bob);
  // The filter covers the place as well as the note and ignores case.
  EXPECT_EQ(sendMeetup(ann, {bob.id}, "Shit bar").status, "filtered");
  EXPECT_EQ(sendMeetup(ann, {bob.id}, "Library", "what the FUCK").status, "filtered");
  EXPECT_EQ(sendMeetup(ann, {bob.id}, "Shitake house").status, "sent") << "only whole words are filtered";
  // One invitee who is no friend refuses the whole meetup, although Bob alone would have been
  // accepted: no id comes back, and the stranger sees neither a meetup nor a notification.
  const MeetupSendResult notFriends = sendMeetup(ann, {bob.id, stranger.id}, "Cafe");
  EXPECT_EQ(notFriends.status, "not_friends");
  EXPECT_EQ(notFriends.meetupID, std::nullopt);
  EXPECT_TRUE(runTask(stranger.auth->listMeetups()).empty());
  EXPECT_TRUE(runTask(stranger.auth->fetchNotifications()).empty());
}

TEST_F(MeetupsIntegrationTest, TheChatPagesThroughTiesCountsUnreadAndArrivesLive) {
  Member ann = member("Ann"), bob = member("Bob"), cid = member("Cid");
  befriend(ann, bob);
  befriend(ann, cid);
  const std::string meetup = proposed(ann, {&bob});
  const std::string other = proposed(ann, {&cid});

  // Filled by the callback through a reference, so it must exist until the watch has ended; the
  // test waits for that before it returns.
  std::vector<std::pair<MeetupMessageRow, std::string>> live;
  // One channel for every chat: the read policy keeps the chat Bob is not in from him.
  Task watch = Task::start(AuthService::watchMeetupChat(
      bob.auth->client(), [&](MeetupMessageRow row, std::string meetupID) { live.emplace_back(row, meetupID); }));
  // The watch runs on the main queue, which has to be driven here for the join to complete.
  runMainQueueUntil([&] { return bob.auth->client().realtime().joinedChannelCount() == 1; });
  // The subscription is in place once a message of Bob's own comes back.
  const MeetupMessageSendResult own = runTask(bob.auth->sendMeetupMessage(meetup, "ready"));
  ASSERT_EQ(own.status, "sent");
  runMainQueueUntil([&] { return !live.empty(); });

  const MeetupMessageSendResult sent = runTask(ann.auth->sendMeetupMessage(meetup, "Hello Bob"));
  ASSERT_EQ(sent.status, "sent");
  ASSERT_TRUE(sent.message);
  EXPECT_EQ(sent.message->body, "Hello Bob");
  EXPECT_TRUE(std::regex_match(sent.message->createdAt, millisecondTime)) << sent.message->createdAt;
  runTask(ann.auth->sendMeetupMessage(other, "Hello Cid"));
  runMainQueueUntil([&] { return live.size() >= 2; });
  ASSERT_EQ(live.size(), 2u) << "a message of another meetup reached Bob";
  // The first live entry is Bob's own "ready", so Ann's message is the second. Its id has the same
  // spelling in the reply and in the live record.
  EXPECT_EQ(live[1].first.id, sent.message->id);
  EXPECT_EQ(live[1].first.body, "Hello Bob");
  // The watch passes the meetup's id in lower case, while the id decoded from the proposal is in
  // upper case.
  EXPECT_EQ(live[1].second, lowercased(meetup));

  // Five messages with the same time, written behind the API's back: paging two at a
  // time with the created_at texts as cursors meets every message exactly once.
  backend().sql(
      "insert into public.meetup_messages (meetup_id, sender_id, body, created_at) "
      "select $1, $2, 'tie ' || n, '2025-01-01T10:00:00.000Z' from generate_series(1, 5) n",
      {meetup, ann.id});
  std::set<std::string> seen;
  std::optional<std::string> before;
  // The bound ends the test if the cursor stops moving. Seven messages at two a page need far
  // fewer than ten rounds.
  for (int page = 0; page < 10; ++page) {
    const std::vector<MeetupMessageRow> rows = runTask(bob.auth->listMeetupMessages(meetup, before, 2));
    // insert() reports false for an id that an earlier page already brought.
    for (const MeetupMessageRow& row : rows) EXPECT_TRUE(seen.insert(row.id).second) << row.body << " came twice";
    // A page shorter than the limit of 2 is the last one.
    if (rows.size() < 2) break;
    // The next cursor is the oldest time on the page. Taking the minimum avoids relying on the
    // order of the rows within it.
    before = rows.front().createdAt;
    for (const MeetupMessageRow& row : rows) before = std::min(*before, row.createdAt);
  }
  EXPECT_EQ(seen.size(), 7u) << "ready, Hello Bob and five ties";
  // The live record's own time text works as a cursor too.
  const std::string liveCursor = live[1].first.createdAt;
  const std::vector<MeetupMessageRow> olderThanLive = runTask(bob.auth->listMeetupMessages(meetup, liveCursor, 40));
  // The message at the cursor is itself left out, which leaves "ready" and the five ties: 1 + 5 =
  // 6.
  EXPECT_EQ(olderThanLive.size(), 6u) << liveCursor;

  std::vector<MeetupUnreadRow> unread = runTask(bob.auth->meetupUnreadCounts());
  ASSERT_EQ(unread.size(), 1u);
  EXPECT_EQ(lowercased(unread[0].meetupID), lowercased(meetup));
  // Ann's "Hello Bob" and her five ties. Bob's own "ready" does not count as unread for him.
  EXPECT_EQ(unread[0].unread, 6);
  runTask(bob.auth->markMeetupRead(meetup));
  // A chat that is fully read has no row at all, and not one with a count of 0.
  EXPECT_TRUE(runTask(bob.auth->meetupUnreadCounts()).empty());
  runTask(ann.auth->sendMeetupMessage(meetup, "one more"));
  unread = runTask(bob.auth->meetupUnreadCounts());
  ASSERT_EQ(unread.size(), 1u);
  EXPECT_EQ(unread[0].unread, 1);

  // Refusals are status words.
  EXPECT_EQ(runTask(ann.auth->sendMeetupMessage(meetup, "oh shit")).status, "filtered");
  EXPECT_EQ(runTask(cid.auth->sendMeetupMessage(meetup, "let me in")).status, "not_member");
  // Ann has had three posts accepted by now: "Hello Bob", "Hello Cid" and "one more". With the
  // limit at 3 her next one must be refused.
  backend().sql("update private.settings set value = '3' where key = 'chat_rate_limit'");
  // The status is kept and checked only after the limit is back at 20, because the setting applies
  // to the whole shared backend.
  const std::string verdict = runTask(ann.auth->sendMeetupMessage(meetup, "fast")).status;
  backend().sql("update private.settings set value = '20' where key = 'chat_rate_limit'");
  EXPECT_EQ(verdict, "rate_limited");

  watch.cancel();
  // cancel() only asks the watch to stop. Its channel is removed as it finishes, so counting
  // channels earlier could still find one.
  runMainQueueUntil([&] { return watch.isFinished(); });
  EXPECT_EQ(bob.auth->client().realtime().channelCount(), 0u);
}

TEST_F(MeetupsIntegrationTest, FeedRowsAreMarkedReadAndDeletedByTheirRecipientOnly) {
  Member ann = member("Ann"), bob = member("Bob");
  befriend(ann, bob);
  // Two meetups give Bob two feed rows: one to mark as read and one to delete.
  proposed(ann, {&bob});
  proposed(ann, {&bob});
  std::vector<NotificationRow> feed = runTask(bob.auth->fetchNotifications());
  ASSERT_EQ(feed.size(), 2u);
  EXPECT_GE(feed[0].created_at, feed[1].created_at) << "newest first";
  for (const NotificationRow& row : feed) {
    EXPECT_EQ(row.payload.kind, "meetup");
    // Ids inside the payload keep the backend's lower case, unlike the row's own id, so no
    // conversion is needed here.
    EXPECT_EQ(row.payload.from_id, ann.id);
    EXPECT_TRUE(row.payload.meetup_id);
    EXPECT_FALSE(row.read);
  }

  // Ann's calls on Bob's row raise no error; they simply match nothing. Comparing the whole feed
  // afterwards shows that neither the read mark nor the row itself changed.
  runTask(ann.auth->markNotificationsRead({lowercased(feed[0].id)}, {.read = true}));
  runTask(ann.auth->deleteNotification(feed[0].id));
  EXPECT_EQ(runTask(bob.auth->fetchNotifications()), feed) << "another user changed Bob's feed";

  runTask(bob.auth->markNotificationsRead({lowercased(feed[0].id)}, {.read = true}));
  // An empty list of ids and, in the next call, an id that is no UUID must both return without an
  // error.
  runTask(bob.auth->markNotificationsRead({}, {.read = true}));
  runTask(bob.auth->deleteNotification("not-a-uuid"));
  // Deleting takes the id in upper case, while marking as read above was given it in lower case.
  runTask(bob.auth->deleteNotification(platformUUIDText(feed[1].id)));
  const std::vector<NotificationRow> after = runTask(bob.auth->fetchNotifications());
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].id, feed[0].id);
  EXPECT_TRUE(after[0].read);

  // 120 older rows behind the API's back: the fetch stops at the 100 newest, newest first.
  backend().sql(
      "insert into public.notifications (user_id, category, payload, created_at) "
      "select $1, 'chat', jsonb_build_object('place', 'row ' || n), "
      "public.iso_ms(timestamptz '2025-01-01T00:00:00Z' + n * interval '1 minute') "
      "from generate_series(1, 120) n",
      {bob.id});
  const std::vector<NotificationRow> page = runTask(bob.auth->fetchNotifications());
  ASSERT_EQ(page.size(), 100u);
  EXPECT_EQ(page[0].id, feed[0].id);
  EXPECT_EQ(page[1].payload.place, "row 120");
  // The page is the one remaining invitation plus the 99 newest of the 120 rows. Index 1 is row
  // 120 and index k is row 121 - k, so index 99 is row 22.
  EXPECT_EQ(page[99].payload.place, "row 22");
}

TEST_F(MeetupsIntegrationTest, DevicesRegisterOnceAndSignedOutCallsSendNothing) {
  Member bob = member("Bob");
  const std::string token(64, 'a');
  runTask(bob.auth->registerDevice(token, PushEnvironment::sandbox));
  // Registering the same token again must update its row and not add a second: one row remains,
  // with the later environment.
  runTask(bob.auth->registerDevice(token, PushEnvironment::production));
  auto rows = backend().sql("select environment, user_id::text from public.devices where token = $1", {token});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], "production");
  EXPECT_EQ(rows[0][1], bob.id);
  EXPECT_THROW(runTask(bob.auth->registerDevice("not a token", PushEnvironment::production)), RestError);

  runTask(bob.auth->unregisterDevice(token));
  EXPECT_TRUE(backend().sql("select 1 from public.devices where token = $1", {token}).empty());
  // Unregistering a malformed token is silently accepted, while registering the same text above
  // throws a RestError.
  runTask(bob.auth->unregisterDevice("not a token"));

  runTask(bob.auth->signOut());
  // Without a user these four calls return quietly and do nothing, so callers need not check for a
  // session first. The empty query below shows that the registration never reached the table.
  runTask(bob.auth->registerDevice(token, PushEnvironment::sandbox));
  runTask(bob.auth->unregisterDevice(token));
  runTask(bob.auth->markNotificationsRead({makeUUID()}, {.read = true}));
  runTask(bob.auth->deleteNotification(makeUUID()));
  EXPECT_TRUE(backend().sql("select 1 from public.devices where token = $1", {token}).empty());
  // The calls here behave differently: without a user they throw, so that being signed out can't
  // be mistaken for an empty list or a stored read mark.
  EXPECT_THROW(runTask(bob.auth->listMeetups()), BackendError);
  EXPECT_THROW(runTask(bob.auth->fetchNotifications()), BackendError);
  EXPECT_THROW(runTask(bob.auth->markMeetupRead(makeUUID())), BackendError);
}

}  // namespace
}  // namespace quorvel
