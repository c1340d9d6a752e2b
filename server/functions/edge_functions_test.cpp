// The edge functions through /functions/v1: their status codes and bodies,
// school codes through the outbox, and what deleting an account removes.

#include "server/gateway/testing/backend_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quorvel::server {
namespace {

using testing::Backend;
using testing::Headers;

const std::string reviewAddress = "review@quorvel.example";
const std::string fastTrackLink = "https://fasttrack.example/quorvel";

// One gateway serves all tests that call this, started on first use. State carries over between
// them, so the tests sign in users of their own. The high limit on authentication requests leaves
// room for all those sign-ins.
Backend& backend() {
  static Backend backend({"--auth-requests-per-minute", "100000", "--review-email", reviewAddress, "--review-code",
                          "246810", "--fasttrack-url", fastTrackLink});
  return backend;
}

testing::HttpReply call(const std::string& name, const Headers& headers, const nlohmann::json& body) {
  return backend().client().send("POST", "/functions/v1/" + name, headers, body.dump());
}

// A reply without an "error" member reads as "", so it shows up as a mismatch. `what` names the
// case, which matters where this is called in a loop.
void expectError(const testing::HttpReply& reply, unsigned status, const std::string& error, const std::string& what) {
  EXPECT_EQ(reply.status, status) << what << ": " << reply.body;
  EXPECT_EQ(reply.json().value("error", ""), error) << what;
}

// The ASSERT leaves only this helper, not the calling test, which carries on after a failure here.
void chooseSchool(const testing::Session& session, const std::string& slug) {
  auto chosen = backend().client().send("POST", "/rest/v1/rpc/set_my_university", Backend::as(session),
                                        nlohmann::json{{"p_slug", slug}}.dump());
  ASSERT_EQ(chosen.status, 200u) << chosen.body;
}

TEST(EdgeFunctions, SignedOutCallersAreRefused) {
  // The three functions get the same body, because the missing user is expected to decide the
  // answer whatever the body holds.
  for (const std::string name : {"cantina-fasttrack", "verify-school-email", "delete-account"})
    expectError(call(name, Backend::anonymous(), {{"action", "send"}, {"email", "a@novasbe.pt"}}), 401, "not_signed_in",
                name);
  Headers forged = Backend::anonymous();
  // Replaces the header at index 1, so this relies on Backend::anonymous() putting Authorization
  // second. Only the status is checked, as a bad token is refused by the dispatcher before the
  // function runs.
  forged[1] = {"Authorization", "Bearer not.a.token"};
  EXPECT_EQ(call("delete-account", forged, nlohmann::json::object()).status, 401u);
}

// Each refusal has one half right, the address or the code, and both answer wrong_code, so a
// caller cannot tell which half was wrong.
TEST(EdgeFunctions, DemoLoginGivesATokenHashOnlyForTheReviewCode) {
  expectError(call("demo-login", Backend::anonymous(), {{"email", reviewAddress}, {"code", "000000"}}), 400,
              "wrong_code", "wrong code");
  expectError(call("demo-login", Backend::anonymous(), {{"email", "other@quorvel.example"}, {"code", "246810"}}), 400,
              "wrong_code", "wrong address");
  auto granted = call("demo-login", Backend::anonymous(), {{"email", reviewAddress}, {"code", "246810"}});
  ASSERT_EQ(granted.status, 200u) << granted.body;
  // Redeems the hash at the authentication service, which shows that it opens a session for the
  // review account and is not merely present in the reply.
  auto session = backend().client().send(
      "POST", "/auth/v1/verify", Backend::anonymous(),
      nlohmann::json{{"type", "magiclink"}, {"token_hash", granted.json()["token_hash"]}}.dump());
  ASSERT_EQ(session.status, 200u) << session.body;
  EXPECT_EQ(session.json()["user"]["email"], reviewAddress);
}

TEST(EdgeFunctions, DemoLoginLimitsEachCallerAndAllCallersTogether) {
  // A gateway of its own: reaching the ceiling locks the review account for ten minutes.
  Backend limited({"--review-email", reviewAddress, "--review-code", "246810"});
  // The client is bound to a chosen loopback address, which is how one machine plays many callers
  // to the per-caller limit.
  auto attempt = [&](const std::string& from, const std::string& code) {
    testing::HttpClient caller(limited.port(), from);
    return caller.send("POST", "/functions/v1/demo-login", Backend::anonymous(),
                       nlohmann::json{{"email", reviewAddress}, {"code", code}}.dump());
  };
  // Wrong codes use up the five tries a caller has in ten minutes, so the sixth is refused even
  // though its code is right.
  for (int tries = 0; tries < 5; ++tries)
    expectError(attempt("127.0.0.2", "000000"), 400, "wrong_code", "a wrong code");
  expectError(attempt("127.0.0.2", "246810"), 429, "too_many_attempts", "a sixth try from the same caller");
  EXPECT_EQ(attempt("127.0.0.3", "246810").status, 200u) << "another caller is not locked out";

  // Guessing from many addresses stops at the ceiling of all callers.
  int counted = 6;
  int refusedAt = 0;
  // Twenty callers with five tries each could make 100, well past the 44 still open. Callers 1 to
  // 8 use 40 and caller 9 four more, so the refusal comes on caller 9's fifth try. That is within
  // its own limit, so only the shared ceiling can have caused it.
  for (int caller = 1; caller <= 20 && !refusedAt; ++caller)
    for (int tries = 0; tries < 5 && !refusedAt; ++tries) {
      auto reply = attempt("127.0.1." + std::to_string(caller), "000000");
      if (reply.status == 429) refusedAt = counted;
      else ++counted;
    }
  EXPECT_EQ(refusedAt, 50) << "tries of all callers within ten minutes";
  // The code is right and the caller has made no tries, which leaves the shared ceiling as the
  // only reason to refuse.
  expectError(attempt("127.0.2.1", "246810"), 429, "too_many_attempts", "a fresh caller past the ceiling");
}

// Walks one user through the whole order: choose a school, have a code sent, confirm it, then get
// the Fast Track link. Each stage is first tried too early or with wrong input.
TEST(EdgeFunctions, SchoolEmailIsProvenWithTheMailedCode) {
  auto frank = backend().signIn("frank@example.com");
  Headers as = Backend::as(frank);
  expectError(call("verify-school-email", as, {{"action", "send"}, {"email", "frank@novasbe.pt"}}), 400, "no_school",
              "before choosing a school");
  chooseSchool(frank, "nova-sbe");
  // Choosing a school that offers the menu is not enough; the link also needs a verified address.
  expectError(call("cantina-fasttrack", as, nlohmann::json::object()), 403, "not_allowed", "unverified");

  struct Case {
    std::string what;
    nlohmann::json body;
    unsigned status;
    std::string error;
  };
  // These refusals must not start the wait between sends, or the valid send that follows would
  // answer too_soon.
  for (const Case& test : std::vector<Case>{
           {"not an address", {{"action", "send"}, {"email", "frank"}}, 400, "invalid_email"},
           {"unknown action", {{"action", "guess"}, {"email", "frank@novasbe.pt"}}, 400, "unknown_action"},
           {"another school's domain",
            {{"action", "send"}, {"email", "frank@tecnico.ulisboa.pt"}},
            400,
            "wrong_domain"},
       })
    expectError(call("verify-school-email", as, test.body), test.status, test.error, test.what);

  // The address is sent in mixed case and then looked up and confirmed in lower case, so the
  // function has to normalize it.
  auto sent = call("verify-school-email", as, {{"action", "send"}, {"email", "Frank@NovaSBE.pt"}});
  ASSERT_EQ(sent.status, 200u) << sent.body;
  EXPECT_EQ(sent.json()["status"], "sent");
  std::string code = backend().latestCodeFor("frank@novasbe.pt");
  expectError(call("verify-school-email", as, {{"action", "send"}, {"email", "frank@novasbe.pt"}}), 429, "too_soon",
              "second send at once");
  // Picks a code that is certain to differ from the real one, which might itself be 000000.
  std::string wrong = code == "000000" ? "111111" : "000000";
  expectError(call("verify-school-email", as, {{"action", "confirm"}, {"email", "frank@novasbe.pt"}, {"code", wrong}}),
              400, "wrong_code", "wrong code");
  auto confirmed =
      call("verify-school-email", as, {{"action", "confirm"}, {"email", "frank@novasbe.pt"}, {"code", code}});
  ASSERT_EQ(confirmed.status, 200u) << confirmed.body;
  EXPECT_EQ(confirmed.json()["status"], "verified");
  // The column is null until verification, so an optional holding a value is the proof.
  EXPECT_TRUE(backend().sql("select university_verified_at from public.profiles where id = $1", {frank.userId})[0][0]);

  auto link = call("cantina-fasttrack", as, nlohmann::json::object());
  ASSERT_EQ(link.status, 200u) << link.body;
  EXPECT_EQ(link.json()["url"], fastTrackLink);

  // A proven address belongs to one account: another user at the same school is refused with 409
  // when asking for a code, before any guess.
  auto grace = backend().signIn("grace@example.com");
  chooseSchool(grace, "nova-sbe");
  expectError(call("verify-school-email", Backend::as(grace), {{"action", "send"}, {"email", "frank@novasbe.pt"}}), 409,
              "taken", "an address another account proved");
}

// Three wrong guesses at the first code and two at the second make five. The right second code is
// then refused, so asking for a new code does not reset the count.
TEST(EdgeFunctions, SchoolCodeGuessesSpendOneBudgetAcrossCodes) {
  auto gus = backend().signIn("gus@example.com");
  Headers as = Backend::as(gus);
  chooseSchool(gus, "nova-sbe");
  const std::string address = "gus@novasbe.pt";
  auto send = [&] {
    // Backdates the last send by 61 seconds so that the next one is not refused as too_soon,
    // without the test having to wait. It has no where clause, so it touches the pending codes of
    // all users.
    backend().sql("update public.school_email_codes set sent_at = now() - interval '61 seconds'");
    ASSERT_EQ(call("verify-school-email", as, {{"action", "send"}, {"email", address}}).status, 200u);
  };
  auto confirm = [&](const std::string& code) {
    return call("verify-school-email", as, {{"action", "confirm"}, {"email", address}, {"code", code}});
  };
  send();
  std::string first = backend().latestCodeFor(address);
  for (int attempt = 0; attempt < 3; ++attempt)
    expectError(confirm(first == "000000" ? "111111" : "000000"), 400, "wrong_code", "a wrong guess");
  send();
  std::string second = backend().latestCodeFor(address);
  for (int attempt = 0; attempt < 2; ++attempt)
    expectError(confirm(second == "000000" ? "111111" : "000000"), 400, "wrong_code", "a wrong guess at the new code");
  // The code is the right one; 429 here shows that the budget is checked ahead of the code.
  expectError(confirm(second), 429, "too_many", "a new code brought no fresh guesses");

  // Moving the last failure 61 seconds back reopens guessing. The same code then verifies, so the
  // refused try neither used it up nor dropped it.
  backend().sql("update private.failed_code_guesses set last_failure_at = now() - interval '61 seconds'");
  auto verified = confirm(second);
  ASSERT_EQ(verified.status, 200u) << verified.body;
  EXPECT_EQ(verified.json()["status"], "verified");
}

// Covers two ways the school can change under a pending code: through the app's call, which
// deletes the code, and by direct SQL, which leaves it in place but unusable until the school
// matches again.
TEST(EdgeFunctions, ASchoolCodeVerifiesOnlyTheSchoolItWasSentFor) {
  auto ivan = backend().signIn("ivan@example.com");
  Headers as = Backend::as(ivan);
  const std::string address = "ivan@tecnico.ulisboa.pt";
  auto confirm = [&](const std::string& code) {
    return call("verify-school-email", as, {{"action", "confirm"}, {"email", address}, {"code", code}});
  };
  auto pendingCodes = [&] {
    return *backend().sql("select count(*) from public.school_email_codes where user_id = $1", {ivan.userId})[0][0];
  };
  auto verified = [&] {
    return backend().sql("select university_verified_at from public.profiles where id = $1", {ivan.userId})[0][0];
  };

  chooseSchool(ivan, "ist");
  ASSERT_EQ(call("verify-school-email", as, {{"action", "send"}, {"email", address}}).status, 200u);
  std::string firstCode = backend().latestCodeFor(address);
  chooseSchool(ivan, "nova-sbe");
  // Checked in the table as well as through confirm, since both a deleted code and one for another
  // school answer "expired".
  EXPECT_EQ(pendingCodes(), "0") << "the switch dropped the code";
  expectError(confirm(firstCode), 400, "expired", "a code sent for the school before the switch");
  EXPECT_FALSE(verified());
  expectError(call("cantina-fasttrack", as, nlohmann::json::object()), 403, "not_allowed",
              "Fast Track after the switch");

  // Back at the first school, the dropped code stays dropped.
  chooseSchool(ivan, "ist");
  // Returning to the original school must not revive the first code, even though user, address and
  // school match again.
  expectError(confirm(firstCode), 400, "expired", "a code dropped by a switch");

  // A code is bound to its school even when the profile changes behind the function's back.
  ASSERT_EQ(call("verify-school-email", as, {{"action", "send"}, {"email", address}}).status, 200u);
  std::string secondCode = backend().latestCodeFor(address);
  // Writes the column directly instead of calling set_my_university, so the pending code survives.
  // What is tested is then the school stored with the code, not its deletion.
  backend().sql(
      "update public.profiles set university_id = (select id from public.universities where slug = 'nova-sbe') "
      "where id = $1",
      {ivan.userId});
  expectError(confirm(secondCode), 400, "expired", "a code of another school than the chosen one");
  EXPECT_FALSE(verified());

  backend().sql(
      "update public.profiles set university_id = (select id from public.universities where slug = 'ist') "
      "where id = $1",
      {ivan.userId});
  // The code that was just refused now works, so a mismatch of schools does not consume it.
  auto confirmed = confirm(secondCode);
  ASSERT_EQ(confirmed.status, 200u) << confirmed.body;
  EXPECT_TRUE(verified());
  // The address must be recorded under the school the code was sent for, not just mark the profile
  // as verified.
  EXPECT_EQ(backend().sql("select u.slug from public.verified_school_emails v join public.universities u "
                          "on u.id = v.university_id where v.user_id = $1",
                          {ivan.userId})[0][0],
            "ist");
}

// Covers a number, an array, a boolean and an object in place of text. Apart from its kind the
// value is often right, as with the number 246810, so a handler that converted it would be caught.
TEST(EdgeFunctions, BodyMembersOfTheWrongKindAreRefusedWith400) {
  auto judy = backend().signIn("judy@example.com");
  chooseSchool(judy, "nova-sbe");
  Headers as = Backend::as(judy);
  struct Case {
    std::string function;
    nlohmann::json body;
    Headers headers;
  };
  // demo-login counts a try before it reads the body, so its two cases here use up tries although
  // they end in 400.
  for (const Case& test : std::vector<Case>{
           {"verify-school-email", {{"action", 5}, {"email", "judy@novasbe.pt"}}, as},
           {"verify-school-email", {{"action", "send"}, {"email", {"judy@novasbe.pt"}}}, as},
           {"verify-school-email", {{"action", "confirm"}, {"email", "judy@novasbe.pt"}, {"code", 123456}}, as},
           {"demo-login", {{"email", reviewAddress}, {"code", 246810}}, Backend::anonymous()},
           {"demo-login", {{"email", true}, {"code", "246810"}}, Backend::anonymous()},
           {"friends", {{"action", 5}, {"email", "x@uni.example"}}, as},
           {"friends", {{"action", "invite"}, {"email", {{"address", "x@uni.example"}}}}, as},
       })
    // From an address of its own, so that the review login's tries of the other tests stay theirs.
    expectError(testing::HttpClient(backend().port(), "127.0.0.5")
                    .send("POST", "/functions/v1/" + test.function, test.headers, test.body.dump()),
                400, "invalid_body", test.function + " " + test.body.dump());
  // None of the refused calls may have stored a code on the way to its 400.
  EXPECT_EQ(*backend().sql("select count(*) from public.school_email_codes where user_id = $1", {judy.userId})[0][0],
            "0");
}

// Two users get identical data and one is deleted. The second shows that the deletes are limited
// to the caller and do not empty the tables or buckets.
TEST(EdgeFunctions, DeleteAccountRemovesTheUserTheirRowsAndTheirObjects) {
  auto heidi = backend().signIn("heidi@example.com");
  auto keeper = backend().signIn("keeper@example.com");
  auto http = backend().client();
  for (const auto* session : {&heidi, &keeper}) {
    Headers upload = Backend::as(*session);
    // Overwrites the last header, so this relies on Backend::as() ending with Content-Type.
    upload.back() = {"Content-Type", "image/jpeg"};
    upload.emplace_back("x-upsert", "true");
    for (const std::string bucket : {"avatars", "cards"}) {
      // The user's id is the first folder of the name, which is what the delete matches on for
      // these two buckets.
      std::string name = bucket == "avatars" ? "/avatar.jpg" : "/front.jpg";
      ASSERT_EQ(http.send("POST", "/storage/v1/object/" + bucket + "/" + session->userId + name, upload, "jpeg").status,
                200u);
    }
    ASSERT_EQ(http.send("POST", "/rest/v1/onboarding_answers", Backend::as(*session),
                        nlohmann::json{{"user_id", session->userId}, {"study", "Law"}}.dump())
                  .status,
              201u);
  }
  auto deleted = call("delete-account", Backend::as(heidi), nlohmann::json::object());
  ASSERT_EQ(deleted.status, 200u) << deleted.body;
  EXPECT_EQ(deleted.json()["status"], "deleted");

  struct Remains {
    std::string query;
    std::string heidi;
    std::string keeper;
  };
  // The last query counts two objects for the keeper, one in each bucket. The other three expect a
  // single row from sign-in or from the answers posted above.
  for (const Remains& check : std::vector<Remains>{
           {"select count(*) from auth.users where id = $1", "0", "1"},
           {"select count(*) from public.profiles where id = $1", "0", "1"},
           {"select count(*) from public.onboarding_answers where user_id = $1", "0", "1"},
           {"select count(*) from storage.objects where (storage.foldername(name))[1] = $1::text", "0", "2"},
       }) {
    EXPECT_EQ(*backend().sql(check.query, {heidi.userId})[0][0], check.heidi) << check.query;
    EXPECT_EQ(*backend().sql(check.query, {keeper.userId})[0][0], check.keeper) << check.query;
  }
  // The disk is checked apart from the rows, because deleteAccount ignores errors when removing
  // files and would still answer 200 with a photo left behind.
  auto storage = backend().dataFolder() / "storage";
  EXPECT_FALSE(std::filesystem::exists(storage / "avatars" / heidi.userId / "avatar.jpg"));
  EXPECT_FALSE(std::filesystem::exists(storage / "cards" / heidi.userId / "front.jpg"));
  EXPECT_TRUE(std::filesystem::exists(storage / "cards" / keeper.userId / "front.jpg"));
  // The deleted user's token no longer reaches anything of theirs: its session went with the user.
  EXPECT_EQ(call("delete-account", Backend::as(heidi), nlohmann::json::object()).status, 401u);
}

}  // namespace
}  // namespace quorvel::server
