// What a user outside a meetup, another user's feed or another user's device
// can reach through the meetup, chat, feed and device functions, the tables
// behind them, the live channels and the push relay: nothing, and every
// refusal changes nothing.

#include "server/gateway/testing/social_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <thread>

namespace quorvel::server {
namespace {

using testing::Backend;
using testing::befriend;
using testing::call;
using testing::Headers;
using testing::proposeMeetup;
using testing::PushDevice;
using testing::rpc;
using testing::SocialUser;
using testing::socialUser;
using testing::WebSocketClient;

// The function-local static starts one server on the first call and shares it between the tests of
// this process. Rows from earlier tests therefore stay in the database, which is why the checks
// below filter by ids made in their own scene. The high limit leaves room for the sign-ups, at
// least three for each scene.
Backend& backend() {
  static Backend backend({"--auth-requests-per-minute", "100000"});
  return backend;
}

// Returns the first column of the first row as text, so counts are compared with strings such as
// "1" and SQL null comes back as the word "null". The statement has to yield a row, because the
// result is indexed without looking at its size.
std::string scalar(const std::string& statement, const std::vector<std::optional<std::string>>& parameters = {}) {
  return backend().sql(statement, parameters)[0][0].value_or("null");
}

// The starting point of each test. Member initialisers run before the constructor body, so the
// three users exist when the friendships are made. Ann is friends with both others, but Bob and
// Mallory are not friends, and Mallory is not invited to the meetup; the refusals below depend on
// both facts.
struct Scene {
  SocialUser ann = socialUser(backend(), "Ann");
  SocialUser bob = socialUser(backend(), "Bob");
  SocialUser mallory = socialUser(backend(), "Mallory");
  std::string meetup;
  std::string feedRow;

  Scene() {
    befriend(backend(), ann, bob);
    befriend(backend(), ann, mallory);
    meetup = proposeMeetup(backend(), ann, {&bob});
    rpc(backend(), ann, "send_meetup_message", {{"p_meetup", meetup}, {"p_body", "private words"}});
    // Bob's invitation is the only row in his feed at this point, as the count of 1 in the feed
    // test confirms: the chat message sent just before adds none. The lookup therefore needs no
    // ordering.
    feedRow = scalar("select id::text from public.notifications where user_id = $1", {bob.id});
  }
};

TEST(MeetupsAttack, AnOutsiderCannotReadAnswerOrWriteAMeetup) {
  Scene scene;
  const auto& mallory = scene.mallory;
  nlohmann::json meetupOnly = {{"p_meetup", scene.meetup}};

  // Mallory tries to decline in Bob's place. Being Ann's friend gives her no part in the meetup,
  // and the refusal arrives as a status inside a normal reply.
  EXPECT_EQ(rpc(backend(), mallory, "respond_meetup", {{"p_meetup", scene.meetup}, {"p_accept", false}})["status"],
            "not_invited");
  EXPECT_EQ(rpc(backend(), scene.ann, "respond_meetup", {{"p_meetup", scene.meetup}, {"p_accept", true}})["status"],
            "not_invited")
      << "the organiser answered their own invitation";
  // Bob is the sole invitee, so this query has one row, and "pending" shows that neither the
  // decline nor the organiser's acceptance touched it.
  EXPECT_EQ(scalar("select status from public.meetup_invitees where meetup_id = $1", {scene.meetup}), "pending");

  EXPECT_EQ(rpc(backend(), mallory, "send_meetup_message", {{"p_meetup", scene.meetup}, {"p_body", "hi"}})["status"],
            "not_member");
  // The one message is Ann's "private words" from the scene.
  EXPECT_EQ(scalar("select count(*) from public.meetup_messages where meetup_id = $1", {scene.meetup}), "1");
  // Unlike the calls above, these two refuse with an HTTP error. The body is searched as well,
  // because an error text could still quote the chat.
  for (const char* function : {"list_meetup_messages", "mark_meetup_read"}) {
    auto reply = call(backend(), mallory, function, meetupOnly);
    EXPECT_EQ(reply.status, 403u) << function << ": " << reply.body;
    EXPECT_EQ(reply.body.find("private words"), std::string::npos) << function;
  }
  // The refused mark_meetup_read must not leave a read marker behind.
  EXPECT_EQ(scalar("select count(*) from public.meetup_reads where user_id = $1", {mallory.id}), "0");
  EXPECT_EQ(rpc(backend(), mallory, "list_meetups"), nlohmann::json::array());
  EXPECT_EQ(rpc(backend(), mallory, "meetup_unread_counts"), nlohmann::json::array());

  // Inviting someone who is not a friend, or oneself, creates nothing.
  auto startsAt = scalar("select to_char(now() + interval '1 day', 'YYYY-MM-DD\"T\"HH24:MI:SSOF')");
  // Bob is the non-friend and Mallory's own id is the self-invitation. The start lies a day ahead,
  // so a date in the past cannot be what causes the refusal.
  for (const std::string& invitee : {scene.bob.id, mallory.id}) {
    auto reply = rpc(backend(), mallory, "send_meetup",
                     {{"p_friend_ids", {invitee}}, {"p_place", "Trap"}, {"p_starts_at", startsAt}, {"p_note", ""}});
    // Whatever status is given, it must not be "sent"; the count after the loop then shows that no
    // meetup was stored under Mallory's name.
    EXPECT_NE(reply["status"], "sent") << reply;
  }
  EXPECT_EQ(scalar("select count(*) from public.meetups where organizer_id = $1", {mallory.id}), "0");

  // The tables themselves: chat rows only for members, the rest closed to everyone.
  auto http = backend().client();
  // Reading the chat table is permitted as such, but the row rules filter it, so an outsider gets
  // an empty list and not an error.
  auto rows = http.send("GET", "/rest/v1/meetup_messages?select=*", Backend::as(mallory.session));
  EXPECT_EQ(rows.json(), nlohmann::json::array()) << rows.body;
  // These requests use Ann's session, although she organises the meetup and has rows of her own
  // behind it. An error even for her shows that the tables are closed as a whole and not merely
  // filtered by row.
  for (const char* table : {"meetups", "meetup_invitees", "meetup_reads", "devices", "push_outbox"}) {
    auto reply = http.send("GET", std::string("/rest/v1/") + table + "?select=*", Backend::as(scene.ann.session));
    EXPECT_GE(reply.status, 400u) << table << ": " << reply.body;
  }
  // The insert names Ann as sender under Mallory's session. Searching by the body finds a stored
  // row whichever sender or meetup it ended up with.
  auto forged =
      http.send("POST", "/rest/v1/meetup_messages", Backend::as(mallory.session),
                nlohmann::json{{"meetup_id", scene.meetup}, {"sender_id", scene.ann.id}, {"body", "forged"}}.dump());
  EXPECT_GE(forged.status, 400u) << forged.body;
  EXPECT_EQ(scalar("select count(*) from public.meetup_messages where body = 'forged'"), "0");
}

TEST(MeetupsAttack, AnotherUsersFeedRowsAndDevicesStayOutOfReach) {
  Scene scene;
  const auto& mallory = scene.mallory;
  auto http = backend().client();
  std::string row = "/rest/v1/notifications?id=eq." + scene.feedRow;

  // Another user's row looks the same as a row that does not exist: the request succeeds with an
  // empty list.
  EXPECT_EQ(http.send("GET", row, Backend::as(mallory.session)).json(), nlohmann::json::array());
  http.send("PATCH", row, Backend::as(mallory.session), R"({"read": true})");
  http.send("DELETE", row, Backend::as(mallory.session));
  // One lookup covers both requests above: a patched row would read "true", and a deleted one
  // would no longer be found.
  EXPECT_EQ(scalar("select read::text from public.notifications where id = $1", {scene.feedRow}), "false");

  // The recipient changes only the read flag, and writes no rows of their own.
  auto payload = http.send("PATCH", row, Backend::as(scene.bob.session), R"({"payload": {"kind": "forged"}})");
  EXPECT_GE(payload.status, 400u) << payload.body;
  auto inserted = http.send("POST", "/rest/v1/notifications", Backend::as(scene.bob.session),
                            nlohmann::json{{"user_id", scene.bob.id}, {"payload", {{"kind", "invite"}}}}.dump());
  EXPECT_GE(inserted.status, 400u) << inserted.body;
  // Calls the notifying function directly, with Mallory truthfully named as sender, so the refusal
  // is about who may call it and not about a forged name.
  auto direct = call(backend(), mallory, "notify_user",
                     {{"p_recipient", scene.bob.id},
                      {"p_sender", mallory.id},
                      {"p_category", "chat"},
                      {"p_payload", {{"kind", "invite"}}},
                      {"p_push", nullptr}});
  EXPECT_GE(direct.status, 400u) << direct.body;
  // Still just the invitation from the scene: neither Bob's own insert nor Mallory's call added a
  // row.
  EXPECT_EQ(scalar("select count(*) from public.notifications where user_id = $1", {scene.bob.id}), "1");

  // Another user's device can be neither unregistered nor joined once it is gone.
  PushDevice bobPhone(backend(), scene.bob);
  // The reply is not examined; what counts is that Bob's row is still there afterwards.
  rpc(backend(), mallory, "unregister_device", {{"p_token", bobPhone.token()}});
  EXPECT_EQ(scalar("select count(*) from public.devices where token = $1", {bobPhone.token()}), "1");
  // Each pair breaks one rule: text that is not hexadecimal, hexadecimal of only three digits, and
  // a well-formed token with an environment that is not accepted.
  for (const auto& [token, environment] : std::vector<std::pair<std::string, std::string>>{
           {"not hex at all", "sandbox"}, {"abc", "sandbox"}, {testing::newDeviceToken(), "staging"}}) {
    auto reply = call(backend(), mallory, "register_device", {{"p_token", token}, {"p_environment", environment}});
    EXPECT_EQ(reply.status, 400u) << token << " " << environment << ": " << reply.body;
  }
  for (const char* function : {"register_device", "list_meetups", "meetup_unread_counts"}) {
    auto reply = http.send("POST", std::string("/rest/v1/rpc/") + function, Backend::anonymous(),
                           nlohmann::json{{"p_token", testing::newDeviceToken()}, {"p_environment", "sandbox"}}.dump());
    EXPECT_GE(reply.status, 400u) << function << ": " << reply.body;
  }
}

TEST(MeetupsAttack, ThePushRelayAdmitsOnlyRegisteredTokens) {
  Scene scene;
  // Built from a bare token, this device is never registered, whereas one built from a user, like
  // bobPhone above, has its row in public.devices.
  PushDevice stranger(backend(), testing::newDeviceToken());
  EXPECT_FALSE(stranger.joined());
  EXPECT_TRUE(stranger.socket().closed());

  // The address carries no apikey, so the connection itself is refused before any token is sent.
  WebSocketClient keyless(backend().port(), "/push/v1/device");
  EXPECT_TRUE(keyless.closed());

  // Bob registers and removes this token himself, so the relay is asked about a token that was
  // valid a moment ago, not one it has never seen.
  std::string token = testing::newDeviceToken();
  rpc(backend(), scene.bob, "register_device", {{"p_token", token}, {"p_environment", "sandbox"}});
  rpc(backend(), scene.bob, "unregister_device", {{"p_token", token}});
  PushDevice gone(backend(), token);
  EXPECT_FALSE(gone.joined()) << "an unregistered token still joined";

  // Upper-case hexadecimal is the same device, registered in lower case.
  std::string upper = testing::newDeviceToken();
  // std::toupper is undefined for negative values, hence the cast to unsigned char. Digits stay as
  // they are and a to f become A to F.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  rpc(backend(), scene.bob, "register_device", {{"p_token", upper}, {"p_environment", "sandbox"}});
  // The column is compared with the lowered token, so a count of 1 proves that the upper-case
  // spelling was stored in lower case.
  EXPECT_EQ(scalar("select count(*) from public.devices where token = lower($1)", {upper}), "1");
}

// Skips frames of other kinds, such as replies and system messages, and returns the data of the
// next table change. When the socket yields nothing more the result is a JSON null, which callers
// must check for.
nlohmann::json nextChange(WebSocketClient& socket) {
  while (auto message = socket.next())
    if ((*message)["event"] == "postgres_changes") return (*message)["payload"]["data"];
  return nullptr;
}

// Silence is hard to test for, so this test makes changes Mallory must not see and then one that
// she may. Frames arrive in order, so a leaked change would reach her before her own invitation
// and fail the checks at the end.
TEST(MeetupsAttack, ChannelsCarryNothingOfOthers) {
  Scene scene;
  const auto& mallory = scene.mallory;
  WebSocketClient socket(backend().port(), "/realtime/v1/websocket?apikey=" + Backend::publishableKey() + "&vsn=1.0.0");
  // Asks for every kind of event on all three tables without a filter, so what is held back is
  // held back by the server and not by the subscription.
  nlohmann::json changes = nlohmann::json::array();
  for (const char* table : {"notifications", "meetup_messages", "push_outbox"})
    changes.push_back({{"event", "*"}, {"schema", "public"}, {"table", table}});
  socket.send(
      {{"topic", "realtime:friends-X"},
       {"event", "phx_join"},
       {"ref", "1"},
       {"join_ref", "1"},
       {"payload", {{"config", {{"postgres_changes", changes}}}, {"access_token", mallory.session.accessToken}}}});
  // Waits until the server reports on the subscription. Changes made earlier could be missed by
  // the channel, and the test would then pass without having checked them.
  while (auto message = socket.next())
    if ((*message)["event"] == "system") break;

  PushDevice bobPhone(backend(), scene.bob);
  rpc(backend(), scene.ann, "send_meetup_message", {{"p_meetup", scene.meetup}, {"p_body", "for Bob only"}});
  // Receiving the push proves that the message really went through the queue, so there was
  // something in push_outbox that could have leaked.
  ASSERT_TRUE(bobPhone.next()) << "Bob's chat push was queued and delivered";
  // This invitation goes to Bob alone and gives notifications a row that Mallory must not receive.
  proposeMeetup(backend(), scene.ann, {&scene.bob}, "Hidden");
  rpc(backend(), scene.bob, "mark_meetup_read", {{"p_meetup", scene.meetup}});

  // Mallory's first change is her own invitation.
  std::string own = proposeMeetup(backend(), scene.ann, {&mallory}, "Mine");
  auto first = nextChange(socket);
  ASSERT_FALSE(first.is_null());
  // Both checks are needed: the table alone would also match Bob's invitation to "Hidden", and
  // only the meetup id tells the two apart.
  EXPECT_EQ(first["table"], "notifications") << first;
  EXPECT_EQ(first["record"]["payload"]["meetup_id"], own) << first;
}

TEST(MeetupsAttack, BlockFlagsNameOnlyWhomTheCallerBlockedAndTheBlockPredicatesAreOutOfReach) {
  Scene scene;
  auto cid = socialUser(backend(), "Cid");
  befriend(backend(), scene.ann, cid);
  std::string meetup = proposeMeetup(backend(), scene.ann, {&scene.bob, &cid});
  rpc(backend(), cid, "send_meetup_message", {{"p_meetup", meetup}, {"p_body", "from Cid"}});
  rpc(backend(), scene.bob, "send_meetup_message", {{"p_meetup", meetup}, {"p_body", "from Bob"}});
  rpc(backend(), scene.bob, "respond_meetup", {{"p_meetup", meetup}, {"p_accept", true}});
  std::string answer = scalar("select id::text from public.notifications where user_id = $1 and sender_id = $2",
                              {scene.ann.id, scene.bob.id});
  testing::block(backend(), scene.bob, scene.ann);
  testing::block(backend(), scene.ann, cid);

  // Collects the block flag by user id for the one meetup both blocks concern, passing over the
  // scene's own meetup. A flag missing from the reply counts as false.
  auto flags = [&](const SocialUser& viewer) {
    std::map<std::string, bool> blocked;
    for (const auto& row : rpc(backend(), viewer, "list_meetups"))
      if (row["id"] == meetup) {
        blocked[row["organizer_id"]] = row.value("organizer_blocked", false);
        for (const auto& invitee : row["invitees"]) blocked[invitee["user_id"]] = invitee.value("blocked", false);
      }
    return blocked;
  };
  auto seenByAnn = flags(scene.ann);
  EXPECT_FALSE(seenByAnn[scene.bob.id]) << "Ann learnt that Bob blocked her";
  EXPECT_TRUE(seenByAnn[cid.id]) << "Ann blocked Cid";
  auto seenByBob = flags(scene.bob);
  EXPECT_TRUE(seenByBob[scene.ann.id]) << "Bob blocked the organiser";
  EXPECT_FALSE(seenByBob[cid.id]);
  EXPECT_FALSE(flags(cid)[scene.ann.id]) << "Cid learnt that Ann blocked him";

  // Ann is one of the two people in each question about a pair, so even someone directly concerned
  // cannot ask whether a block exists. Either 403 or 404 will do, since a function may be
  // forbidden or not exposed at all.
  for (const auto& [function, body] : std::vector<std::pair<std::string, nlohmann::json>>{
           {"blocked_between", {{"p_a", scene.ann.id}, {"p_b", scene.bob.id}}},
           {"feed_row_visible", {{"p_recipient", scene.ann.id}, {"p_sender", scene.bob.id}}},
           {"meetup_message_visible", {{"p_meetup", meetup}, {"p_sender", scene.bob.id}}},
           {"has_blocked", {{"p_blocker", scene.bob.id}, {"p_blocked", scene.ann.id}}},
       }) {
    auto reply = call(backend(), scene.ann, function, body);
    EXPECT_TRUE(reply.status == 403u || reply.status == 404u) << function << ": " << reply.status << " " << reply.body;
  }

  // The row rules show every member the whole chat, whoever blocked whom.
  auto bodies = [&](const SocialUser& viewer) {
    std::set<std::string> seen;
    // Reads the table over HTTP with the viewer's session, so the row rules apply; the set makes
    // the order of the rows irrelevant.
    auto rows = backend().client().send("GET", "/rest/v1/meetup_messages?select=body&meetup_id=eq." + meetup,
                                        Backend::as(viewer.session));
    for (const auto& row : rows.json()) seen.insert(row["body"].get<std::string>());
    return seen;
  };
  const std::set<std::string> wholeChat{"from Bob", "from Cid"};
  EXPECT_EQ(bodies(scene.ann), wholeChat) << "Ann blocked Cid, Bob blocked Ann";
  EXPECT_EQ(bodies(scene.bob), wholeChat);
  EXPECT_EQ(bodies(cid), wholeChat);
  // The feed treats a block differently from the chat: the row captured earlier in answer existed
  // before Bob blocked Ann, and now it is hidden from her.
  auto feed = backend().client().send("GET", "/rest/v1/notifications?select=id&id=eq." + answer,
                                      Backend::as(scene.ann.session));
  EXPECT_EQ(feed.json(), nlohmann::json::array()) << "Bob's answer still shows in Ann's feed";
}

TEST(MeetupsAttack, AChatPushLinksOnlyTheSendersOwnPhoto) {
  Scene scene;
  auto cid = socialUser(backend(), "Cid");
  Headers upload = Backend::as(cid.session);
  // Replaces the last header that Backend::as supplies instead of adding a second content type, so
  // this line depends on the order of those headers.
  upload.back() = {"Content-Type", "image/jpeg"};
  upload.emplace_back("x-upsert", "true");
  auto stored = backend().client().send("POST", "/storage/v1/object/avatars/" + cid.id + "/avatar.jpg", upload,
                                        "cid-private-photo");
  ASSERT_EQ(stored.status, 200u) << stored.body;

  auto setPath = [&](const SocialUser& owner, const nlohmann::json& path) {
    return backend().client().send("PATCH", "/rest/v1/profiles?id=eq." + owner.id, Backend::as(owner.session),
                                   nlohmann::json{{"avatar_path", path}}.dump());
  };
  // The paths are, in turn, another user's photo, a path that starts in Mallory's folder but
  // climbs out of it, a different file name in her folder, and a name without a folder. Only her
  // own id followed by "/avatar.jpg" is accepted further down.
  for (const std::string& path :
       std::vector<std::string>{cid.id + "/avatar.jpg", scene.mallory.id + "/../" + cid.id + "/avatar.jpg",
                                scene.mallory.id + "/other.jpg", "avatar.jpg"}) {
    auto refused = setPath(scene.mallory, path);
    EXPECT_GE(refused.status, 400u) << path << ": " << refused.body;
  }
  // The column comes back as an empty optional when it is SQL null, so this shows that none of the
  // four paths was stored.
  EXPECT_FALSE(backend().sql("select avatar_path from public.profiles where id = $1", {scene.mallory.id})[0][0]);

  std::string meetup = proposeMeetup(backend(), scene.ann, {&scene.bob, &scene.mallory});
  PushDevice bobPhone(backend(), scene.bob);
  // The message must go out while avatar_path is still null, so this comes before the accepted
  // path is set below.
  rpc(backend(), scene.mallory, "send_meetup_message", {{"p_meetup", meetup}, {"p_body", "look"}});
  auto push = bobPhone.next();
  ASSERT_TRUE(push);
  EXPECT_FALSE(push->contains("avatar_url")) << "a sender without a photo handed out a link: " << *push;

  ASSERT_EQ(setPath(scene.mallory, scene.mallory.id + "/avatar.jpg").status, 204u);
  ASSERT_EQ(setPath(scene.mallory, nullptr).status, 204u) << "the photo can be removed again";
}

// Sends from many threads at once, because a limit that counts first and inserts later could let
// several sends through on the same count. With a limit of 20, for example, exactly 20 of the 60
// must be sent and 40 refused. The configured limit has to stay below 60 for the test to reach it.
TEST(MeetupsAttack, ParallelChatSendsStopAtTheRateLimit) {
  Scene scene;
  std::string meetup = proposeMeetup(backend(), scene.ann, {&scene.bob});
  int limit = std::stoi(scalar("select value::text from private.settings where key = 'chat_rate_limit'"));
  constexpr int sends = 60;
  // Sized before the threads start and never resized, so each thread can write its own element
  // without a lock.
  std::vector<std::string> statuses(sends);
  std::vector<std::thread> senders;
  for (int index = 0; index < sends; ++index)
    senders.emplace_back([&, index] {
      auto reply = call(backend(), scene.bob, "send_meetup_message",
                        {{"p_meetup", meetup}, {"p_body", "message " + std::to_string(index)}});
      // A failed request stores its body in place of a status, so it matches neither count below
      // and makes the test fail.
      statuses[index] = reply.status == 200u ? reply.json().value("status", "") : reply.body;
    });
  for (std::thread& sender : senders) sender.join();
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), "sent"), limit);
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), "rate_limited"), sends - limit);
  // Bob has sent nothing before, as the scene's message is Ann's, so his rows equal the sends that
  // were let through.
  EXPECT_EQ(scalar("select count(*) from public.meetup_messages where sender_id = $1", {scene.bob.id}),
            std::to_string(limit));
}

TEST(MeetupsAttack, ARelayFrameOfTheWrongKindIsIgnored) {
  Scene scene;
  std::string token = testing::newDeviceToken();
  rpc(backend(), scene.bob, "register_device", {{"p_token", token}, {"p_environment", "sandbox"}});
  WebSocketClient device(backend().port(), "/push/v1/device?apikey=" + Backend::publishableKey());
  // The type is a number where the relay expects a string. The valid join follows on the same
  // connection, so a first answer of "joined" shows that the odd frame got no reply and did not
  // end the connection.
  device.send({{"type", 5}, {"token", token}});
  device.send({{"type", "join"}, {"token", token}});
  auto answer = device.next();
  ASSERT_TRUE(answer) << "the relay dropped the connection";
  EXPECT_EQ((*answer)["type"], "joined");
}

}  // namespace
}  // namespace quorvel::server
