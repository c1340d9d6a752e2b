// Replies the real service would never send, from a loopback server: each must end the
// call with a decoding or transport error, never a crash or a partly filled value.
#include <gtest/gtest.h>

#include "backend/backend_client.h"
#include "backend/menu_row.h"
#include "backend/profile_records.h"
#include "backend/testing/backend_test_environment.h"
#include "model/json_fields.h"
#include "platform/http/testing/loopback_server.h"
#include "platform/runtime/testing/run_task.h"

namespace quorvel {
namespace {

struct SignedInAuthService : BackendTest {
  // A stored session far from expiry, so no refresh is attempted.
  std::unique_ptr<AuthService> signedIn(const std::string& url) {
    // The session is saved before the service is built, so that the service finds it in the
    // keychain and starts signed in. Each call overwrites the item that an earlier case left.
    keychain::save(
        sessionItem,
        encodeAuthSession({"access", "refresh", 4e9, {"5f0c6f1e-2b1a-4c3d-9e8f-0a1b2c3d4e5f", "ana@uni.example"}}));
    return std::make_unique<AuthService>(configurationFor(url, "key"));
  }
};

// The handler holds its own copies of status and body, because the server calls it after this
// function and its arguments are gone. It answers every readable request alike, whatever the path,
// so a test's outcome depends on the reply alone.
LoopbackServer::Handler replyingWith(int status, std::string body) {
  return [status, body](LoopbackConnection& connection) {
    if (connection.readRequest()) connection.respond(status, body, {{"Content-Type", "application/json"}});
  };
}

// Runs the call and hands back what it threw, or a null pointer when it returned normally. The
// tests therefore check the pointer first: a null one means the malformed reply was accepted.
template <class Call>
std::exception_ptr failureOf(Call call) {
  try {
    call();
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

// An exception_ptr can't be inspected directly, so the exception is thrown again and sorted by the
// catch clauses. The pointer must not be null, since rethrowing a null one is undefined; callers
// write "error && isDecodingError(error)" for that reason.
bool isDecodingError(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const json::DecodingError&) {
    return true;
  } catch (...) {
    return false;
  }
}

struct MalformedCase {
  const char* reply;
  // Printed when an expectation fails, as the cases of one loop share the same expectations and
  // could not be told apart otherwise.
  const char* why;
};

TEST_F(SignedInAuthService, ProfileRepliesThatBreakTheRowAreDecodingErrors) {
  // A complete row that must decode. It is sent last, to show that the cases fail for their own
  // defect and not for something the full rows have in common.
  const std::string good =
      R"({"id":"5f0c6f1e-2b1a-4c3d-9e8f-0a1b2c3d4e5f","email":"a@b.c","accent":"sky","reminders":true,)"
      R"("reminder_lead":"10","show_offers":false,"outside_eurozone":false,"live_updates":true,)"
      R"("share_mode":"free","paused":false,"same_class_alert":true,"universities":null})";
  // The first five replies fail as a whole or lack keys. Each of the others is the good row with
  // one wrong value, so that a decoder that stops checking that member is caught by its own case.
  const std::vector<MalformedCase> cases = {
      {"", "an empty body"},
      {"{\"id\":", "a truncated object"},
      {"[]", "an array"},
      {"<html>oops</html>", "not JSON"},
      {R"({"id":"5f0c6f1e-2b1a-4c3d-9e8f-0a1b2c3d4e5f"})", "missing required keys"},
      {R"({"id":"not-a-uuid","email":"a@b.c","accent":"sky","reminders":true,"reminder_lead":"10","show_offers":false,"outside_eurozone":false,"live_updates":true,"share_mode":"free","paused":false,"same_class_alert":true})",
       "an id that is no UUID"},
      {R"({"id":"5f0c6f1e-2b1a-4c3d-9e8f-0a1b2c3d4e5f","email":"a@b.c","accent":"sky","reminders":true,"reminder_lead":null,"show_offers":false,"outside_eurozone":false,"live_updates":true,"share_mode":"free","paused":false,"same_class_alert":true})",
       "a null reminder_lead"},
      {R"({"id":"5f0c6f1e-2b1a-4c3d-9e8f-0a1b2c3d4e5f","email":"a@b.c","accent":"sky","reminders":"yes","reminder_lead":"10","show_offers":false,"outside_eurozone":false,"live_updates":true,"share_mode":"free","paused":false,"same_class_alert":true})",
       "a text where a Boolean belongs"},
      {R"({"id":"5f0c6f1e-2b1a-4c3d-9e8f-0a1b2c3d4e5f","email":"a@b.c","accent":"sky","reminders":true,"reminder_lead":"10","show_offers":false,"outside_eurozone":false,"live_updates":true,"share_mode":"free","paused":false,"same_class_alert":true,"universities":{"slug":"x"}})",
       "a school without a name"},
  };
  for (const MalformedCase& malformed : cases) {
    // Status 200 matters here: an error status would make the call fail before the body is decoded
    // as a profile, and the case would prove nothing about the row.
    LoopbackServer server(replyingWith(200, malformed.reply));
    auto auth = signedIn(server.url(""));
    const std::exception_ptr error = failureOf([&] { runTask(auth->fetchProfile()); });
    EXPECT_TRUE(error && isDecodingError(error)) << malformed.why;
  }
  LoopbackServer server(replyingWith(200, good));
  auto auth = signedIn(server.url(""));
  const ProfileRow row = runTask(auth->fetchProfile());
  EXPECT_EQ(row.shareMode, "free");
  // A null "universities" counts as no schools and is no error, whereas the object without a name
  // in the last case above fails the whole profile.
  EXPECT_EQ(row.universities, std::nullopt);
}

TEST_F(SignedInAuthService, ListRepliesWithOneBadRowFailWhole) {
  // The second case starts with a valid soup row and breaks only in the next one; the call must
  // throw and not return the soup alone. The text "1" and the fraction 1.5 show that a position is
  // neither converted nor rounded.
  const std::vector<MalformedCase> menuCases = {
      {R"({"date":"2025-03-03"})", "an object instead of a list"},
      {R"([{"date":"2025-03-03","kind":"soup","position":1,"name_pt":"Sopa"},{"date":"2025-03-03","kind":"main","position":2}])",
       "a second row without name_pt"},
      {R"([{"date":"2025-03-03","kind":"soup","position":"1","name_pt":"Sopa"}])", "a position as text"},
      {R"([{"date":"2025-03-03","kind":"soup","position":1.5,"name_pt":"Sopa"}])", "a fractional position"},
      {R"([{"date":"2025-03-03","kind":"soup","position":1,"name_pt":"Sopa"})", "a truncated list"},
  };
  for (const MalformedCase& malformed : menuCases) {
    LoopbackServer server(replyingWith(200, malformed.reply));
    auto auth = signedIn(server.url(""));
    const std::exception_ptr error = failureOf([&] { runTask(auth->fetchMenu("2025-03-01")); });
    EXPECT_TRUE(error && isDecodingError(error)) << malformed.why;
  }
  // These rows go through decodeMeetupReminderRow. Its "leads" must be a list of integers, so
  // ["10"] fails where [10] would pass, and the id must be a text, so 42 fails even with good
  // leads.
  const std::vector<MalformedCase> reminderCases = {
      {R"([{"meetup_id":"5f0c6f1e-2b1a-4c3d-9e8f-0a1b2c3d4e5f"}])", "a row without leads"},
      {R"([{"meetup_id":"5f0c6f1e-2b1a-4c3d-9e8f-0a1b2c3d4e5f","leads":null}])", "null leads"},
      {R"([{"meetup_id":"5f0c6f1e-2b1a-4c3d-9e8f-0a1b2c3d4e5f","leads":["10"]}])", "leads as texts"},
      {R"([{"meetup_id":42,"leads":[10]}])", "a number as the meetup id"},
  };
  for (const MalformedCase& malformed : reminderCases) {
    LoopbackServer server(replyingWith(200, malformed.reply));
    auto auth = signedIn(server.url(""));
    const std::exception_ptr error = failureOf([&] { runTask(auth->fetchMeetupReminders()); });
    EXPECT_TRUE(error && isDecodingError(error)) << malformed.why;
  }
}

TEST_F(SignedInAuthService, SessionRepliesThatAreNotSessionsChangeNothing) {
  const std::vector<MalformedCase> cases = {
      {"", "an empty body"},
      {R"({"access_token":"a","refresh_token":"r","expires_in":3600})", "no user"},
      {R"({"access_token":"a","refresh_token":"r","expires_in":"soon","user":{"id":"u"}})", "a text lifetime"},
      {R"({"access_token":"a","user":{"id":"u"},"expires_in":3600})", "no refresh token"},
      {R"({"access_token":"a","refresh_token":"r","expires_in":3600,"user":{"id":"u")", "a truncated object"},
  };
  // Clearing the item once is enough: each round expects the keychain to be still empty at its
  // end, which is also the state the next round needs to start signed out.
  keychain::remove(sessionItem);
  for (const MalformedCase& malformed : cases) {
    LoopbackServer server(replyingWith(200, malformed.reply));
    // Built directly and not with signedIn(), which would store a session and make the two checks
    // for an absent user and an empty keychain fail.
    AuthService auth(configurationFor(server.url(""), "key"));
    const std::exception_ptr error = failureOf([&] { runTask(auth.verifyCode("123456", "ana@uni.example")); });
    EXPECT_TRUE(error && isDecodingError(error)) << malformed.why;
    EXPECT_EQ(auth.userID().get(), std::nullopt) << malformed.why;
    // Nothing may be stored from a reply that fails to decode, or the next launch would start from
    // a session that this call reported as an error.
    EXPECT_EQ(keychain::copy(sessionItem), std::nullopt) << malformed.why;
  }
}

// A user id is a UUID or nothing: an empty or foreign id, stored by a launch that
// accepted it or sent by the service, never makes a fresh service look signed in.
TEST_F(SignedInAuthService, AUserIdThatIsNoUUIDSignsNobodyIn) {
  // The stored form has "expires_at", a point in time, where the service's replies have
  // "expires_in", a duration. With 4e9 the session is far from expiry, so only the id can be the
  // reason for refusing it.
  const std::vector<MalformedCase> storedCases = {
      {R"({"access_token":"a","refresh_token":"r","expires_at":4e9,"user":{"id":""}})", "an empty id"},
      {R"({"access_token":"a","refresh_token":"r","expires_at":4e9,"user":{"id":"u","email":"a@b.c"}})",
       "an id that is no UUID"},
      {R"({"access_token":"a","refresh_token":"r","expires_at":4e9,"user":{"id":null}})", "a null id"},
  };
  for (const MalformedCase& stored : storedCases) {
    keychain::save(sessionItem, stored.reply);
    // No server is started for this loop. The checks look at the state right after construction,
    // which comes from the keychain item saved just before.
    AuthService auth(configurationFor("http://127.0.0.1:9", "key"));
    EXPECT_EQ(auth.userID().get(), std::nullopt) << stored.why;
    EXPECT_EQ(auth.email().get(), std::nullopt) << stored.why;
    // The client must have dropped the session too; an empty user id beside a client that still
    // holds the tokens would leave the two in disagreement.
    EXPECT_EQ(auth.client().auth().currentSession(), std::nullopt) << stored.why;
  }

  const std::vector<MalformedCase> replyCases = {
      {R"({"id":""})", "a bare user with an empty id"},
      {R"({"access_token":"a","refresh_token":"r","expires_in":3600,"user":{"id":""}})", "a session with an empty id"},
  };
  // The loop above may have left its last stored case in the keychain, which would make the check
  // for an empty item fail whatever verifyCode did.
  keychain::remove(sessionItem);
  for (const MalformedCase& malformed : replyCases) {
    LoopbackServer server(replyingWith(200, malformed.reply));
    AuthService auth(configurationFor(server.url(""), "key"));
    const std::exception_ptr error = failureOf([&] { runTask(auth.verifyCode("123456", "ana@uni.example")); });
    EXPECT_TRUE(error && isDecodingError(error)) << malformed.why;
    EXPECT_EQ(auth.userID().get(), std::nullopt) << malformed.why;
    EXPECT_EQ(keychain::copy(sessionItem), std::nullopt) << malformed.why;
  }
}

TEST_F(SignedInAuthService, ErrorRepliesOfEveryFamilyKeepTheServiceCodes) {
  struct ErrorCase {
    int status;
    const char* body;
    // Empty when the body gives no code; the error must then still carry the HTTP status.
    std::string expectedCode;
  };
  // The code sits under a different key in each family. In the first body "code" is the number 403
  // and the text in "error_code" wins; in the second "code" is itself the text; the third has only
  // "error". The HTML page yields no code, yet must still surface as an AuthError and not as a
  // decoding error.
  const std::vector<ErrorCase> authCases = {
      {403, R"({"code":403,"error_code":"otp_expired","msg":"Token has expired or is invalid"})", "otp_expired"},
      {429, R"({"code":"over_email_send_rate_limit","message":"slow down"})", "over_email_send_rate_limit"},
      {400, R"({"error":"invalid_grant","error_description":"bad"})", "invalid_grant"},
      {502, "<html>Bad gateway</html>", ""},
  };
  keychain::remove(sessionItem);
  for (const ErrorCase& errorCase : authCases) {
    LoopbackServer server(replyingWith(errorCase.status, errorCase.body));
    AuthService auth(configurationFor(server.url(""), "key"));
    try {
      runTask(auth.sendCode("ana@uni.example"));
      // Reached only when the call did not throw. An exception of another type passes the catch
      // below and fails the test as well.
      ADD_FAILURE() << errorCase.body;
    } catch (const AuthError& error) {
      EXPECT_EQ(error.status, errorCase.status);
      EXPECT_EQ(error.errorCode, errorCase.expectedCode) << errorCase.body;
    }
  }
  // In the first body the code is the text in "error", not the "403" in "statusCode". The
  // truncated body must give a StorageError with status 500 and an empty code.
  const std::vector<ErrorCase> storageCases = {
      {403, R"({"statusCode":"403","error":"Unauthorized","message":"new row violates row-level security policy"})",
       "Unauthorized"},
      {404, R"({"code":"NoSuchKey","message":"Object not found"})", "NoSuchKey"},
      {500, "truncated {", ""},
  };
  for (const ErrorCase& errorCase : storageCases) {
    LoopbackServer server(replyingWith(errorCase.status, errorCase.body));
    auto auth = signedIn(server.url(""));
    try {
      runTask(auth->downloadAvatar("a/avatar.jpg"));
      ADD_FAILURE() << errorCase.body;
    } catch (const StorageError& error) {
      EXPECT_EQ(error.status, errorCase.status);
      EXPECT_EQ(error.code, errorCase.expectedCode) << errorCase.body;
    }
  }
}

}  // namespace
}  // namespace quorvel
