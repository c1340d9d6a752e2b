/*
 * Tests the sign-in routes over HTTP against a running backend, with its database open to the
 * tests. A test asks for a code, reads it back with latestCodeFor and verifies it, then checks
 * replies, rows or the console log. Waiting is avoided by moving timestamps into the past with
 * SQL. Tests on the shared backend use different addresses to keep their accounts apart, but some
 * of their updates have no where clause and touch every row, so they must not run at the same
 * time. Tests that need other flags start a backend of their own.
 */
#include "server/gateway/crypto.h"
#include "server/gateway/testing/backend_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace quorvel::server {
namespace {

using testing::Backend;

Backend& backend() { return Backend::shared(); }

// Sends with the anonymous headers, so the API key is present but nobody is signed in. A wrong
// status is reported together with the reply body and the test goes on; an empty body comes back
// as a null JSON value.
nlohmann::json post(const std::string& target, const nlohmann::json& body, unsigned expectedStatus) {
  auto reply = backend().client().send("POST", target, Backend::anonymous(), body.dump());
  EXPECT_EQ(reply.status, expectedStatus) << target << " " << reply.body;
  return reply.body.empty() ? nlohmann::json() : reply.json();
}

TEST(AuthApi, CodeSignInGivesASessionAndTheProfileExists) {
  // The address goes in with capitals and is looked up in lower case from here on, which checks
  // that sendCode normalises it before storing and mailing.
  post("/auth/v1/otp", {{"email", "Ana@Example.com"}, {"create_user", true}}, 200);
  std::string code = backend().latestCodeFor("ana@example.com");
  auto session = post("/auth/v1/verify", {{"type", "email"}, {"email", "ana@example.com"}, {"token", code}}, 200);
  EXPECT_EQ(session["token_type"], "bearer");
  EXPECT_EQ(session["expires_in"], 3600);
  EXPECT_TRUE(session["expires_at"].is_number());
  EXPECT_TRUE(session["refresh_token"].is_string());
  EXPECT_EQ(session["user"]["email"], "ana@example.com");
  EXPECT_EQ(session["user"]["aud"], "authenticated");

  // The test never creates a profile, so finding exactly one row shows that making the user made
  // the profile too.
  auto profile = backend().sql("select email, accent, reminder_lead from public.profiles where id = $1",
                               {session["user"]["id"].get<std::string>()});
  ASSERT_EQ(profile.size(), 1u);
  EXPECT_EQ(profile[0][0], "ana@example.com");
  EXPECT_EQ(profile[0][1], "coral");

  // Built from the verify reply, so the request below shows that the access token just issued is
  // accepted.
  testing::Session signedIn{session["user"]["id"], "ana@example.com", session["access_token"],
                            session["refresh_token"]};
  auto user = backend().client().send("GET", "/auth/v1/user", Backend::as(signedIn));
  ASSERT_EQ(user.status, 200u) << user.body;
  EXPECT_EQ(user.json()["id"], session["user"]["id"]);
}

TEST(AuthApi, CodesWorkOnceAndWrongOrExpiredCodesAreRefused) {
  post("/auth/v1/otp", {{"email", "bea@example.com"}}, 200);
  std::string code = backend().latestCodeFor("bea@example.com");
  // The wrong code has to differ from the real one, which could itself be "000000"; in that case
  // "111111" is used.
  std::string wrong = code == "000000" ? "111111" : "000000";
  auto refused = post("/auth/v1/verify", {{"type", "email"}, {"email", "bea@example.com"}, {"token", wrong}}, 403);
  EXPECT_EQ(refused["error_code"], "otp_expired");
  EXPECT_EQ(refused["code"], 403);
  EXPECT_TRUE(refused["msg"].is_string());
  // The right code still works after the wrong guess above, and the same code is then refused on
  // its second use with the same error as a wrong one.
  post("/auth/v1/verify", {{"type", "email"}, {"email", "bea@example.com"}, {"token", code}}, 200);
  auto reused = post("/auth/v1/verify", {{"type", "email"}, {"email", "bea@example.com"}, {"token", code}}, 403);
  EXPECT_EQ(reused["error_code"], "otp_expired");

  // A code past its time, without waiting: move its expiry into the past.
  backend().sql("delete from auth.one_time_tokens");
  post("/auth/v1/otp", {{"email", "cai@example.com"}}, 200);
  std::string late = backend().latestCodeFor("cai@example.com");
  backend().sql("update auth.one_time_tokens set expires_at = now() - interval '1 second'");
  auto expired = post("/auth/v1/verify", {{"type", "email"}, {"email", "cai@example.com"}, {"token", late}}, 403);
  EXPECT_EQ(expired["error_code"], "otp_expired");
}

nlohmann::json guess(const std::string& email, const std::string& code, unsigned expectedStatus) {
  return post("/auth/v1/verify", {{"type", "email"}, {"email", email}, {"token", code}}, expectedStatus);
}

// Gives a well-formed code that is certain to be wrong: "999999", or "888888" when the real code
// is "999999".
std::string otherThan(const std::string& code) { return code == "999999" ? "888888" : "999999"; }

// Lets the resend interval pass without waiting, and sends the next code.
std::string nextCode(const std::string& email) {
  // Ages every stored code, not just this account's, by a second more than a minute. Without it
  // the request below would get 429 instead of 200.
  backend().sql("update auth.one_time_tokens set created_at = created_at - interval '61 seconds'");
  post("/auth/v1/otp", {{"email", email}}, 200);
  return backend().latestCodeFor(email);
}

TEST(AuthApi, WrongGuessesSpendOneBudgetPerAccountAcrossCodesAndNeverTheCode) {
  const std::string email = "dan@example.com";
  post("/auth/v1/otp", {{"email", email}}, 200);
  std::string first = backend().latestCodeFor(email);
  // Four wrong guesses fall on the first code and the fifth on the second. If each code had a
  // budget of its own, the right code would still be accepted after that; the 429 shows that the
  // count belongs to the account.
  for (int attempt = 0; attempt < 4; ++attempt) guess(email, otherThan(first), 403);
  std::string second = nextCode(email);
  // If both codes happened to be equal, the guesses would no longer be spread over two codes, so
  // the test stops here.
  ASSERT_NE(second, first);
  guess(email, otherThan(second), 403);

  // Five wrong guesses over two codes: the account waits, even with the right code.
  auto locked = guess(email, second, 429);
  EXPECT_EQ(locked["error_code"], "over_request_rate_limit");
  EXPECT_NE(locked["msg"].get<std::string>().find("after 60 seconds"), std::string::npos) << locked;
  guess(email, otherThan(second), 429);
  // A new code can be requested while the account is locked, but it does not lift the lock: the
  // right third code is still answered with 429.
  std::string third = nextCode(email);
  guess(email, third, 429);

  // Once the minute has passed, the owner's code still works: no guess spent it.
  backend().sql("update private.failed_code_guesses set last_failure_at = now() - interval '61 seconds'");
  auto session = guess(email, third, 200);
  EXPECT_EQ(session["user"]["email"], email);
  // Joined through the user's address, since the guesses are stored by user id. No row may remain
  // after the successful sign-in.
  EXPECT_EQ(backend().sql("select count(*) from private.failed_code_guesses g join auth.users u on u.id = g.user_id "
                          "where u.email = $1",
                          {email})[0][0],
            "0")
      << "a sign-in forgets the wrong guesses";
}

TEST(AuthApi, EachWrongGuessPastTheFreeOnesDoublesTheWaitUpToAnHour) {
  const std::string email = "dee@example.com";
  post("/auth/v1/otp", {{"email", email}}, 200);
  std::string code = backend().latestCodeFor(email);
  // Five wrong guesses are answered with 403; the fifth starts the first wait of 60 seconds.
  for (int attempt = 0; attempt < 5; ++attempt) guess(email, otherThan(code), 403);
  // The wait doubles from 60 up to 1920. The next step would be 3840 but is capped at 3600, and
  // the second 3600 shows that it stays there.
  for (int wait : {60, 120, 240, 480, 960, 1920, 3600, 3600}) {
    // A guess during the wait is refused and does not count: the wait grows only with the 403 at
    // the end of each round. In verify this is the branch that rolls back.
    auto locked = guess(email, otherThan(code), 429);
    EXPECT_NE(locked["msg"].get<std::string>().find("after " + std::to_string(wait) + " seconds"), std::string::npos)
        << locked;
    // Moves the last failure back by exactly the current wait, so the next wrong guess is judged
    // again, gets 403 and starts the following wait.
    backend().sql(
        "update private.failed_code_guesses set last_failure_at = last_failure_at - make_interval(secs => $1::int)",
        {std::to_string(wait)});
    guess(email, otherThan(code), 403);
  }
  // A day without wrong guesses forgets them.
  backend().sql("update private.failed_code_guesses set last_failure_at = now() - interval '25 hours'");
  // Four guesses are needed to prove the count is gone. With the old count kept, the first would
  // pass because the hour is over, but it would start a new wait and the second would get 429.
  // Four also stays below the five that lock the account.
  for (int attempt = 0; attempt < 4; ++attempt) guess(email, otherThan(code), 403);
  guess(email, code, 200);
}

TEST(AuthApi, SendRefusals) {
  struct Case {
    nlohmann::json body;
    unsigned status;
    std::string errorCode;
  };
  // Gives this address a fresh code, so that the third case below is a repeat within the resend
  // interval. The first two cases are refused on the address alone, before any account is looked
  // up.
  post("/auth/v1/otp", {{"email", "eve@example.com"}}, 200);
  for (const Case& item : std::vector<Case>{
           {{{"email", "not-an-address"}}, 400, "validation_failed"},
           {{{"email", "x@mailinator.com"}}, 400, "email_address_invalid"},
           {{{"email", "eve@example.com"}}, 429, "over_email_send_rate_limit"},
       }) {
    auto reply = post("/auth/v1/otp", item.body, item.status);
    EXPECT_EQ(reply["error_code"], item.errorCode) << item.body.dump();
  }
  auto temporary = post("/auth/v1/otp", {{"email", "y@yopmail.com"}}, 400);
  EXPECT_NE(temporary["msg"].get<std::string>().find("temporary email"), std::string::npos);
}

TEST(AuthApi, WithoutSignUpKnownAndUnknownAddressesAnswerAlike) {
  backend().signIn("kim@example.com");
  backend().signIn("lou@example.com");
  // Leaves one active and one suspended account, to be compared with an address that has none.
  backend().sql("update auth.users set banned_until = now() + interval '1 day' where email = 'lou@example.com'");
  // Sends directly instead of through post, because the checks compare the raw reply text and not
  // only the parsed JSON.
  auto ask = [](const std::string& email) {
    return backend().client().send("POST", "/auth/v1/otp", Backend::anonymous(),
                                   nlohmann::json{{"email", email}, {"create_user", false}}.dump());
  };
  // Twice each: a second request within the minute is the one that used to tell them apart.
  for (int round = 0; round < 2; ++round)
    for (const char* email : {"kim@example.com", "lou@example.com", "nobody.kim@example.com"}) {
      auto reply = ask(email);
      EXPECT_EQ(reply.status, 200u) << email << " round " << round << ": " << reply.body;
      EXPECT_EQ(reply.body, "{}") << email << " round " << round;
    }
  EXPECT_EQ(backend().latestCodeFor("kim@example.com").size(), 6u) << "the account got its code";
  EXPECT_EQ(*backend().sql("select count(*) from auth.users where email = 'nobody.kim@example.com'")[0][0], "0")
      << "no account was made";
  // The second round adds nothing: kim's repeat comes too soon, yet is answered like the first.
  // That leaves one row for kim and none for lou.
  EXPECT_EQ(*backend().sql("select count(*) from auth.one_time_tokens t join auth.users u on u.id = t.user_id "
                           "where u.email in ('kim@example.com', 'lou@example.com')")[0][0],
            "1")
      << "one code for the account that may sign in, none for the suspended one";

  // Sign-up stays as it was: a second request at once is refused with its error code.
  auto again = backend().client().send("POST", "/auth/v1/otp", Backend::anonymous(),
                                       nlohmann::json{{"email", "kim@example.com"}, {"create_user", true}}.dump());
  // The code sent to kim in the first round is still recent, so the same early request that was
  // hidden with create_user false is now reported.
  EXPECT_EQ(again.status, 429u) << again.body;
  auto suspended = backend().client().send("POST", "/auth/v1/otp", Backend::anonymous(),
                                           nlohmann::json{{"email", "lou@example.com"}}.dump());
  // Leaving create_user out counts as sign-up, so the suspension shows in the error code.
  EXPECT_EQ(suspended.json()["error_code"], "user_banned");
}

TEST(AuthApi, RefreshTokensWorkOnceAndReuseEndsTheSession) {
  auto session = backend().signIn("fay@example.com");
  auto refreshed = post("/auth/v1/token?grant_type=refresh_token", {{"refresh_token", session.refreshToken}}, 200);
  EXPECT_NE(refreshed["refresh_token"], session.refreshToken);
  EXPECT_EQ(refreshed["user"]["id"], session.userId);

  // The token was exchanged above, so using it a second time is treated as reuse. That also ends
  // the session, and the newer token, never used so far, is refused in the next request just like
  // the made-up one.
  auto reused = post("/auth/v1/token?grant_type=refresh_token", {{"refresh_token", session.refreshToken}}, 400);
  EXPECT_EQ(reused["error_code"], "refresh_token_already_used");
  auto next = post("/auth/v1/token?grant_type=refresh_token", {{"refresh_token", refreshed["refresh_token"]}}, 400);
  EXPECT_EQ(next["error_code"], "refresh_token_not_found") << "the reuse ended the whole session";
  auto unknown = post("/auth/v1/token?grant_type=refresh_token", {{"refresh_token", "made-up"}}, 400);
  EXPECT_EQ(unknown["error_code"], "refresh_token_not_found");
}

TEST(AuthApi, LogoutScopes) {
  auto first = backend().signIn("gil@example.com");
  auto second = backend().signIn("gil@example.com");
  auto third = backend().signIn("gil@example.com");
  auto http = backend().client();

  // The first session is the caller and has to survive, because it also makes the local logout
  // further down. Ending the others must leave it at 200 while the second and third get 403.
  EXPECT_EQ(http.send("POST", "/auth/v1/logout?scope=others", Backend::as(first)).status, 204u);
  EXPECT_EQ(http.send("GET", "/auth/v1/user", Backend::as(first)).status, 200u);
  auto gone = http.send("GET", "/auth/v1/user", Backend::as(second));
  EXPECT_EQ(gone.status, 403u);
  EXPECT_EQ(gone.json()["error_code"], "session_not_found");
  EXPECT_EQ(http.send("GET", "/auth/v1/user", Backend::as(third)).status, 403u);

  EXPECT_EQ(http.send("POST", "/auth/v1/logout?scope=local", Backend::as(first)).status, 204u);
  EXPECT_EQ(http.send("GET", "/auth/v1/user", Backend::as(first)).status, 403u);
  // Ending a session also ends its refresh token, so the client cannot get back in with it.
  auto refresh = post("/auth/v1/token?grant_type=refresh_token", {{"refresh_token", first.refreshToken}}, 400);
  EXPECT_EQ(refresh["error_code"], "refresh_token_not_found");

  // An anonymous caller has the API key but no signed-in identity, hence 401 here instead of the
  // 403 for an ended session.
  auto anonymous = http.send("POST", "/auth/v1/logout", Backend::anonymous());
  EXPECT_EQ(anonymous.status, 401u);
  EXPECT_EQ(anonymous.json()["error_code"], "no_authorization");
}

TEST(AuthApi, RequestsWithoutTheApiKeyAreRefused) {
  // The headers are written out by hand because the helpers used elsewhere would add the API key.
  auto reply = backend().client().send("POST", "/auth/v1/otp", {{"Content-Type", "application/json"}},
                                       R"({"email":"hal@example.com"})");
  EXPECT_EQ(reply.status, 401u);
  EXPECT_EQ(reply.json()["message"], "No API key found in request");
}

// Reads the whole log of the given backend. A file that cannot be opened gives an empty string
// rather than an error, so a check that some text is absent proves little without one that other
// text is present.
std::string consoleOf(const Backend& service) {
  std::ifstream input(service.dataFolder() / "gateway.log");
  std::stringstream text;
  text << input.rdbuf();
  return text.str();
}

TEST(AuthApi, CodesAppearInTheOutboxAndNowhereElse) {
  post("/auth/v1/otp", {{"email", "ivy@example.com"}}, 200);
  std::string code = backend().latestCodeFor("ivy@example.com");
  // Searches for the code anywhere inside the stored hash, so a code kept with a prefix or suffix
  // would be found too.
  auto rows = backend().sql("select count(*) from auth.one_time_tokens where token_hash like '%' || $1 || '%'", {code});
  EXPECT_EQ(rows[0][0], "0") << "the database keeps only a keyed hash";
  EXPECT_NE(consoleOf(backend()).find("[outbox] sign-in code for ivy@example.com ("), std::string::npos)
      << "the console tells of the mail, without its code";

  // With this flag the console does show the code. The line then reads address, colon, code, where
  // the default above goes straight from the address to the bracket.
  Backend development({"--print-codes"});
  development.signIn("ivy@example.com");
  std::string printed =
      "[outbox] sign-in code for ivy@example.com: " + development.latestCodeFor("ivy@example.com") + " (";
  EXPECT_NE(consoleOf(development).find(printed), std::string::npos) << consoleOf(development);
}

TEST(AuthApi, ARequestCannotForgeConsoleLines) {
  const std::string forged = "[outbox] sign-in code for kai@example.com: 123456";
  // The path carries an encoded carriage return and line feed, then the forged text, an escape
  // sequence that clears a terminal, and the Unicode line separator U+2028. Each could break or
  // hide a log line if printed as it is.
  auto reply = backend().client().send("GET", "/rest/v1/x%0D%0A" + testing::encode(forged) + "%1B%5B2J%E2%80%A8",
                                       Backend::anonymous());
  EXPECT_EQ(reply.status, 404u);
  std::string console = consoleOf(backend());
  EXPECT_EQ(console.find("\n" + forged), std::string::npos) << console;
  // The request must appear on one line with its control characters written as visible escapes.
  // This also keeps the check above from passing just because nothing was logged.
  EXPECT_NE(console.find("[gateway] GET /rest/v1/x\\r\\n" + forged + "\\u001b[2J\\u2028 404"), std::string::npos)
      << console;
}

TEST(AuthApi, RequestRateLimitPerCaller) {
  Backend limited({"--auth-requests-per-minute", "3"});
  auto http = limited.client();
  // No code was ever sent to this address, so these requests fail, but they still use up the limit
  // of three because it is counted before the body is read. The fourth gets 429.
  for (int attempt = 0; attempt < 3; ++attempt)
    http.send("POST", "/auth/v1/verify", Backend::anonymous(),
              R"({"type":"email","email":"jo@example.com","token":"123456"})");
  auto limitedReply = http.send("POST", "/auth/v1/verify", Backend::anonymous(),
                                R"({"type":"email","email":"jo@example.com","token":"123456"})");
  EXPECT_EQ(limitedReply.status, 429u);
  EXPECT_EQ(limitedReply.json()["error_code"], "over_request_rate_limit");
}

TEST(AuthApi, RefreshesHaveALimitOfTheirOwn) {
  Backend limited({"--auth-requests-per-minute", "2", "--refresh-requests-per-minute", "3"});
  auto http = limited.client();
  // Signing in takes one otp and one verify request, which uses up the limit of two. The refreshes
  // below succeed all the same, so they are counted separately.
  auto session = limited.signIn("kit@example.com");
  auto signInLimited = http.send("POST", "/auth/v1/otp", Backend::anonymous(), R"({"email":"kit@example.com"})");
  EXPECT_EQ(signInLimited.status, 429u) << "the sign-in requests are used up";

  auto refresh = [&](const std::string& token) {
    return http.send("POST", "/auth/v1/token?grant_type=refresh_token", Backend::anonymous(),
                     nlohmann::json{{"refresh_token", token}}.dump());
  };
  std::string token = session.refreshToken;
  for (int turn = 0; turn < 3; ++turn) {
    auto reply = refresh(token);
    ASSERT_EQ(reply.status, 200u) << "refresh " << turn << ": " << reply.body;
    // Each refresh token works once, so every turn has to go on with the one it just received.
    // After three turns the limit is reached and this variable holds a token not yet used.
    token = reply.json()["refresh_token"];
  }
  auto refused = refresh(token);
  EXPECT_EQ(refused.status, 429u);
  EXPECT_EQ(refused.json()["error_code"], "over_request_rate_limit");
  // The table stores the SHA-256 of the token in hex, so the row is found by hashing the token
  // again. PostgreSQL writes false as "f".
  auto kept = limited.sql("select revoked from auth.refresh_tokens where token_hash = $1", {sha256Hex(token)});
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0][0], "f") << "a refused refresh leaves the token usable";
}

}  // namespace
}  // namespace quorvel::server
