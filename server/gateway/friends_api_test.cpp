// The friends functions over HTTP with two and three users: codes, requests
// and their answers, e-mail invitations (also to an address that signs up
// later), what each sharing setting lets a friend see, blocks, reports and
// the limits, which come from the service settings.

#include "server/gateway/testing/backend_fixture.h"
#include "server/gateway/testing/social_helpers.h"

#include <gtest/gtest.h>

#include <regex>

namespace quorvel::server {
namespace {

using testing::Backend;
using testing::Session;

// The tests call the friends functions as freshly signed-in users against one gateway with lowered
// limits, and check each answer by its status word. The helpers layer from a raw function call,
// through one that expects success, up to whole actions such as making two users friends. Effects
// are then read from both sides with the friends list, and from the tables where the API does not
// show them. Accounts are new in each test while the database is shared, so addresses and counts
// must not depend on what other tests left behind.
constexpr int openRequests = 3;
constexpr int reportsPerDay = 2;
constexpr int emailBlocks = 2;

// The gateway is started on the first call and then reused by every test in this process. It is
// separate from the shared one because it runs with its own settings.
Backend& backend() {
  // The three values stored here must match openRequests, reportsPerDay and emailBlocks, since the
  // tests count up to those constants. The high auth rate makes room for the many sign-ins.
  static Backend backend({"--auth-requests-per-minute", "100000"},
                         "insert into private.settings (key, value) values "
                         "('open_friend_requests', '3'), ('reports_per_day', '2'), ('email_blocks', '2')");
  return backend;
}

Session user(const std::string& name) {
  static int serial = 0;
  return backend().signIn(name + "." + std::to_string(++serial) + "@uni.example");
}

// Returns the reply unjudged, for calls that are expected to fail. Functions without parameters
// still get a JSON body, the empty object.
testing::HttpReply rpc(const Session& session, const std::string& name,
                       const nlohmann::json& body = nlohmann::json::object()) {
  return backend().client().send("POST", "/rest/v1/rpc/" + name, Backend::as(session), body.dump());
}

// Records a failure for a status of 300 or more but goes on, since a function with a return value
// cannot use ASSERT. An empty body becomes a null JSON value and is not parsed.
nlohmann::json ok(const testing::HttpReply& reply, const std::string& what) {
  EXPECT_LT(reply.status, 300u) << what << ": " << reply.body;
  return reply.body.empty() ? nlohmann::json() : reply.json();
}

// The function answers with a bare JSON string, which converts to std::string on return; an answer
// of another type would throw here.
std::string codeOf(const Session& session) { return ok(rpc(session, "my_friend_code"), "my_friend_code"); }

nlohmann::json byCode(const Session& session, const std::string& code) {
  return ok(rpc(session, "request_friend_by_code", {{"p_code", code}}), "request_friend_by_code");
}

nlohmann::json peek(const Session& session, const std::string& code) {
  return ok(rpc(session, "peek_friend_code", {{"p_code", code}}), "peek_friend_code");
}

// Invitations go through the functions endpoint and not through rpc. Refusals such as "self" or
// "limit" also come with status 200 and are told apart by the status field, so calls that should
// get a 400 bypass this helper.
nlohmann::json invite(const Session& session, const nlohmann::json& body) {
  auto reply = backend().client().send("POST", "/functions/v1/friends", Backend::as(session), body.dump());
  EXPECT_EQ(reply.status, 200u) << reply.body;
  return reply.json();
}

nlohmann::json inviteEmail(const Session& session, const std::string& email) {
  return invite(session, {{"action", "invite"}, {"email", email}});
}

nlohmann::json friendsOf(const Session& session) { return ok(rpc(session, "list_friends"), "list_friends"); }

// The row of list_friends about the other user, or null.
nlohmann::json rowAbout(const Session& session, const std::string& otherId) {
  // Invitations to an address without an account have a null other_id and so do not match here.
  for (const auto& row : friendsOf(session))
    if (row["other_id"] == otherId) return row;
  // Indexing the returned null with a key gives null again, so a missing row makes a comparison of
  // its kind fail instead of throwing.
  return nullptr;
}

// There is no separate acceptance: the second user asks by code in return, and that answers the
// open request. It leaves an "invite" in the second user's feed and an "accepted" in the first
// one's, which later feed checks have to count. A failed ASSERT leaves only this helper, not the
// calling test.
void befriend(const Session& first, const Session& second) {
  ASSERT_EQ(byCode(first, codeOf(second))["status"], "sent");
  ASSERT_EQ(byCode(second, codeOf(first))["status"], "accepted");
}

// The sharing columns of a profile as the app writes them.
struct SharingColumns {
  std::string shareMode;
  // Defaults to false and is written on each call, so setting a share mode without naming paused
  // also ends a pause.
  bool paused = false;
};

// The user changes her own profile through the table API, with both columns in one write. A 204
// means that it succeeded and returned no rows.
void setSharing(const Session& session, const SharingColumns& sharing) {
  auto reply =
      backend().client().send("PATCH", "/rest/v1/profiles?id=eq." + session.userId, Backend::as(session),
                              nlohmann::json{{"share_mode", sharing.shareMode}, {"paused", sharing.paused}}.dump());
  ASSERT_EQ(reply.status, 204u) << reply.body;
}

// Reads the feed from the table, oldest first, so the expected lists state the order of events as
// well as their number.
std::vector<std::string> feedKinds(const Session& session) {
  std::vector<std::string> kinds;
  for (const auto& row : backend().sql("select payload->>'kind' from public.notifications where user_id = $1 "
                                       "order by created_at",
                                       {session.userId}))
    kinds.push_back(*row[0]);
  return kinds;
}

TEST(FriendsApi, FriendCodesHaveTenCharactersAndARegeneratedOneRetiresTheOld) {
  auto ana = user("ana");
  auto bea = user("bea");
  // The alphabet leaves out 0, 1, I, L and O. regex_match has to cover the whole string, so the
  // pattern also fixes the length at ten.
  static const std::regex format("[23456789ABCDEFGHJKMNPQRSTUVWXYZ]{10}");
  std::string first = codeOf(ana);
  EXPECT_TRUE(std::regex_match(first, format)) << first;
  EXPECT_EQ(codeOf(ana), first) << "the code stays until it is regenerated";
  std::string second = ok(rpc(ana, "regenerate_friend_code"), "regenerate");
  EXPECT_TRUE(std::regex_match(second, format)) << second;
  EXPECT_NE(second, first);
  EXPECT_EQ(codeOf(ana), second);

  // The old code has to be dead for looking up as well as for requesting, and it gets the same
  // answer as text that was never a code.
  EXPECT_EQ(peek(bea, first)["status"], "invalid");
  EXPECT_EQ(byCode(bea, first)["status"], "invalid");
  EXPECT_EQ(byCode(bea, "not a code")["status"], "invalid");
  EXPECT_EQ(byCode(bea, second)["status"], "sent");
}

TEST(FriendsApi, RequestsByCodeGoThroughEveryStatusAndNotifyTheOtherSide) {
  auto ana = user("ana");
  auto bea = user("bea");
  // Set directly in the table so that the replies and the notification have a known name to carry.
  backend().sql("update public.profiles set name = 'Bea Braga' where id = $1", {bea.userId});
  std::string anaCode = codeOf(ana);
  std::string beaCode = codeOf(bea);

  // One call in the sequence: a request by code if request is true, otherwise a mere look at the
  // code.
  struct Step {
    const Session* who;
    std::string code;
    bool request;
    std::string status;
  };
  // The order of the rows matters because each builds on the state the earlier ones left. Peeking
  // at Bea's code gives "ok" and creates nothing, so the request after it is still "sent". From
  // then on Ana sees "already_invited" and Bea "incoming", until Bea's own request turns into the
  // acceptance.
  for (const Step& step : std::vector<Step>{
           {&ana, anaCode, false, "self"},
           {&ana, anaCode, true, "self"},
           {&ana, beaCode, false, "ok"},
           {&ana, beaCode, true, "sent"},
           {&ana, beaCode, true, "already_invited"},
           {&ana, beaCode, false, "already_invited"},
           {&bea, anaCode, false, "incoming"},
           {&bea, anaCode, true, "accepted"},
           {&bea, anaCode, true, "already_friends"},
           {&ana, beaCode, false, "already_friends"},
       }) {
    auto reply = step.request ? byCode(*step.who, step.code) : peek(*step.who, step.code);
    EXPECT_EQ(reply["status"], step.status) << (step.request ? "request " : "peek ") << step.status;
    // The name is compared only where Ana looks at Bea, as Bea is the one who was given a known
    // name. The "self" answers are left out.
    if (step.status != "self" && step.who == &ana) {
      EXPECT_EQ(reply["name"], "Bea Braga") << step.status;
    }
  }
  // Of the ten steps just two leave a feed row, one on each side. Peeks and repeated requests add
  // nothing.
  EXPECT_EQ(feedKinds(bea), std::vector<std::string>({"invite"}));
  EXPECT_EQ(feedKinds(ana), std::vector<std::string>({"accepted"}));
  auto accepted = backend().sql(
      "select payload->>'from_id', payload->>'from_name' from public.notifications "
      "where user_id = $1",
      {ana.userId});
  EXPECT_EQ(accepted[0][0], bea.userId);
  EXPECT_EQ(accepted[0][1], "Bea Braga");

  auto row = rowAbout(ana, bea.userId);
  EXPECT_EQ(row["kind"], "friend");
  EXPECT_EQ(row["name"], "Bea Braga");
  EXPECT_EQ(row["email"], bea.email);
  // Bea has not touched her settings, so these are the values a new account starts with.
  EXPECT_EQ(row["share_mode"], "free");
  EXPECT_EQ(row["paused"], false);
}

TEST(FriendsApi, AnswersWithdrawalsAndRemovalsChangeBothSides) {
  auto ana = user("ana");
  auto bea = user("bea");
  auto cleo = user("cleo");

  byCode(ana, codeOf(bea));
  // The row is taken from Bea's list because its ref_id is what she needs to answer the request.
  auto incoming = rowAbout(bea, ana.userId);
  ASSERT_EQ(incoming["kind"], "incoming");
  EXPECT_EQ(rowAbout(ana, bea.userId)["kind"], "outgoing");
  // Declining removes the row from both lists, and the next request shows that the same pair can
  // start again.
  ok(rpc(bea, "respond_friend_request", {{"p_friendship", incoming["ref_id"]}, {"p_accept", false}}), "decline");
  EXPECT_TRUE(friendsOf(ana).empty());
  EXPECT_TRUE(friendsOf(bea).empty());

  byCode(ana, codeOf(bea));
  // Ana withdraws with the ref_id of her own outgoing row, so both sides can address the request
  // from their own list.
  ok(rpc(ana, "cancel_friend_request", {{"p_ref", rowAbout(ana, bea.userId)["ref_id"]}}), "cancel");
  EXPECT_TRUE(friendsOf(bea).empty());

  befriend(ana, bea);
  std::string ref = rowAbout(ana, bea.userId)["ref_id"];
  // Accepting what is already accepted must pass without an error, as when an answer is sent
  // twice.
  ok(rpc(bea, "respond_friend_request", {{"p_friendship", ref}, {"p_accept", true}}), "a second acceptance");
  ok(rpc(ana, "remove_friend", {{"p_friend", bea.userId}}), "remove by account");
  EXPECT_TRUE(friendsOf(bea).empty());
  // Uses the raw call because an error is expected: with the friendship gone, removing it again is
  // a 403 and not a silent success.
  EXPECT_EQ(rpc(ana, "remove_friend", {{"p_friend", bea.userId}}).status, 403u) << "nothing left to remove";

  befriend(ana, cleo);
  // The same function also takes the friendship's id from the list, here used by the other side
  // than the one that removed by account above.
  std::string lowerRef = rowAbout(cleo, ana.userId)["ref_id"];
  ok(rpc(cleo, "remove_friend", {{"p_friend", lowerRef}}), "remove by the friendship's id");
  EXPECT_TRUE(friendsOf(ana).empty());
}

TEST(FriendsApi, ANameCannotWriteMailHeadersOrLines) {
  auto mallory = user("mallory");
  // The name mixes line breaks that would start new mail headers, an escape character and the two
  // bytes of U+0085, the next-line control in UTF-8. The long tail tests the length limit at the
  // same time.
  std::string forged = "Mal\r\nBcc: everyone@uni.example\r\nContent-Type: text/html\r\n\r\n<b>hi</b>\x1b\xc2\x85" +
                       std::string(200, 'x');
  auto named = backend().client().send("PATCH", "/rest/v1/profiles?id=eq." + mallory.userId, Backend::as(mallory),
                                       nlohmann::json{{"name", forged}}.dump());
  ASSERT_LT(named.status, 300u) << named.body;
  // Read from the table to see what was kept. Each run of control characters has become one space,
  // even the double line break, which gives 64 characters before the first x.
  std::string stored = *backend().sql("select name from public.profiles where id = $1", {mallory.userId})[0][0];
  EXPECT_EQ(stored.substr(0, 74), "Mal Bcc: everyone@uni.example Content-Type: text/html <b>hi</b> xxxxxxxxxx");
  // The text is cut at 100, so 36 of the 200 x's remain after those 64 characters.
  EXPECT_EQ(stored.size(), 100u);
  // Behind the tidying trigger, the table itself refuses such names; the block rolls back.
  for (std::string name : {"'a' || chr(10) || 'b'", "repeat('y', 101)"})
    EXPECT_THROW(backend().sql("do $$ begin alter table public.profiles disable trigger tidy_profile_name; "
                               "update public.profiles set name = " +
                               name + " where id = '" + mallory.userId + "'; end $$"),
                 std::runtime_error)
        << name;

  // Part of the account id makes the address new, so a mail to it can only come from this test.
  std::string target = "target." + mallory.userId.substr(0, 8) + "@uni.example";
  ASSERT_EQ(inviteEmail(mallory, target)["status"], "no_account");
  std::string mail = backend().latestMailTo(target);
  // The headers end at the first blank line, so text that got a blank line into them would shift
  // this boundary.
  std::string headers = mail.substr(0, mail.find("\n\n"));
  // Compared as a whole, so one additional header line is enough to fail.
  EXPECT_EQ(headers,
            "To: " + target + "\nSubject: You are invited to Quorvel\nContent-Type: text/plain; charset=utf-8");
  // The name still appears in the body, in its tidied form and on one line.
  EXPECT_NE(mail.find(stored + " wants to share schedules"), std::string::npos) << mail;
}

TEST(FriendsApi, InvitationsByAddressReachAccountsAndWaitForAddressesThatSignUpLater) {
  auto ana = user("ana");
  auto bea = user("bea");
  auto cleo = user("cleo");
  // Built from Ana's id so that nobody has signed up with it or written to it before.
  std::string newcomer = "newcomer." + ana.userId.substr(0, 8) + "@uni.example";

  EXPECT_EQ(inviteEmail(ana, "not an address")["status"], "invalid_email");
  EXPECT_EQ(inviteEmail(ana, "someone@yopmail.com")["status"], "not_allowed");
  // The spaces around the address are ignored, otherwise Ana would not be recognised as herself.
  EXPECT_EQ(inviteEmail(ana, "  " + ana.email + " ")["status"], "self");
  // A null notification_ids is accepted like a missing one, whereas the text given at the end of
  // this test is refused.
  EXPECT_EQ(invite(ana, {{"action", "invite"}, {"email", bea.email}, {"notification_ids", nullptr}})["status"], "sent");
  EXPECT_EQ(rowAbout(bea, ana.userId)["kind"], "incoming");
  EXPECT_EQ(feedKinds(bea), std::vector<std::string>({"invite"}));
  EXPECT_EQ(inviteEmail(ana, bea.email)["status"], "already_invited");
  // Seen from Bea, the open request is one she should answer, so her invitation does not create a
  // second one.
  EXPECT_EQ(inviteEmail(bea, ana.email)["status"], "incoming");

  // The full object is compared, because email_sent and already_contacted together tell whether
  // this call sent the mail.
  auto waiting = inviteEmail(ana, newcomer);
  EXPECT_EQ(waiting, nlohmann::json({{"status", "no_account"}, {"email_sent", true}, {"already_contacted", false}}));
  std::string mail = backend().latestMailTo(newcomer);
  EXPECT_NE(mail.find("\nSubject: You are invited to Quorvel\n"), std::string::npos) << mail;
  // The same address with a capital N counts as the same one, so letter case does not get round
  // the check for repeats.
  EXPECT_EQ(inviteEmail(ana, "N" + newcomer.substr(1))["status"], "already_invited_email");
  // Cleo's invitation is recorded though no mail goes out for it, which the two requests after the
  // sign-up confirm.
  auto second = inviteEmail(cleo, newcomer);
  EXPECT_EQ(second, nlohmann::json({{"status", "no_account"}, {"email_sent", false}, {"already_contacted", true}}))
      << "an address is mailed once a week at most";
  // Takes the invitation from the end of the list. It has an address but no other_id, as no
  // account exists yet.
  auto invitations = friendsOf(ana);
  ASSERT_EQ(invitations.back()["kind"], "invite");
  EXPECT_EQ(invitations.back()["email"], newcomer);
  EXPECT_TRUE(invitations.back()["other_id"].is_null());

  // The first sign-in creates the account, and both waiting invitations become requests to it with
  // a feed row each.
  auto joined = backend().signIn(newcomer);
  auto rows = friendsOf(joined);
  ASSERT_EQ(rows.size(), 2u) << rows;
  for (const auto& row : rows) EXPECT_EQ(row["kind"], "incoming") << row;
  EXPECT_EQ(feedKinds(joined), std::vector<std::string>({"invite", "invite"}));
  EXPECT_EQ(rowAbout(ana, joined.userId)["kind"], "outgoing") << "the invitation became the inviter's request";
  // An acceptance of such a request works like one made by code: Cleo, who invited, gets the
  // friend and the "accepted" notice.
  ok(rpc(joined, "respond_friend_request",
         {{"p_friendship", rowAbout(joined, cleo.userId)["ref_id"]}, {"p_accept", true}}),
     "accept");
  EXPECT_EQ(rowAbout(cleo, joined.userId)["kind"], "friend");
  EXPECT_EQ(feedKinds(cleo), std::vector<std::string>({"accepted"}));

  // Sent directly because the helper invite expects status 200, and malformed calls are answered
  // with 400.
  auto unknown = backend().client().send("POST", "/functions/v1/friends", Backend::as(ana), R"({"action":"poke"})");
  EXPECT_EQ(unknown.status, 400u);
  auto badIds = backend().client().send("POST", "/functions/v1/friends", Backend::as(ana),
                                        R"({"action":"invite","email":"x@uni.example","notification_ids":"x"})");
  EXPECT_EQ(badIds.status, 400u);
}

TEST(FriendsApi, OpenRequestsReportsAndAddressBlocksStopAtTheirLimits) {
  auto ana = user("ana");
  std::vector<Session> others;
  // As many others as there are places. The third is kept back to be the one who no longer fits.
  for (int index = 0; index < openRequests; ++index) others.push_back(user("other"));
  EXPECT_EQ(byCode(ana, codeOf(others[0]))["status"], "sent");
  EXPECT_EQ(byCode(ana, codeOf(others[1]))["status"], "sent");
  // An invitation to an address without an account takes a place too, so two requests and this one
  // fill the three.
  EXPECT_EQ(inviteEmail(ana, "waiting." + ana.userId.substr(0, 8) + "@uni.example")["status"], "no_account");
  // Both ways of asking hit the same limit, and the answer carries the number, here 3, along with
  // the status.
  EXPECT_EQ(byCode(ana, codeOf(others[2])), nlohmann::json({{"status", "limit"}, {"limit", openRequests}}));
  EXPECT_EQ(inviteEmail(ana, others[2].email), nlohmann::json({{"status", "limit"}, {"limit", openRequests}}));
  ok(rpc(ana, "cancel_friend_request", {{"p_ref", rowAbout(ana, others[0].userId)["ref_id"]}}), "cancel");
  EXPECT_EQ(byCode(ana, codeOf(others[2]))["status"], "sent") << "a withdrawn request frees its place";
  // This request by code answers Ana's open one, so it ends as an acceptance even though Ana's
  // three places are full again at this moment.
  EXPECT_EQ(byCode(others[1], codeOf(ana))["status"], "accepted") << "answering needs no free place";

  for (int index = 0; index < reportsPerDay; ++index)
    EXPECT_EQ(ok(rpc(ana, "report_user", {{"p_user", others[0].userId}, {"p_reason", "spam"}, {"p_details", ""}}),
                 "report")["status"],
              "sent");
  // The third report names another person and another reason and is still refused, so the limit
  // counts per reporter and not per reported account.
  EXPECT_EQ(ok(rpc(ana, "report_user", {{"p_user", others[1].userId}, {"p_reason", "other"}, {"p_details", "x"}}),
               "report")["status"],
            "limit");
  // The refused report has left no row behind.
  EXPECT_EQ(*backend().sql("select count(*) from public.user_reports where reporter_id = $1", {ana.userId})[0][0],
            std::to_string(reportsPerDay));

  for (int index = 0; index < emailBlocks; ++index)
    EXPECT_EQ(ok(rpc(ana, "block_email", {{"p_email", "spam" + std::to_string(index) + "@uni.example"}}), "block"),
              "blocked");
  EXPECT_EQ(ok(rpc(ana, "block_email", {{"p_email", "spam9@uni.example"}}), "block"), "limit");
  // Capital letters and the trailing space are tidied away, which makes this the first address
  // again. It is answered "blocked" although both places are taken.
  EXPECT_EQ(ok(rpc(ana, "block_email", {{"p_email", "SPAM0@uni.example "}}), "block"), "blocked")
      << "an address already blocked is no new block";
}

TEST(FriendsApi, ReportsAndAddressBlocksCheckWhatTheyAreGiven) {
  auto ana = user("ana");
  auto bea = user("bea");
  auto cai = user("cai");
  // A meetup of bea's with ana invited, and one with cai alone, each with a message of bea's.
  auto meetupOf = [&](const std::string& invitee) {
    // Written straight into the tables, since the test needs the ids of the meetup and the message
    // and not the way they come about. Bea is the organiser and the sender in both cases.
    const std::string meetup = *backend().sql(
        "insert into public.meetups (organizer_id, place, starts_at) "
        "values ($1::uuid, 'Library', now() + interval '1 day') returning id::text",
        {bea.userId})[0][0];
    backend().sql("insert into public.meetup_invitees (meetup_id, user_id) values ($1::uuid, $2::uuid)",
                  {meetup, invitee});
    const std::string message = *backend().sql(
        "insert into public.meetup_messages (meetup_id, sender_id, body) "
        "values ($1::uuid, $2::uuid, 'hi') returning id::text",
        {meetup, bea.userId})[0][0];
    return std::pair{meetup, message};
  };
  const auto [shared, sharedMessage] = meetupOf(ana.userId);
  const auto [foreign, foreignMessage] = meetupOf(cai.userId);
  // Builds a report on Bea that differs only in what it refers to. A field that is not given is
  // left out of the body and not sent as null.
  auto naming = [&](const std::optional<std::string>& meetup, const std::optional<std::string>& message) {
    nlohmann::json body = {{"p_user", bea.userId}, {"p_reason", "harassment"}, {"p_details", "d"}};
    if (meetup) body["p_meetup"] = *meetup;
    if (message) body["p_message"] = *message;
    return body;
  };
  // One report with the reason it stands in the table, which is also the text shown when its
  // status is wrong.
  struct Report {
    std::string why;
    nlohmann::json body;
    std::string status;
  };
  // Eight invalid reports come before the valid one. With a limit of two a day the last could not
  // be "sent" if the invalid ones were counted.
  for (const Report& report : std::vector<Report>{
           {"an unknown reason", {{"p_user", bea.userId}, {"p_reason", "rude"}, {"p_details", ""}}, "invalid"},
           {"oneself", {{"p_user", ana.userId}, {"p_reason", "spam"}, {"p_details", ""}}, "invalid"},
           {"an unknown account",
            {{"p_user", "6F9619FF-8B86-D011-B42D-00C04FC964FF"}, {"p_reason", "spam"}, {"p_details", ""}},
            "invalid"},
           {"long details",
            {{"p_user", bea.userId}, {"p_reason", "spam"}, {"p_details", std::string(501, 'x')}},
            "invalid"},
           {"a meetup and a message that do not exist",
            naming("6F9619FF-8B86-D011-B42D-00C04FC964FF", "7F9619FF-8B86-D011-B42D-00C04FC964FF"), "invalid"},
           {"a meetup the reporter is no member of", naming(foreign, std::nullopt), "invalid"},
           {"a message of a meetup the reporter is no member of", naming(std::nullopt, foreignMessage), "invalid"},
           {"a message of another meetup than the one named", naming(shared, foreignMessage), "invalid"},
           {"the reporter's own meetup and a message in it", naming(shared, sharedMessage), "sent"},
       })
    EXPECT_EQ(ok(rpc(ana, "report_user", report.body), report.why)["status"], report.status) << report.why;
  // One row with both references filled in shows that the invalid reports were not stored and that
  // the valid one kept its meetup and message.
  auto filed = backend().sql(
      "select reason, meetup_id::text, message_id::text from public.user_reports where reporter_id = $1", {ana.userId});
  ASSERT_EQ(filed.size(), 1u);
  EXPECT_EQ(filed[0][0], "harassment");
  EXPECT_EQ(filed[0][1], shared);
  EXPECT_EQ(filed[0][2], sharedMessage);

  // The last address has no number in it, unlike those that user() makes, so it is not the account
  // bea. It is blocked as a plain address, after trimming.
  for (const auto& [address, status] :
       std::vector<std::pair<std::string, std::string>>{{"", "invalid_email"},
                                                        {"no-at-sign", "invalid_email"},
                                                        {ana.email, "self"},
                                                        {" Bea@Uni.example ", "blocked"}})
    EXPECT_EQ(ok(rpc(ana, "block_email", {{"p_email", address}}), address), status) << address;
}

// Gives each test a pair of friends in which Bea has a timetable, events, an override, days off
// and a term, and Ana looks at them. The tests differ in Bea's sharing settings. The rows are
// inserted directly, and the helpers ask as Ana.
class Sharing : public ::testing::Test {
protected:
  void SetUp() override {
    befriend(ana, bea);
    backend().sql(
        "insert into public.classes (id, user_id, subject, day, start_time, end_time, room, type, color, custom_hex) "
        "values (gen_random_uuid(), $1, 'Algebra', 0, '09:00', '10:30', 'B12', 'Lecture', 'sky', '#112233')",
        {bea.userId});
    // Four events for the window from 1 to 5 March: one inside it, one that starts inside and runs
    // past its end, one cancelled and one in May.
    backend().sql(
        "insert into public.calendar_events (id, user_id, date, title, start_time, end_time, color, status, span_days) "
        "values (gen_random_uuid(), $1, '2026-03-02', 'Dentist', '14:00', '15:00', 'rose', 'planned', 0), "
        "(gen_random_uuid(), $1, '2026-03-04', 'Trip', '18:00', '12:00', 'amber', 'planned', 2), "
        "(gen_random_uuid(), $1, '2026-03-03', 'Called off', '10:00', '11:00', 'sage', 'cancelled', 0), "
        "(gen_random_uuid(), $1, '2026-05-01', 'Later', '10:00', '11:00', 'sage', 'planned', 0)",
        {bea.userId});
    // Moves the class on 2 March to another time and to room C1. The room is there to show that it
    // is not passed on.
    backend().sql(
        "insert into public.class_overrides (id, user_id, class_id, date, kind, start_time, end_time, room) "
        "select gen_random_uuid(), $1, c.id, '2026-03-02', 'modified', '11:00', '12:00', 'C1' "
        "from public.classes c where c.user_id = $1",
        {bea.userId});
    // Starts before the window and ends on its first day, so it overlaps by a single day.
    backend().sql(
        "insert into public.day_off_ranges (id, user_id, start_date, end_date, label) "
        "values (gen_random_uuid(), $1, '2026-02-25', '2026-03-01', 'Carnival')",
        {bea.userId});
    backend().sql(
        "insert into public.schedule_terms (user_id, start_date, end_date) values ($1, '2026-02-01', '2026-06-30')",
        {bea.userId});
  }

  // The three helpers ask with Ana's session, so they return what a friend gets to see and not
  // Bea's own view.
  nlohmann::json slots() { return ok(rpc(ana, "friends_schedules"), "friends_schedules"); }
  nlohmann::json plans() {
    return ok(rpc(ana, "friends_plan", {{"p_from", "2026-03-01"}, {"p_to", "2026-03-05"}}), "friends_plan");
  }
  nlohmann::json classmates(const std::string& subject) {
    return ok(rpc(ana, "friend_classmates", {{"p_subject", subject}}), "friend_classmates");
  }

  // The members are initialised before SetUp runs, so both users are signed in by then, and anew
  // for each test.
  Session ana = user("ana");
  Session bea = user("bea");
};

TEST_F(Sharing, AFullSharerShowsTheWholeTimetableAndPlan) {
  setSharing(bea, {.shareMode = "full"});
  auto slot = slots();
  ASSERT_EQ(slot.size(), 1u) << slot;
  EXPECT_EQ(slot[0]["friend_id"], bea.userId);
  EXPECT_EQ(slot[0]["day"], 0);
  EXPECT_EQ(slot[0]["start_time"], "09:00");
  EXPECT_EQ(slot[0]["end_time"], "10:30");
  EXPECT_EQ(slot[0]["subject"], "Algebra");
  EXPECT_EQ(slot[0]["room"], "B12");
  EXPECT_EQ(slot[0]["type"], "Lecture");
  EXPECT_EQ(slot[0]["color"], "sky");
  EXPECT_EQ(slot[0]["custom_hex"], "#112233");

  auto plan = plans();
  ASSERT_EQ(plan.size(), 1u) << plan;
  EXPECT_EQ(plan[0]["term_start"], "2026-02-01");
  EXPECT_EQ(plan[0]["term_end"], "2026-06-30");
  // The class_id is taken from the slot because the database made it up. The expected object has
  // no room, so the new room stays hidden even from a friend who sees everything else.
  EXPECT_EQ(
      plan[0]["overrides"],
      nlohmann::json::parse(R"([{"class_id":")" + slot[0]["class_id"].get<std::string>() +
                            R"(","date":"2026-03-02","kind":"modified","start_time":"11:00","end_time":"12:00"}])"));
  // The range is returned with its real start in February, not cut to the window, and without its
  // label.
  EXPECT_EQ(plan[0]["ranges"], nlohmann::json::parse(R"([{"start_date":"2026-02-25","end_date":"2026-03-01"}])"));
  // The cancelled event and the one outside the window are left out; the trip
  // of three days appears on each of its days in the window.
  EXPECT_EQ(plan[0]["events"], nlohmann::json::parse(R"([
        {"date":"2026-03-02","title":"Dentist","start_time":"14:00","end_time":"15:00","color":"rose"},
        {"date":"2026-03-04","title":"Trip","start_time":"18:00","end_time":"23:59","color":"amber"},
        {"date":"2026-03-05","title":"Trip","start_time":"00:00","end_time":"23:59","color":"amber"}])"));

  EXPECT_EQ(classmates(" algebra").size(), 1u) << "subjects match without regard to case and spaces";
  // The class_id ties the classmate entry to the same class that the timetable shows.
  EXPECT_EQ(classmates("Algebra")[0]["class_id"], slot[0]["class_id"]);
  EXPECT_TRUE(classmates("History").empty());
  EXPECT_EQ(rowAbout(ana, bea.userId)["share_mode"], "full");
}

TEST_F(Sharing, AFreeTimeSharerShowsOnlyWhenSheIsBusy) {
  setSharing(bea, {.shareMode = "free"});
  auto slot = slots();
  ASSERT_EQ(slot.size(), 1u);
  EXPECT_EQ(slot[0]["start_time"], "09:00");
  EXPECT_EQ(slot[0]["end_time"], "10:30");
  // The fields are still present but empty, so a reader finds the same shape in both share modes.
  for (const char* hidden : {"subject", "room", "type"}) EXPECT_EQ(slot[0][hidden], "") << hidden;
  // A neutral colour replaces the chosen one, and the custom colour is null, since colours could
  // give the subject away.
  EXPECT_EQ(slot[0]["color"], "slate");
  EXPECT_TRUE(slot[0]["custom_hex"].is_null());
  // Searches the whole answer as text, which also catches the subject in a field not checked
  // above.
  EXPECT_EQ(slot.dump().find("Algebra"), std::string::npos);

  // The plan is turned into text for the same kind of search. C1 is the room of the override.
  auto plan = plans().dump();
  for (const char* hidden : {"Dentist", "Trip", "rose", "amber", "C1"})
    EXPECT_EQ(plan.find(hidden), std::string::npos) << hidden << " in " << plan;
  // Guards against passing for the wrong reason: an empty plan would hide the titles too, but it
  // would not contain the dentist's start time.
  EXPECT_NE(plan.find("\"14:00\""), std::string::npos) << "the busy time itself is shared";
  EXPECT_TRUE(classmates("Algebra").empty()) << "nobody who shares free time only is found by subject";
}

TEST_F(Sharing, APausedFriendSharesNothingButStaysAFriend) {
  // The share mode is full, so whatever is missing below is due to the pause alone.
  setSharing(bea, {.shareMode = "full", .paused = true});
  EXPECT_EQ(slots(), nlohmann::json::array());
  EXPECT_EQ(plans(), nlohmann::json::array());
  EXPECT_EQ(classmates("Algebra"), nlohmann::json::array());
  auto row = rowAbout(ana, bea.userId);
  EXPECT_EQ(row["kind"], "friend");
  EXPECT_EQ(row["paused"], true);
  // Leaving out paused writes false and ends the pause. The slot is back at once, so pausing had
  // removed nothing.
  setSharing(bea, {.shareMode = "full"});
  EXPECT_EQ(slots().size(), 1u);
}

TEST_F(Sharing, OnlyTheTwoShareModesAreStored) {
  auto reply = backend().client().send("PATCH", "/rest/v1/profiles?id=eq." + bea.userId, Backend::as(bea),
                                       R"({"share_mode":"everything"})");
  EXPECT_EQ(reply.status, 400u) << reply.body;
}

TEST(FriendsApi, PushPreferencesChangeOneKnownCategoryAtATime) {
  auto ana = user("ana");
  ok(rpc(ana, "set_push_pref", {{"p_category", "chat"}, {"p_enabled", false}}), "chat off");
  ok(rpc(ana, "set_push_pref", {{"p_category", "friend_request"}, {"p_enabled", true}}), "requests on");
  ok(rpc(ana, "set_push_pref", {{"p_category", "chat"}, {"p_enabled", true}}), "chat on again");
  // A category that is not known is refused, and the stored value below shows that it left no
  // trace.
  EXPECT_EQ(rpc(ana, "set_push_pref", {{"p_category", "spam"}, {"p_enabled", true}}).status, 400u);
  // The whole object is compared: the second change of chat has replaced the first, and
  // friend_request was not disturbed by either.
  auto stored = backend().sql("select push_prefs::text from public.profiles where id = $1", {ana.userId});
  EXPECT_EQ(nlohmann::json::parse(*stored[0][0]), nlohmann::json({{"chat", true}, {"friend_request", true}}));
}

TEST(FriendsApi, RequestsAndAcceptancesArePushedUnlessTheCategoryIsOff) {
  auto ana = user("ana");
  auto bea = user("bea");
  auto cleo = user("cleo");
  auto dan = user("dan");
  // Both phones have to be connected before the first request, so that its push has somewhere to
  // arrive.
  testing::PushDevice anasPhone(backend(), testing::SocialUser{ana, ana.userId, "ana"});
  testing::PushDevice beasPhone(backend(), testing::SocialUser{bea, bea.userId, "bea"});
  ASSERT_TRUE(anasPhone.joined() && beasPhone.joined());

  byCode(ana, codeOf(bea));
  auto invite = beasPhone.next();
  ASSERT_TRUE(invite);
  EXPECT_EQ((*invite)["kind"], "invite");
  EXPECT_EQ((*invite)["from_id"], ana.userId);

  // Bea answers from her own list, and the push about it goes to Ana, who had asked.
  ok(rpc(bea, "respond_friend_request", {{"p_friendship", rowAbout(bea, ana.userId)["ref_id"]}, {"p_accept", true}}),
     "accept");
  auto accepted = anasPhone.next();
  ASSERT_TRUE(accepted);
  EXPECT_EQ((*accepted)["kind"], "accepted");
  EXPECT_EQ((*accepted)["from_id"], bea.userId);

  // Cleo asks while the category is off and Dan invites after it is on again. If the next push is
  // Dan's, Cleo's was left out, and the test need not wait to see that nothing comes.
  ok(rpc(bea, "set_push_pref", {{"p_category", "friend_request"}, {"p_enabled", false}}), "requests off");
  byCode(cleo, codeOf(bea));
  ok(rpc(bea, "set_push_pref", {{"p_category", "friend_request"}, {"p_enabled", true}}), "requests on");
  inviteEmail(dan, bea.email);
  auto next = beasPhone.next();
  ASSERT_TRUE(next);
  EXPECT_EQ((*next)["from_id"], dan.userId) << "the request made while requests were off was pushed";
  // Ana's, Cleo's and Dan's requests each have a feed row, so the preference governs the push and
  // not the feed.
  EXPECT_EQ(feedKinds(bea), std::vector<std::string>({"invite", "invite", "invite"}))
      << "the feed row is written all the same";
}

TEST(FriendsApi, BlockedAccountsVanishFromEveryFunction) {
  auto ana = user("ana");
  auto bea = user("bea");
  befriend(ana, bea);
  // Ana shares everything and has a class, so Bea would see it if the block did not prevent it.
  setSharing(ana, {.shareMode = "full"});
  backend().sql(
      "insert into public.classes (id, user_id, subject, day, start_time, end_time) "
      "values (gen_random_uuid(), $1, 'Law', 1, '08:00', '09:00')",
      {ana.userId});
  backend().sql("update public.profiles set name = 'Ana Alves' where id = $1", {ana.userId});

  ok(rpc(bea, "block_user", {{"p_user", ana.userId}}), "block");
  // Checked for both, since a block made by one side has to hide the friendship from the other
  // side as well.
  for (const auto* session : {&ana, &bea}) {
    EXPECT_TRUE(friendsOf(*session).empty()) << session->email;
    EXPECT_EQ(ok(rpc(*session, "friends_schedules"), "slots"), nlohmann::json::array());
    EXPECT_EQ(ok(rpc(*session, "friends_plan", {{"p_from", "2026-01-01"}, {"p_to", "2026-01-31"}}), "plans"),
              nlohmann::json::array());
    EXPECT_EQ(ok(rpc(*session, "friend_classmates", {{"p_subject", "Law"}}), "classmates"), nlohmann::json::array());
  }
  // The blocked account is listed by id and name with a null email, and only for the one who
  // blocked.
  EXPECT_EQ(ok(rpc(bea, "list_blocked"), "list_blocked"),
            nlohmann::json::parse(R"([{"user_id":")" + ana.userId + R"(","name":"Ana Alves","email":null}])"));
  EXPECT_EQ(ok(rpc(ana, "list_blocked"), "list_blocked"), nlohmann::json::array());

  // Bea made the block and is told about it, while Ana gets the answer for a code that does not
  // exist.
  EXPECT_EQ(byCode(bea, codeOf(ana))["status"], "blocked");
  EXPECT_EQ(peek(ana, codeOf(bea)), nlohmann::json({{"status", "invalid"}})) << "the blocked side learns nothing";
  EXPECT_EQ(byCode(ana, codeOf(bea)), nlohmann::json({{"status", "invalid"}}));
  // By address the blocked side is told "sent" as if it had worked; the two checks on Bea's side
  // show that nothing arrived.
  EXPECT_EQ(inviteEmail(ana, bea.email), nlohmann::json({{"status", "sent"}}));
  EXPECT_EQ(inviteEmail(bea, ana.email)["status"], "blocked");
  EXPECT_TRUE(friendsOf(bea).empty()) << "nothing reached the blocker";
  // That one row comes from befriend in the setup of this test.
  EXPECT_EQ(feedKinds(bea), std::vector<std::string>({"invite"})) << "only the request before the block";

  ok(rpc(bea, "unblock_user", {{"p_user", ana.userId}}), "unblock");
  EXPECT_EQ(ok(rpc(bea, "list_blocked"), "list_blocked"), nlohmann::json::array());
  // The answer is "sent" and not "already_friends", so lifting the block does not bring the old
  // friendship back.
  EXPECT_EQ(byCode(ana, codeOf(bea))["status"], "sent");
}

TEST(FriendsApi, BlockedAddressesCoverAccountsMadeLater) {
  auto cleo = user("cleo");
  auto ana = user("ana");
  std::string address = "later." + cleo.userId.substr(0, 8) + "@uni.example";
  // Ana's invitation waits for the address before Cleo blocks it, to show later that the block
  // concerns Cleo alone.
  EXPECT_EQ(inviteEmail(ana, address)["status"], "no_account");
  EXPECT_EQ(ok(rpc(cleo, "block_email", {{"p_email", address}}), "block"), "blocked");
  EXPECT_EQ(inviteEmail(cleo, address)["status"], "blocked");
  // No account exists for the address yet, so user_id is null and the address also stands in for
  // the name.
  EXPECT_EQ(ok(rpc(cleo, "list_blocked"), "list_blocked"),
            nlohmann::json::parse(R"([{"user_id":null,"name":")" + address + R"(","email":")" + address + R"("}])"));

  // The account is created now, after the block, and has to fall under it by its address.
  auto dan = backend().signIn(address);
  EXPECT_EQ(friendsOf(dan).size(), 1u) << "Ana's invitation still became a request";
  EXPECT_EQ(byCode(cleo, codeOf(dan))["status"], "blocked");
  // Dan gets "invalid" as a blocked account would, though Cleo has blocked only his address.
  EXPECT_EQ(byCode(dan, codeOf(cleo))["status"], "invalid");
  EXPECT_TRUE(friendsOf(cleo).empty());

  // The leading space is ignored here too, so unblocking finds the address as it was stored.
  ok(rpc(cleo, "unblock_email", {{"p_email", " " + address}}), "unblock");
  EXPECT_EQ(byCode(dan, codeOf(cleo))["status"], "sent");
}

}  // namespace
}  // namespace quorvel::server
