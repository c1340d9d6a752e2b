// What a user who is not part of a friendship, an anonymous caller or a
// blocked account can reach of the friends functions, tables, photos and
// live channel: nothing of others, and refusals that change nothing.

#include "server/gateway/testing/backend_fixture.h"
#include "server/gateway/testing/websocket_client.h"

#include <gtest/gtest.h>

namespace quorvel::server {
namespace {

using testing::Backend;
using testing::Headers;
using testing::Session;
using testing::WebSocketClient;

Backend& backend() {
  static Backend backend({"--auth-requests-per-minute", "100000"});
  return backend;
}

Session user(const std::string& name) {
  static int serial = 0;
  return backend().signIn(name + ".attack" + std::to_string(++serial) + "@uni.example");
}

testing::HttpReply rpc(const Headers& headers, const std::string& name,
                       const nlohmann::json& body = nlohmann::json::object()) {
  return backend().client().send("POST", "/rest/v1/rpc/" + name, headers, body.dump());
}

testing::HttpReply rpc(const Session& session, const std::string& name,
                       const nlohmann::json& body = nlohmann::json::object()) {
  return rpc(Backend::as(session), name, body);
}

std::string codeOf(const Session& session) { return rpc(session, "my_friend_code").json(); }

std::string refBetween(const Session& first, const Session& second) {
  return *backend().sql(
      "select id::text from public.friendships where least(requester_id, addressee_id) = least($1::uuid, $2::uuid) "
      "and greatest(requester_id, addressee_id) = greatest($1::uuid, $2::uuid)",
      {first.userId, second.userId})[0][0];
}

std::string friendshipState() {
  return *backend().sql(
             "select coalesce(string_agg(id::text || status, ',' order by id), '') from public.friendships")[0][0] +
         *backend().sql(
             "select coalesce(string_agg(id::text, ',' order by id), '') from public.friend_invitations")[0][0];
}

// Ana has asked Bea, invited an address without an account and is a friend of Cleo.
struct Victims {
  Session ana = user("ana");
  Session bea = user("bea");
  Session cleo = user("cleo");
  std::string request, invitation, friendship;

  Victims() {
    rpc(ana, "request_friend_by_code", {{"p_code", codeOf(bea)}});
    request = refBetween(ana, bea);
    backend().client().send(
        "POST", "/functions/v1/friends", Backend::as(ana),
        nlohmann::json{{"action", "invite"}, {"email", "nobody." + ana.userId + "@uni.example"}}.dump());
    invitation =
        *backend().sql("select id::text from public.friend_invitations where inviter_id = $1", {ana.userId})[0][0];
    rpc(ana, "request_friend_by_code", {{"p_code", codeOf(cleo)}});
    rpc(cleo, "request_friend_by_code", {{"p_code", codeOf(ana)}});
    friendship = refBetween(ana, cleo);
  }
};

Victims& victims() {
  static Victims prepared;
  return prepared;
}

TEST(FriendsAttack, NobodyAnswersWithdrawsOrEndsAFriendshipThatIsNotTheirs) {
  Victims& v = victims();
  auto mallory = user("mallory");
  std::string before = friendshipState();
  struct Attempt {
    std::string what;
    const Session* as;
    std::string function;
    nlohmann::json body;
  };
  for (const Attempt& attempt : std::vector<Attempt>{
           {"a stranger accepts a request to someone else",
            &mallory,
            "respond_friend_request",
            {{"p_friendship", v.request}, {"p_accept", true}}},
           {"a stranger declines it",
            &mallory,
            "respond_friend_request",
            {{"p_friendship", v.request}, {"p_accept", false}}},
           {"the requester accepts her own request",
            &v.ana,
            "respond_friend_request",
            {{"p_friendship", v.request}, {"p_accept", true}}},
           {"a stranger withdraws it", &mallory, "cancel_friend_request", {{"p_ref", v.request}}},
           {"the addressee withdraws it", &v.bea, "cancel_friend_request", {{"p_ref", v.request}}},
           {"a stranger withdraws an e-mail invitation", &mallory, "cancel_friend_request", {{"p_ref", v.invitation}}},
           {"a stranger withdraws a friendship", &mallory, "cancel_friend_request", {{"p_ref", v.friendship}}},
           {"a stranger ends a friendship by its id", &mallory, "remove_friend", {{"p_friend", v.friendship}}},
           {"a stranger ends it by a friend's id", &mallory, "remove_friend", {{"p_friend", v.cleo.userId}}},
           {"a pending request is no friendship to end", &v.bea, "remove_friend", {{"p_friend", v.ana.userId}}},
           {"a friend declines an accepted friendship",
            &v.cleo,
            "respond_friend_request",
            {{"p_friendship", v.friendship}, {"p_accept", false}}},
       }) {
    auto reply = rpc(*attempt.as, attempt.function, attempt.body);
    EXPECT_EQ(reply.status, 403u) << attempt.what << ": " << reply.body;
  }
  EXPECT_EQ(friendshipState(), before) << "a refused call changed rows";
}

TEST(FriendsAttack, FriendshipRowsAreReadOnlyAndSeenByTheirTwoPartiesAlone) {
  Victims& v = victims();
  auto mallory = user("mallory");
  auto http = backend().client();
  Headers representation = Backend::as(mallory);
  representation.emplace_back("Prefer", "return=representation");

  EXPECT_EQ(http.send("GET", "/rest/v1/friendships", Backend::as(mallory)).json(), nlohmann::json::array());
  auto own = http.send("GET", "/rest/v1/friendships?select=id", Backend::as(v.bea)).json();
  EXPECT_EQ(own, nlohmann::json::parse(R"([{"id":")" + v.request + R"("}])"));

  std::string before = friendshipState();
  auto forged = http.send(
      "POST", "/rest/v1/friendships", Backend::as(mallory),
      nlohmann::json{{"requester_id", v.ana.userId}, {"addressee_id", mallory.userId}, {"status", "accepted"}}.dump());
  EXPECT_EQ(forged.status, 403u) << forged.body;
  for (const auto* party : {&mallory, &v.bea}) {
    Headers headers = Backend::as(*party);
    auto changed = http.send("PATCH", "/rest/v1/friendships?id=eq." + v.request, headers, R"({"status":"accepted"})");
    EXPECT_GE(changed.status, 400u) << changed.body;
    auto deleted = http.send("DELETE", "/rest/v1/friendships?id=eq." + v.request, headers);
    EXPECT_GE(deleted.status, 400u) << deleted.body;
  }
  EXPECT_EQ(friendshipState(), before);

  for (const char* table :
       {"user_blocks", "email_blocks", "friend_codes", "friend_invitations", "invitation_mails", "user_reports"}) {
    auto read = http.send("GET", std::string("/rest/v1/") + table, Backend::as(v.ana));
    EXPECT_TRUE(read.status == 403u || (read.status == 200u && read.json().empty())) << table << " " << read.body;
  }
}

TEST(FriendsAttack, TheServicesOwnFunctionsAndOthersPairsAreOutOfReach) {
  Victims& v = victims();
  auto mallory = user("mallory");
  std::string before = friendshipState();
  for (const auto& [function, body] : std::vector<std::pair<std::string, nlohmann::json>>{
           {"invite_friend_by_email", {{"p_inviter", v.ana.userId}, {"p_email", mallory.email}}},
           {"send_friend_request", {{"p_caller", v.ana.userId}, {"p_other", mallory.userId}}},
           {"accept_friendship", {{"p_friendship", v.request}}},
           {"sharing_friends", {{"p_user", v.ana.userId}}},
           {"relation_to", {{"p_caller", v.ana.userId}, {"p_other", v.bea.userId}}},
           {"notify_friendship",
            {{"p_recipient", v.ana.userId},
             {"p_sender", v.bea.userId},
             {"p_kind", "invite"},
             {"p_friendship", v.request}}},
           {"sever", {{"p_blocker", v.ana.userId}, {"p_other", v.cleo.userId}, {"p_email", v.cleo.email}}},
           {"has_blocked", {{"p_blocker", v.ana.userId}, {"p_blocked", v.bea.userId}}},
           {"code_owner", {{"p_code", codeOf(v.ana)}, {"p_caller", mallory.userId}}},
           {"display_name", {{"p_user", v.ana.userId}}},
           {"open_request_count", {{"p_user", v.ana.userId}}},
           {"social_limit", {{"p_name", "reports_per_day"}, {"p_default", 1}}},
           {"new_friend_code", nlohmann::json::object()},
           {"check_pair_caller", {{"p_a", v.ana.userId}, {"p_b", v.cleo.userId}}},
           {"are_friends", {{"p_a", v.ana.userId}, {"p_b", v.cleo.userId}}},
           {"blocked_between", {{"p_a", v.ana.userId}, {"p_b", v.cleo.userId}}},
       }) {
    auto reply = rpc(mallory, function, body);
    EXPECT_TRUE(reply.status == 403u || reply.status == 404u) << function << ": " << reply.status << " " << reply.body;
  }
  EXPECT_EQ(friendshipState(), before);
  EXPECT_EQ(rpc(mallory, "are_friends", {{"p_a", mallory.userId}, {"p_b", v.ana.userId}}).json(), false)
      << "one's own pairs may be asked about";
  EXPECT_EQ(rpc(v.ana, "are_friends", {{"p_a", v.cleo.userId}, {"p_b", v.ana.userId}}).json(), true);
}

TEST(FriendsAttack, SignedOutCallersReachNoFriendsFunction) {
  Victims& v = victims();
  for (const auto& [function, body] : std::vector<std::pair<std::string, nlohmann::json>>{
           {"list_friends", {}},
           {"friends_schedules", {}},
           {"friends_plan", {{"p_from", "2026-01-01"}, {"p_to", "2026-01-02"}}},
           {"friend_classmates", {{"p_subject", "Law"}}},
           {"respond_friend_request", {{"p_friendship", v.request}, {"p_accept", true}}},
           {"cancel_friend_request", {{"p_ref", v.request}}},
           {"remove_friend", {{"p_friend", v.friendship}}},
           {"request_friend_by_code", {{"p_code", codeOf(v.ana)}}},
           {"peek_friend_code", {{"p_code", codeOf(v.ana)}}},
           {"my_friend_code", {}},
           {"regenerate_friend_code", {}},
           {"set_push_pref", {{"p_category", "chat"}, {"p_enabled", false}}},
           {"list_blocked", {}},
           {"block_email", {{"p_email", "x@uni.example"}}},
           {"unblock_email", {{"p_email", "x@uni.example"}}},
           {"block_user", {{"p_user", v.ana.userId}}},
           {"unblock_user", {{"p_user", v.ana.userId}}},
           {"report_user", {{"p_user", v.ana.userId}, {"p_reason", "spam"}, {"p_details", ""}}},
           {"are_friends", {{"p_a", v.ana.userId}, {"p_b", v.cleo.userId}}},
       }) {
    auto reply = rpc(Backend::anonymous(), function, body.is_null() ? nlohmann::json::object() : body);
    EXPECT_EQ(reply.status, 401u) << function << ": " << reply.body;
  }
  auto invite = backend().client().send("POST", "/functions/v1/friends", Backend::anonymous(),
                                        R"({"action":"invite","email":"x@uni.example"})");
  EXPECT_EQ(invite.status, 401u) << invite.body;
}

TEST(FriendsAttack, OneUndoesOnlyOnesOwnBlocks) {
  auto ana = user("ana");
  auto bea = user("bea");
  auto mallory = user("mallory");
  rpc(bea, "block_user", {{"p_user", ana.userId}});
  rpc(bea, "block_email", {{"p_email", "pest@uni.example"}});
  EXPECT_LT(rpc(mallory, "unblock_user", {{"p_user", ana.userId}}).status, 300u);
  EXPECT_LT(rpc(mallory, "unblock_email", {{"p_email", "pest@uni.example"}}).status, 300u);
  EXPECT_LT(rpc(ana, "unblock_user", {{"p_user", ana.userId}}).status, 300u);
  EXPECT_EQ(rpc(bea, "list_blocked").json().size(), 2u) << "Bea's blocks stay";
  EXPECT_EQ(rpc(mallory, "list_blocked").json(), nlohmann::json::array());
  EXPECT_EQ(rpc(ana, "block_user", {{"p_user", ana.userId}}).status, 400u);
}

TEST(FriendsAttack, PhotosAreReadByFriendsOnly) {
  auto ana = user("ana");
  auto bea = user("bea");
  auto mallory = user("mallory");
  auto http = backend().client();
  auto uploadHeaders = [](const Session& session) {
    Headers headers = Backend::as(session);
    headers.back() = {"Content-Type", "image/jpeg"};
    headers.emplace_back("x-upsert", "true");
    return headers;
  };
  std::string path = "/storage/v1/object/avatars/" + bea.userId + "/avatar.jpg";
  ASSERT_EQ(http.send("POST", path, uploadHeaders(bea), "bea-photo").status, 200u);
  auto read = [&](const Session& session) {
    return http.send("GET", "/storage/v1/object/authenticated/avatars/" + bea.userId + "/avatar.jpg",
                     Backend::as(session));
  };
  EXPECT_EQ(read(ana).status, 404u) << "not yet a friend";
  rpc(ana, "request_friend_by_code", {{"p_code", codeOf(bea)}});
  EXPECT_EQ(read(ana).status, 404u) << "a request is no friendship";
  rpc(bea, "request_friend_by_code", {{"p_code", codeOf(ana)}});
  auto seen = read(ana);
  EXPECT_EQ(seen.status, 200u);
  EXPECT_EQ(seen.body, "bea-photo");
  EXPECT_EQ(read(mallory).status, 404u);
  EXPECT_EQ(http.send("POST", path, uploadHeaders(ana), "ana-was-here").status, 403u) << "friends read, never write";
  auto odd = http.send("GET", "/storage/v1/object/authenticated/avatars/not-an-id/avatar.jpg", Backend::as(ana));
  EXPECT_EQ(odd.status, 404u) << odd.body;
  rpc(bea, "remove_friend", {{"p_friend", ana.userId}});
  EXPECT_EQ(read(ana).status, 404u);
  EXPECT_EQ(read(bea).body, "bea-photo");
}

// A friends channel as the app opens it: every change of both tables, no filter.
struct FriendsChannel {
  FriendsChannel(const Session& session, const std::string& topic)
      : socket(backend().port(), "/realtime/v1/websocket?apikey=" + Backend::publishableKey() + "&vsn=1.0.0"),
        topic(topic) {
    nlohmann::json changes = nlohmann::json::array();
    for (const char* table : {"friendships", "notifications"})
      changes.push_back({{"event", "*"}, {"schema", "public"}, {"table", table}});
    socket.send({{"topic", topic},
                 {"event", "phx_join"},
                 {"ref", "1"},
                 {"join_ref", "1"},
                 {"payload", {{"config", {{"postgres_changes", changes}}}, {"access_token", session.accessToken}}}});
    auto reply = next([](const nlohmann::json& m) { return m["event"] == "phx_reply"; });
    EXPECT_EQ(reply["payload"]["status"], "ok") << reply;
  }

  // The first message that satisfies the condition; the changes before it go to `skipped`.
  template <typename Condition>
  nlohmann::json next(Condition condition, std::vector<nlohmann::json>* skipped = nullptr) {
    while (auto message = socket.next()) {
      if (condition(*message)) return *message;
      if (skipped && (*message)["event"] == "postgres_changes") skipped->push_back(*message);
    }
    ADD_FAILURE() << "The awaited message did not arrive on " << topic;
    return nullptr;
  }

  // The changes that came before the subscriber's own change of the friendship with that id.
  std::vector<nlohmann::json> changesBefore(const std::string& friendship) {
    std::vector<nlohmann::json> skipped;
    next(
        [&](const nlohmann::json& m) {
          if (m["event"] != "postgres_changes") return false;
          const auto& data = m["payload"]["data"];
          return data["table"] == "friendships" && data["record"].value("id", "") == friendship;
        },
        &skipped);
    return skipped;
  }

  WebSocketClient socket;
  std::string topic;
};

TEST(FriendsAttack, TheFriendsChannelCarriesOnlyTheSubscribersOwnRows) {
  auto ana = user("ana");
  auto bea = user("bea");
  auto mallory = user("mallory");
  auto carl = user("carl");
  auto sentinelPartner = user("zed");
  FriendsChannel watching(mallory, "realtime:friends-mallory");
  FriendsChannel blocker(carl, "realtime:friends-carl");
  rpc(carl, "block_user", {{"p_user", ana.userId}});

  rpc(ana, "request_friend_by_code", {{"p_code", codeOf(bea)}});
  rpc(bea, "request_friend_by_code", {{"p_code", codeOf(ana)}});
  rpc(ana, "remove_friend", {{"p_friend", bea.userId}});
  // The blocked account tries every way to reach the blocker.
  EXPECT_EQ(rpc(ana, "request_friend_by_code", {{"p_code", codeOf(carl)}}).json()["status"], "invalid");
  backend().client().send("POST", "/functions/v1/friends", Backend::as(ana),
                          nlohmann::json{{"action", "invite"}, {"email", carl.email}}.dump());

  // Changes arrive in commit order, so each subscriber's own later change marks the end of the others'.
  rpc(mallory, "request_friend_by_code", {{"p_code", codeOf(sentinelPartner)}});
  rpc(carl, "request_friend_by_code", {{"p_code", codeOf(sentinelPartner)}});
  EXPECT_EQ(watching.changesBefore(refBetween(mallory, sentinelPartner)), std::vector<nlohmann::json>());
  EXPECT_EQ(blocker.changesBefore(refBetween(carl, sentinelPartner)), std::vector<nlohmann::json>());
  EXPECT_EQ(*backend().sql("select count(*) from public.notifications where user_id = $1", {carl.userId})[0][0], "0");
}

TEST(FriendsAttack, AnInvitationByAddressAnswersAlikeWhetherItReachedTheAccountOrABlockHidIt) {
  auto ana = user("ana");
  auto bea = user("bea");
  auto carl = user("carl");
  rpc(carl, "block_user", {{"p_user", ana.userId}});
  auto invite = [&](const Session& from, const std::string& email) {
    auto reply = backend().client().send("POST", "/functions/v1/friends", Backend::as(from),
                                         nlohmann::json{{"action", "invite"}, {"email", email}}.dump());
    EXPECT_EQ(reply.status, 200u) << reply.body;
    return reply.json();
  };
  backend().sql("update public.profiles set name = 'Bea Braga' where id = $1", {bea.userId});
  EXPECT_EQ(invite(ana, bea.email), nlohmann::json({{"status", "sent"}})) << "an address names nobody";
  EXPECT_EQ(invite(ana, carl.email), nlohmann::json({{"status", "sent"}})) << "the block stays unknown";
  EXPECT_EQ(*backend().sql("select count(*) from public.friendships where addressee_id = $1", {carl.userId})[0][0],
            "0");

  // At the limit of open requests both are refused alike.
  auto dora = user("dora");
  rpc(carl, "block_user", {{"p_user", dora.userId}});
  backend().sql("insert into private.settings (key, value) values ('open_friend_requests', '0')");
  auto atLimitReal = invite(dora, bea.email);
  auto atLimitHidden = invite(dora, carl.email);
  backend().sql("delete from private.settings where key = 'open_friend_requests'");
  EXPECT_EQ(atLimitReal, nlohmann::json({{"status", "limit"}, {"limit", 0}}));
  EXPECT_EQ(atLimitHidden, atLimitReal);
}

TEST(FriendsAttack, AGuessedHiddenSubjectGetsTheSameAnswerAsAWrongGuess) {
  auto ana = user("ana");
  auto bea = user("bea");
  rpc(ana, "request_friend_by_code", {{"p_code", codeOf(bea)}});
  rpc(bea, "request_friend_by_code", {{"p_code", codeOf(ana)}});
  backend().sql(
      "insert into public.classes (id, user_id, subject, day, start_time, end_time, room, type) "
      "values (gen_random_uuid(), $1, 'Law', 1, '08:00', '09:00', 'R1', 'Lecture')",
      {bea.userId});
  backend().sql(
      "insert into public.classes (id, user_id, subject, day, start_time, end_time) "
      "values (gen_random_uuid(), $1, 'Own', 2, '10:00', '11:00')",
      {ana.userId});
  auto slots = rpc(ana, "friends_schedules").json();
  ASSERT_EQ(slots.size(), 1u) << slots;
  ASSERT_EQ(slots[0]["subject"], "") << "Bea shares her free time only";
  auto beasClass = [&] {
    return *backend().sql("select subject || room || type from public.classes where user_id = $1", {bea.userId})[0][0];
  };

  // Every column as Bea's class has it; only the subject is guessed.
  auto guess = [&](const std::string& subject) {
    return nlohmann::json{{"id", slots[0]["class_id"]},
                          {"subject", subject},
                          {"day", 1},
                          {"start_time", "08:00"},
                          {"end_time", "09:00"},
                          {"room", "R1"},
                          {"type", "Lecture"},
                          {"color", "coral"},
                          {"custom_hex", nullptr},
                          {"flagged", false},
                          {"source", "manual"},
                          {"scan_id", nullptr},
                          {"notes", ""},
                          {"teacher", ""},
                          {"skip_by_default", false},
                          {"reminder_leads", nullptr}};
  };
  auto right = rpc(ana, "replace_schedule", {{"items", {guess("Law")}}});
  auto wrong = rpc(ana, "replace_schedule", {{"items", {guess("Maths")}}});
  EXPECT_EQ(right.status, 403u) << right.body;
  EXPECT_EQ(right.status, wrong.status);
  EXPECT_EQ(right.body, wrong.body) << "the answers tell the guesses apart";

  Headers upsert = Backend::as(ana);
  upsert.emplace_back("Prefer", "resolution=merge-duplicates");
  auto rightRow = backend().client().send("POST", "/rest/v1/classes", upsert, guess("Law").dump());
  auto wrongRow = backend().client().send("POST", "/rest/v1/classes", upsert, guess("Maths").dump());
  EXPECT_EQ(rightRow.status, 403u) << rightRow.body;
  EXPECT_EQ(rightRow.body, wrongRow.body) << "the table's upsert tells the guesses apart";

  EXPECT_EQ(beasClass(), "LawR1Lecture");
  EXPECT_EQ(
      *backend().sql("select string_agg(subject, ',') from public.classes where user_id = $1", {ana.userId})[0][0],
      "Own")
      << "the refused replacement removed nothing";
}

}  // namespace
}  // namespace quorvel::server
