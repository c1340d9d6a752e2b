// Meetups, chat, the feed and pushes through the real gateway: pushes reach
// the relay with their kind and text values, honour push preferences and
// blocks, and carry photo links that work without headers; the friends and
// chat channels deliver changes only to those who may see them.

#include "server/gateway/jwt.h"
#include "server/gateway/testing/social_helpers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>

namespace quorvel::server {
namespace {

using testing::Backend;
using testing::befriend;
using testing::block;
using testing::proposeMeetup;
using testing::PushDevice;
using testing::rpc;
using testing::SocialUser;
using testing::socialUser;
using testing::WebSocketClient;

// Started at the first call and shared by the tests of this file, so rows made by one test are
// still there for the next. Tests therefore make users of their own and count only those users'
// rows. The raised limit leaves room for all their sign-ins.
Backend& backend() {
  static Backend backend({"--auth-requests-per-minute", "100000"});
  return backend;
}

SocialUser user(const std::string& name) { return socialUser(backend(), name); }

// Used with regex_match, which must cover the whole text: six fraction digits or an offset such as
// +00:00 in place of the Z fail.
const std::regex millisecondTime(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");

// Values outside "aps" must be strings, so a number, Boolean or null in a push fails here. "aps"
// is Apple's own dictionary and holds nested objects and numbers, so it is exempt.
void expectAllTexts(const nlohmann::json& notification) {
  for (const auto& [key, value] : notification.items()) {
    if (key != "aps") {
      EXPECT_TRUE(value.is_string()) << key << " in " << notification;
    }
  }
}

// Uses EXPECT, since ASSERT can't be used in a function that returns a value. A refused message is
// thus reported here, but the calling test goes on.
std::string postMessage(const SocialUser& sender, const std::string& meetup, const std::string& body) {
  auto reply = rpc(backend(), sender, "send_meetup_message", {{"p_meetup", meetup}, {"p_body", body}});
  EXPECT_EQ(reply.value("status", ""), "sent") << reply;
  return reply["message"].value("id", "");
}

// Storing the picture and pointing the profile at it are two separate steps, and both are done
// here. A failed ASSERT leaves only this helper, not the test that called it.
void uploadAvatar(const SocialUser& owner, const std::string& bytes) {
  auto headers = Backend::as(owner.session);
  // Replaces the last header Backend::as gives, so this relies on the order of that list.
  headers.back() = {"Content-Type", "image/jpeg"};
  headers.emplace_back("x-upsert", "true");
  std::string path = owner.id + "/avatar.jpg";
  auto stored = backend().client().send("POST", "/storage/v1/object/avatars/" + path, headers, bytes);
  ASSERT_EQ(stored.status, 200u) << stored.body;
  backend().sql("update public.profiles set avatar_path = $1 where id = $2", {path, owner.id});
}

// The path and query of an absolute link to this gateway.
std::string targetOf(const std::string& link) {
  std::string prefix = "http://127.0.0.1:" + std::to_string(backend().port());
  EXPECT_TRUE(link.starts_with(prefix)) << link;
  return link.substr(prefix.size());
}

TEST(MeetupPushes, EachKindReachesTheRecipientsDevicesWithTextValues) {
  auto ann = user("Ann"), bob = user("Bob");
  befriend(backend(), ann, bob);
  uploadAvatar(ann, "ann-photo-bytes");
  // Bob has two devices, to show that one invitation reaches each of them. They are set up before
  // the meetup is proposed.
  PushDevice annPhone(backend(), ann), bobPhone(backend(), bob), bobTablet(backend(), bob);

  std::string meetup = proposeMeetup(backend(), ann, {&bob}, "Library");
  for (PushDevice* device : {&bobPhone, &bobTablet}) {
    // A push is taken off the device as it is read, so the pushes of each device must be read in
    // the order the test causes them.
    auto push = device->next();
    ASSERT_TRUE(push) << "the invitation push did not arrive";
    EXPECT_EQ((*push)["kind"], "meetup");
    EXPECT_EQ((*push)["meetup_id"], meetup);
    EXPECT_EQ((*push)["aps"]["alert"]["body"], "Ann invited you to meet at Library");
    expectAllTexts(*push);
  }

  rpc(backend(), bob, "respond_meetup", {{"p_meetup", meetup}, {"p_accept", true}});
  auto answer = annPhone.next();
  ASSERT_TRUE(answer);
  EXPECT_EQ((*answer)["kind"], "meetup_response");
  EXPECT_EQ((*answer)["meetup_id"], meetup);
  EXPECT_EQ((*answer)["aps"]["alert"]["body"], "Bob accepted your invitation to meet");
  expectAllTexts(*answer);

  // Sent with blanks and a line break around it; the push below must carry the trimmed text.
  postMessage(ann, meetup, "  See you at six \n");
  auto chat = bobPhone.next();
  ASSERT_TRUE(chat);
  EXPECT_EQ((*chat)["kind"], "chat");
  EXPECT_EQ((*chat)["meetup_id"], meetup);
  EXPECT_EQ((*chat)["sender_id"], ann.id);
  EXPECT_EQ((*chat)["sender_name"], "Ann");
  EXPECT_EQ((*chat)["text"], "See you at six");
  EXPECT_EQ((*chat)["place"], "Library");
  // In Apple's push format this flag lets an app extension alter the notification before it is
  // shown, for instance to add the photo behind avatar_url.
  EXPECT_EQ((*chat)["aps"]["mutable-content"], 1);
  ASSERT_TRUE((*chat).contains("avatar_url"));
  expectAllTexts(*chat);

  // The photo link works with no header at all.
  auto photo = testing::HttpClient(backend().port()).send("GET", targetOf((*chat)["avatar_url"]));
  EXPECT_EQ(photo.status, 200u) << photo.body;
  EXPECT_EQ(photo.body, "ann-photo-bytes");
  // A zero wait looks only at what has already come in. Bob's copy of the same message has arrived
  // by now.
  EXPECT_EQ(annPhone.next(std::chrono::seconds(0)), std::nullopt) << "the sender got their own chat push";
}

TEST(MeetupPushes, PhotoLinksFailWhenAlteredOrExpired) {
  auto ann = user("Ann"), bob = user("Bob"), cid = user("Cid");
  befriend(backend(), ann, bob);
  uploadAvatar(ann, "photo");
  uploadAvatar(cid, "someone-else");
  PushDevice bobPhone(backend(), bob);
  std::string meetup = proposeMeetup(backend(), ann, {&bob});
  // Takes the invitation off the device, so that the next push read is the chat message with the
  // photo link.
  ASSERT_TRUE(bobPhone.next());
  postMessage(ann, meetup, "hello");
  auto chat = bobPhone.next();
  ASSERT_TRUE(chat);
  std::string link = targetOf((*chat)["avatar_url"]);
  std::smatch parts;
  // The match must cover the whole link, so any further query parameter would fail it. The three
  // groups let the cases below recombine the path, the object and the token.
  ASSERT_TRUE(std::regex_match(link, parts, std::regex(R"((/storage/v1/object/sign/avatars/)(.+)\?token=([\w.-]+))")))
      << link;
  std::string base = parts[1], name = parts[2], token = parts[3];
  EXPECT_EQ(name, ann.id + "/avatar.jpg");

  // Reads the secret the running gateway signs links with. The test can then make links whose
  // signature holds and vary nothing but their claims.
  std::ifstream secretFile(backend().dataFolder() / "link_secret");
  std::string secret;
  std::getline(secretFile, secret);
  auto now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  std::string flipped = token;
  // The fifth character of the signature. A middle one is changed because the last character of an
  // unpadded 32-byte digest has two unused bits, so changing it might leave the decoded bytes as
  // they were.
  char& middle = flipped[flipped.rfind('.') + 5];
  middle = middle == 'A' ? 'B' : 'A';
  JwtCodec links(secret);
  const std::string url = "avatars/" + name;

  struct Case {
    const char* why;
    std::string target;
  };
  // Cid's picture was uploaded too, so the "another object" row asks for a file that exists: it is
  // refused because the token names a different url, not because nothing is stored there.
  for (const Case& item : std::vector<Case>{
           {"an altered signature", base + name + "?token=" + flipped},
           {"another object", base + cid.id + "/avatar.jpg?token=" + token},
           {"no token", base + name},
           {"an expired link, correctly signed",
            base + name + "?token=" + links.sign({{"url", url}, {"iat", now - 60}, {"exp", now - 1}})},
       }) {
    auto reply = testing::HttpClient(backend().port()).send("GET", item.target);
    EXPECT_EQ(reply.status, 400u) << item.why << ": " << reply.body;
    // "photo" is the content of Ann's picture, so its bytes must not turn up in an error reply
    // either.
    EXPECT_EQ(reply.body.find("photo"), std::string::npos) << item.why;
  }
  // The counterpart of the expired row: same secret, same url, but an expiry ahead. Its success
  // shows that the expired link was refused for its time and not for a wrong secret or claim.
  auto signedByUs = testing::HttpClient(backend().port())
                        .send("GET", base + name + "?token=" + links.sign({{"url", url}, {"exp", now + 600}}));
  EXPECT_EQ(signedByUs.status, 200u) << "the secret signs links as the service does";
}

TEST(MeetupPushes, NoneForASwitchedOffCategoryOrABlockedSender) {
  auto ann = user("Ann"), bob = user("Bob"), cid = user("Cid");
  befriend(backend(), ann, bob);
  befriend(backend(), cid, bob);
  PushDevice bobPhone(backend(), bob);
  std::string meetup = proposeMeetup(backend(), ann, {&bob});
  // Takes the first invitation, which came before any preference was changed, off the device.
  ASSERT_EQ((*bobPhone.next())["kind"], "meetup");

  // Bob turns chat pushes off; an explicit true elsewhere keeps that category on.
  backend().sql(R"(update public.profiles set push_prefs = '{"chat": false, "meetup_invite": true}' where id = $1)",
                {bob.id});
  // The message that must not be pushed is sent before an invitation that must. If it did go out
  // it would be read first, so the test needs no wait for something that never comes.
  postMessage(ann, meetup, "muted");
  proposeMeetup(backend(), cid, {&bob}, "Gym");
  auto next = bobPhone.next();
  ASSERT_TRUE(next);
  EXPECT_EQ((*next)["kind"], "meetup") << "a switched-off chat push was sent: " << *next;
  EXPECT_EQ((*next)["place"], "Gym");

  // Bob blocks Ann: her pushes stop and her earlier feed row is hidden from him.
  backend().sql(R"(update public.profiles set push_prefs = '{}' where id = $1)", {bob.id});
  // The preferences have just been emptied, so chat pushes are on again and only the block can
  // hold back Ann's next message.
  block(backend(), bob, ann);
  postMessage(ann, meetup, "still there?");
  // The same ordering as before: this push must be the next one, ahead of nothing from Ann.
  proposeMeetup(backend(), cid, {&bob}, "Park");
  next = bobPhone.next();
  ASSERT_TRUE(next);
  EXPECT_EQ((*next)["place"], "Park") << "a blocked sender's push was sent: " << *next;
  auto feed = backend().client().send("GET", "/rest/v1/notifications?select=*", Backend::as(bob.session)).json();
  // The feed is read as Bob. Ann's invitation to the first meetup is hidden, which leaves Cid's
  // two, for the Gym and the Park.
  for (const auto& row : feed) EXPECT_NE(row["payload"]["from_id"], ann.id) << row;
  EXPECT_EQ(feed.size(), 2u) << feed;
}

TEST(MeetupPushes, AQueuedPushWaitsForItsDeviceAndOnlyForItsAccount) {
  auto ann = user("Ann"), bob = user("Bob"), eve = user("Eve");
  befriend(backend(), ann, bob);
  std::string token = testing::newDeviceToken();
  // Registering the same token twice for the same account must leave a single row, or Bob's phone
  // would be listed twice.
  rpc(backend(), bob, "register_device", {{"p_token", token}, {"p_environment", "production"}});
  rpc(backend(), bob, "register_device", {{"p_token", token}, {"p_environment", "production"}});
  EXPECT_EQ(backend().sql("select count(*) from public.devices where token = $1", {token})[0][0], "1");

  proposeMeetup(backend(), ann, {&bob}, "First");
  // Opened from the bare token, after the push was caused: the account was already registered by
  // the calls above.
  PushDevice later(backend(), token);
  ASSERT_TRUE(later.joined());
  auto waiting = later.next();
  ASSERT_TRUE(waiting) << "the push queued while the device was away was not delivered";
  EXPECT_EQ((*waiting)["place"], "First");

  // Another device of Bob's, away, signs in as Eve: what was queued for Bob never reaches it.
  befriend(backend(), ann, eve);
  std::string other = testing::newDeviceToken();
  rpc(backend(), bob, "register_device", {{"p_token", other}, {"p_environment", "sandbox"}});
  proposeMeetup(backend(), ann, {&bob}, "Second");
  // Shows that a push really is waiting for this token. Without it, the count of zero after Eve
  // signs in would prove nothing.
  EXPECT_EQ(backend().sql("select count(*) from public.push_outbox where token = $1", {other})[0][0], "1");
  rpc(backend(), eve, "register_device", {{"p_token", other}, {"p_environment", "sandbox"}});
  // Registering the token for Eve removed the row that was queued for Bob.
  EXPECT_EQ(backend().sql("select count(*) from public.push_outbox where token = $1", {other})[0][0], "0");
  PushDevice evesNow(backend(), other);
  ASSERT_TRUE(evesNow.joined());
  // Bob's push is caused first, so if the token still counted as his, "Third" would arrive ahead
  // of "For Eve".
  proposeMeetup(backend(), ann, {&bob}, "Third");
  proposeMeetup(backend(), ann, {&eve}, "For Eve");
  auto first = evesNow.next();
  ASSERT_TRUE(first);
  EXPECT_EQ((*first)["place"], "For Eve") << "Bob's push reached the device that is now Eve's";

  // Each token is unregistered by the account that holds it now: the second one moved from Bob to
  // Eve.
  rpc(backend(), eve, "unregister_device", {{"p_token", other}});
  rpc(backend(), bob, "unregister_device", {{"p_token", token}});
  EXPECT_EQ(backend().sql("select count(*) from public.devices where token in ($1, $2)", {token, other})[0][0], "0");
}

TEST(MeetupFeed, RowsAndMeetupsCarryTheirKeysAndMillisecondTimes) {
  auto ann = user("Ann"), bob = user("Bob");
  befriend(backend(), ann, bob);
  std::string meetup = proposeMeetup(backend(), ann, {&bob}, "Cafe");
  // Bob declines, so the answer's "accepted" is false. That lets the check below tell a real
  // Boolean from a text such as "false".
  rpc(backend(), bob, "respond_meetup", {{"p_meetup", meetup}, {"p_accept", false}});

  auto feedOf = [](const SocialUser& owner) {
    return backend()
        .client()
        .send("GET", "/rest/v1/notifications?select=*&order=created_at.desc.nullslast&limit=100",
              Backend::as(owner.session))
        .json();
  };
  auto invitation = feedOf(bob);
  ASSERT_EQ(invitation.size(), 1u) << invitation;
  const auto& row = invitation[0];
  EXPECT_TRUE(std::regex_match(row["created_at"].get<std::string>(), millisecondTime)) << row;
  EXPECT_EQ(row["read"], false);
  std::set<std::string> keys;
  for (const auto& [key, value] : row["payload"].items()) keys.insert(key);
  // Compares the whole set of keys, so an extra key in the payload fails just as a missing one
  // does.
  EXPECT_EQ(keys, (std::set<std::string>{"kind", "meetup_id", "from_id", "from_name", "place", "starts_at"}));
  EXPECT_EQ(row["payload"]["kind"], "meetup");
  EXPECT_EQ(row["payload"]["from_id"], ann.id);
  EXPECT_EQ(row["payload"]["from_name"], "Ann");
  EXPECT_TRUE(std::regex_match(row["payload"]["starts_at"].get<std::string>(), millisecondTime));

  auto answer = feedOf(ann);
  // Ann proposed the meetup and gets no invitation row herself; her feed holds only Bob's answer.
  ASSERT_EQ(answer.size(), 1u) << answer;
  EXPECT_EQ(answer[0]["payload"]["kind"], "meetup_response");
  EXPECT_EQ(answer[0]["payload"]["accepted"], false) << "accepted must be a Boolean";
  EXPECT_EQ(answer[0]["payload"]["from_id"], bob.id);

  auto meetups = rpc(backend(), bob, "list_meetups");
  ASSERT_EQ(meetups.size(), 1u);
  for (const char* key : {"starts_at", "created_at"})
    EXPECT_TRUE(std::regex_match(meetups[0][key].get<std::string>(), millisecondTime)) << key << ": " << meetups[0];
  EXPECT_EQ(meetups[0]["my_status"], "declined");
  EXPECT_EQ(meetups[0]["organizer_name"], "Ann");
}

// Inserts the row straight into the table and returns its id. The class ends 90 minutes after it
// starts, so "10:00" gives an end of 11:30, which the payload check in ClassChanges relies on.
std::string addClass(const SocialUser& owner, const std::string& subject, int day, const std::string& start) {
  return *backend().sql(
      "insert into public.classes (id, user_id, subject, day, start_time, end_time, room) "
      "values (gen_random_uuid(), $1, $2, $3::int, $4::time, $4::time + interval '90 minutes', 'A1') "
      "returning id::text",
      {owner.id, subject, std::to_string(day), start})[0][0];
}

// The count comes back as text, so callers compare it with "0" or "1".
std::string feedCount(const SocialUser& owner) {
  return *backend().sql("select count(*) from public.notifications where user_id = $1", {owner.id})[0][0];
}

TEST(ClassChanges, FriendsWhoShareTheClassHearOfADaysChange) {
  auto ann = user("Ann"), bob = user("Bob"), cid = user("Cid"), dan = user("Dan");
  befriend(backend(), ann, bob);
  befriend(backend(), ann, cid);
  // The alert is switched on for Ann, whose timetable changes, not for the friends who are to hear
  // of it.
  backend().sql("update public.profiles set same_class_alert = true where id = $1", {ann.id});
  std::string physics = addClass(ann, "Physics", 2, "10:00");
  // Written in lower case, yet it must count as the same subject as Ann's "Physics". Cid differs
  // only in the hour, and Dan has the very same class but is not a friend.
  addClass(bob, "physics", 2, "10:00");
  addClass(cid, "Physics", 2, "12:00");
  addClass(dan, "Physics", 2, "10:00");
  PushDevice bobPhone(backend(), bob);

  // Writes the override as Ann through the REST interface. With on_conflict and merge-duplicates,
  // a second row for the same class and date updates the first, which is how the skipped day below
  // turns into a cancelled one.
  auto change = [&](const nlohmann::json& row) {
    auto reply = backend().client().send(
        "POST", "/rest/v1/class_overrides?on_conflict=class_id,date",
        [&] {
          auto headers = Backend::as(ann.session);
          headers.emplace_back("Prefer", "resolution=merge-duplicates");
          return headers;
        }(),
        row.dump());
    ASSERT_LT(reply.status, 300u) << reply.body;
  };
  // Sends a new start and room but a null end. The payload must then give the usual end as
  // new_end: 10:00 to 11:30 becomes 10:30 to 11:30.
  change({{"id", *backend().sql("select gen_random_uuid()::text")[0][0]},
          {"class_id", physics},
          {"date", "2027-01-12"},
          {"kind", "modified"},
          {"start_time", "10:30"},
          {"end_time", nullptr},
          {"room", "B2"}});
  auto push = bobPhone.next();
  ASSERT_TRUE(push);
  EXPECT_EQ((*push)["kind"], "class_change");
  EXPECT_EQ((*push)["date"], "2027-01-12");
  expectAllTexts(*push);
  auto feed = backend().client().send("GET", "/rest/v1/notifications?select=*", Backend::as(bob.session)).json();
  ASSERT_EQ(feed.size(), 1u);
  // Compared as a whole: old and new times as hours and minutes, the subject in Ann's spelling,
  // and no key beyond these.
  EXPECT_EQ(feed[0]["payload"], (nlohmann::json{{"kind", "class_change"},
                                                {"from_id", ann.id},
                                                {"from_name", "Ann"},
                                                {"subject", "Physics"},
                                                {"date", "2027-01-12"},
                                                {"change", "modified"},
                                                {"start", "10:00"},
                                                {"end", "11:30"},
                                                {"room", "A1"},
                                                {"new_start", "10:30"},
                                                {"new_end", "11:30"},
                                                {"new_room", "B2"}}));
  // Read after Bob's push and feed row have come, so the change has already been handed out by the
  // time these are counted.
  EXPECT_EQ(feedCount(cid), "0") << "a friend with the class at another time";
  EXPECT_EQ(feedCount(dan), "0") << "not a friend";

  // Skipping tells nobody; without the same-class alert nothing goes out either.
  std::string skipped = *backend().sql("select gen_random_uuid()::text")[0][0];
  change({{"id", skipped}, {"class_id", physics}, {"date", "2027-01-19"}, {"kind", "skipped"}});
  backend().sql("update public.profiles set same_class_alert = false where id = $1", {ann.id});
  change({{"id", skipped}, {"class_id", physics}, {"date", "2027-01-19"}, {"kind", "cancelled"}});
  // Still the one row from the modified day: neither the skip nor the cancellation made without
  // the alert added any.
  EXPECT_EQ(feedCount(bob), "1");
  backend().sql("update public.profiles set same_class_alert = true where id = $1", {ann.id});
  // The row being deleted is a cancellation by now, and the alert is on again, so taking it away
  // tells Bob that the class takes place after all.
  auto removed =
      backend().client().send("DELETE", "/rest/v1/class_overrides?id=eq." + skipped, Backend::as(ann.session));
  ASSERT_LT(removed.status, 300u) << removed.body;
  // The date alone would also fit a push for the skip or the cancellation, so the newest feed row
  // is checked for "restored" as well.
  push = bobPhone.next();
  ASSERT_TRUE(push);
  EXPECT_EQ((*push)["date"], "2027-01-19");
  EXPECT_EQ(*backend().sql("select payload->>'change' from public.notifications where user_id = $1 "
                           "order by created_at desc limit 1",
                           {bob.id})[0][0],
            "restored");
}

// Opens a socket of its own, joins one realtime topic as the subscriber and asks for changes of
// the given tables, each with an event filter: "*" for any change or "INSERT" for new rows only.
// The access token in the join decides whose view of the rows applies.
std::unique_ptr<WebSocketClient> joinChannel(const SocialUser& subscriber, const std::string& topic,
                                             const std::vector<std::pair<std::string, std::string>>& tables) {
  auto socket = std::make_unique<WebSocketClient>(
      backend().port(), "/realtime/v1/websocket?apikey=" + Backend::publishableKey() + "&vsn=1.0.0");
  nlohmann::json changes = nlohmann::json::array();
  for (const auto& [table, event] : tables)
    changes.push_back({{"event", event}, {"schema", "public"}, {"table", table}});
  socket->send(
      {{"topic", "realtime:" + topic},
       {"event", "phx_join"},
       {"ref", "1"},
       {"join_ref", "1"},
       {"payload", {{"config", {{"postgres_changes", changes}}}, {"access_token", subscriber.session.accessToken}}}});
  // Reads until the "system" message before handing the socket over, so a test starts making
  // changes only once the server has answered the subscription. If nothing more comes, the loop
  // ends and the socket is returned all the same.
  while (auto message = socket->next())
    if ((*message)["event"] == "system") break;
  return socket;
}

// The data of the next change on the socket, or null when none came within the wait.
nlohmann::json nextChange(WebSocketClient& socket, std::chrono::seconds wait = std::chrono::seconds(10)) {
  // Skips messages of other kinds, such as replies. The wait applies to each message, not to the
  // whole call.
  while (auto message = socket.next(wait))
    if ((*message)["event"] == "postgres_changes") return (*message)["payload"]["data"];
  return nullptr;
}

// The next change of one table: the friends channels may still be handed the friendships
// made just before they joined, since a change committed before a join can be decided after it.
nlohmann::json nextChangeOf(WebSocketClient& socket, const std::string& table) {
  // Changes of other tables are read off the socket and dropped, so a test can't ask for them
  // afterwards.
  for (auto change = nextChange(socket); !change.is_null(); change = nextChange(socket))
    if (change["table"] == table) return change;
  return nullptr;
}

// The std::string constructor that repeats takes a single char; a character here is a sequence of
// several bytes.
std::string repeated(const std::string& character, int times) {
  std::string text;
  for (int index = 0; index < times; ++index) text += character;
  return text;
}

// Characters as the user sees them: each of these is one, made of several code points.
const std::vector<std::string> wideCharacters = {
    "\U0001F468\u200D\U0001F469\u200D\U0001F467",  // a family joined by zero-width joiners
    "e\u0301",                                     // e with a combining acute accent
    "\U0001F1E9\U0001F1EA",                        // a flag, two regional indicators
    "\U0001F44D\U0001F3FD",                        // a thumb with a skin tone
    "\u2764\uFE0F",                                // a heart with its emoji selector
};

TEST(TextLengths, EveryLimitCountsCharactersAsTheUserSeesThem) {
  auto ann = user("Ann"), bob = user("Bob");
  befriend(backend(), ann, bob);
  const std::string meetup = proposeMeetup(backend(), ann, {&bob});
  // The family shows what is at stake: it is five code points and 18 bytes of UTF-8, so 1000 of
  // them are 5000 code points and 18000 bytes, and still must count as 1000. A limit counted in
  // bytes or code points would refuse them.
  for (const std::string& character : wideCharacters) {
    const auto sent = [&](int length) {
      return rpc(backend(), ann, "send_meetup_message", {{"p_meetup", meetup}, {"p_body", repeated(character, length)}})
          .value("status", "");
    };
    // Each limit in this test is tried at its last allowed length and at one character more.
    EXPECT_EQ(sent(1000), "sent") << character;
    EXPECT_EQ(sent(1001), "invalid") << character;

    // The database's clock gives the time, a day ahead and written in UTC, so the proposals are
    // not refused for their start.
    auto startsAt = *backend().sql(
        "select to_char((now() + interval '1 day') at time zone 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"')")[0][0];
    const auto proposed = [&](int placeLength, int noteLength) {
      return rpc(backend(), ann, "send_meetup",
                 {{"p_friend_ids", {bob.id}},
                  {"p_place", repeated(character, placeLength)},
                  {"p_starts_at", startsAt},
                  {"p_note", repeated(character, noteLength)}})
          .value("status", "");
    };
    // Place and note are both at their limit here. The next two calls exceed one at a time, with
    // the other short, so each refusal belongs to a single field.
    EXPECT_EQ(proposed(80, 200), "sent") << character;
    EXPECT_EQ(proposed(81, 0), "invalid") << character;
    EXPECT_EQ(proposed(1, 201), "invalid") << character;

    // Uses call where the others use rpc, because the result is the HTTP status itself: 204 when
    // the code is stored, 400 when it is too long.
    EXPECT_EQ(call(backend(), ann, "set_locker_code", {{"p_code", repeated(character, 32)}}).status, 204u) << character;
    EXPECT_EQ(call(backend(), ann, "set_locker_code", {{"p_code", repeated(character, 33)}}).status, 400u) << character;

    // The same report is made once for each wide character and must be accepted every time.
    EXPECT_EQ(rpc(backend(), bob, "report_user",
                  {{"p_user", ann.id}, {"p_reason", "other"}, {"p_details", repeated(character, 500)}})
                  .value("status", ""),
              "sent")
        << character;
    EXPECT_EQ(rpc(backend(), bob, "report_user",
                  {{"p_user", ann.id}, {"p_reason", "other"}, {"p_details", repeated(character, 501)}})
                  .value("status", ""),
              "invalid")
        << character;
  }
  // The backend goes on running after this test, so the reports Bob made would otherwise stay in
  // its database.
  backend().sql("delete from public.user_reports where reporter_id = $1", {bob.id});
}

TEST(MeetupChannels, ChangesReachOnlyThoseWhoMaySeeThem) {
  auto ann = user("Ann"), bob = user("Bob"), cid = user("Cid");
  befriend(backend(), ann, bob);
  befriend(backend(), ann, cid);
  // All four channels are joined before the first meetup exists, so its changes and messages
  // happen while both users are listening.
  auto bobFriends = joinChannel(bob, "friends-A", {{"friendships", "*"}, {"notifications", "*"}});
  auto cidFriends = joinChannel(cid, "friends-B", {{"friendships", "*"}, {"notifications", "*"}});
  auto bobChat = joinChannel(bob, "meetup-chat-A", {{"meetup_messages", "INSERT"}});
  auto cidChat = joinChannel(cid, "meetup-chat-B", {{"meetup_messages", "INSERT"}});

  std::string bobsMeetup = proposeMeetup(backend(), ann, {&bob});
  // Bob's channel also covers friendships, and a change to those may come first, so the feed row
  // is picked by its table.
  auto feedChange = nextChangeOf(*bobFriends, "notifications");
  ASSERT_FALSE(feedChange.is_null()) << "the feed row did not arrive";
  EXPECT_EQ(feedChange["record"]["payload"]["meetup_id"], bobsMeetup);

  postMessage(ann, bobsMeetup, "only for Bob");
  // This channel follows one table only, so the next change can be taken as it comes.
  auto message = nextChange(*bobChat);
  ASSERT_FALSE(message.is_null()) << "the chat message did not arrive";
  EXPECT_EQ(message["record"]["body"], "only for Bob");
  EXPECT_EQ(message["record"]["meetup_id"], bobsMeetup);

  // Cid's first changes are those of his own meetup, never Bob's.
  std::string cidsMeetup = proposeMeetup(backend(), ann, {&cid});
  postMessage(ann, cidsMeetup, "for Cid");
  // Bob's meetup and its message were made earlier, so if Cid were shown them they would be the
  // first thing read from his sockets and these comparisons would fail.
  auto cidsChange = nextChangeOf(*cidFriends, "notifications");
  EXPECT_EQ(cidsChange["record"]["payload"]["meetup_id"], cidsMeetup) << cidsChange;
  EXPECT_EQ(nextChange(*cidChat)["record"]["body"], "for Cid");

  // A blocked sender's messages still reach the blocker live, and the blocked one hers.
  block(backend(), bob, ann);
  // A block stops pushes and hides feed rows, as NoneForASwitchedOffCategoryOrABlockedSender
  // shows, but not the messages of a shared meetup, whether live or listed.
  postMessage(ann, bobsMeetup, "while blocked");
  EXPECT_EQ(nextChange(*bobChat)["record"]["body"], "while blocked");
  postMessage(bob, bobsMeetup, "my own");
  EXPECT_EQ(nextChange(*bobChat)["record"]["body"], "my own");
  std::vector<std::string> listed;
  for (const auto& row : rpc(backend(), bob, "list_meetup_messages", {{"p_meetup", bobsMeetup}}))
    listed.push_back(row["body"]);
  // The order is checked too: the listing runs from the oldest message to the newest.
  EXPECT_EQ(listed, (std::vector<std::string>{"only for Bob", "while blocked", "my own"}))
      << "the blocker's listing holds every message";
}

}  // namespace
}  // namespace quorvel::server
