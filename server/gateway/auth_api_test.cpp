#include "server/gateway/testing/backend_fixture.h"

#include <gtest/gtest.h>

namespace quorvel::server {
namespace {

using testing::Backend;

Backend& backend()
{
    return Backend::shared();
}

nlohmann::json post(const std::string& target, const nlohmann::json& body, unsigned expectedStatus)
{
    auto reply = backend().client().send("POST", target, Backend::anonymous(), body.dump());
    EXPECT_EQ(reply.status, expectedStatus) << target << " " << reply.body;
    return reply.body.empty() ? nlohmann::json() : reply.json();
}

TEST(AuthApi, CodeSignInGivesASessionAndTheProfileExists)
{
    post("/auth/v1/otp", {{"email", "Ana@Example.com"}, {"create_user", true}}, 200);
    std::string code = backend().latestCodeFor("ana@example.com");
    auto session = post("/auth/v1/verify", {{"type", "email"}, {"email", "ana@example.com"}, {"token", code}}, 200);
    EXPECT_EQ(session["token_type"], "bearer");
    EXPECT_EQ(session["expires_in"], 3600);
    EXPECT_TRUE(session["expires_at"].is_number());
    EXPECT_TRUE(session["refresh_token"].is_string());
    EXPECT_EQ(session["user"]["email"], "ana@example.com");
    EXPECT_EQ(session["user"]["aud"], "authenticated");

    auto profile = backend().sql("select email, accent, reminder_lead from public.profiles where id = $1",
                                 {session["user"]["id"].get<std::string>()});
    ASSERT_EQ(profile.size(), 1u);
    EXPECT_EQ(profile[0][0], "ana@example.com");
    EXPECT_EQ(profile[0][1], "coral");

    testing::Session signedIn{session["user"]["id"], "ana@example.com", session["access_token"], session["refresh_token"]};
    auto user = backend().client().send("GET", "/auth/v1/user", Backend::as(signedIn));
    ASSERT_EQ(user.status, 200u) << user.body;
    EXPECT_EQ(user.json()["id"], session["user"]["id"]);
}

TEST(AuthApi, CodesWorkOnceAndWrongOrExpiredCodesAreRefused)
{
    post("/auth/v1/otp", {{"email", "bea@example.com"}}, 200);
    std::string code = backend().latestCodeFor("bea@example.com");
    std::string wrong = code == "000000" ? "111111" : "000000";
    auto refused = post("/auth/v1/verify", {{"type", "email"}, {"email", "bea@example.com"}, {"token", wrong}}, 403);
    EXPECT_EQ(refused["error_code"], "otp_expired");
    EXPECT_EQ(refused["code"], 403);
    EXPECT_TRUE(refused["msg"].is_string());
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

TEST(AuthApi, FiveWrongTriesBurnTheCode)
{
    post("/auth/v1/otp", {{"email", "dan@example.com"}}, 200);
    std::string code = backend().latestCodeFor("dan@example.com");
    std::string wrong = code == "999999" ? "888888" : "999999";
    for (int attempt = 0; attempt < 5; ++attempt)
        post("/auth/v1/verify", {{"type", "email"}, {"email", "dan@example.com"}, {"token", wrong}}, 403);
    auto burnt = post("/auth/v1/verify", {{"type", "email"}, {"email", "dan@example.com"}, {"token", code}}, 403);
    EXPECT_EQ(burnt["error_code"], "otp_expired");
}

TEST(AuthApi, SendRefusals)
{
    struct Case {
        nlohmann::json body;
        unsigned status;
        std::string errorCode;
    };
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

TEST(AuthApi, WithoutSignUpKnownAndUnknownAddressesAnswerAlike)
{
    backend().signIn("kim@example.com");
    backend().signIn("lou@example.com");
    backend().sql("update auth.users set banned_until = now() + interval '1 day' where email = 'lou@example.com'");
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
    EXPECT_EQ(*backend().sql("select count(*) from auth.one_time_tokens t join auth.users u on u.id = t.user_id "
                             "where u.email in ('kim@example.com', 'lou@example.com')")[0][0],
              "1")
        << "one code for the account that may sign in, none for the suspended one";

    // Sign-up stays as it was: a second request at once is refused with its error code.
    auto again = backend().client().send("POST", "/auth/v1/otp", Backend::anonymous(),
                                         nlohmann::json{{"email", "kim@example.com"}, {"create_user", true}}.dump());
    EXPECT_EQ(again.status, 429u) << again.body;
    auto suspended = backend().client().send("POST", "/auth/v1/otp", Backend::anonymous(),
                                             nlohmann::json{{"email", "lou@example.com"}}.dump());
    EXPECT_EQ(suspended.json()["error_code"], "user_banned");
}

TEST(AuthApi, RefreshTokensWorkOnceAndReuseEndsTheSession)
{
    auto session = backend().signIn("fay@example.com");
    auto refreshed = post("/auth/v1/token?grant_type=refresh_token", {{"refresh_token", session.refreshToken}}, 200);
    EXPECT_NE(refreshed["refresh_token"], session.refreshToken);
    EXPECT_EQ(refreshed["user"]["id"], session.userId);

    auto reused = post("/auth/v1/token?grant_type=refresh_token", {{"refresh_token", session.refreshToken}}, 400);
    EXPECT_EQ(reused["error_code"], "refresh_token_already_used");
    auto next = post("/auth/v1/token?grant_type=refresh_token", {{"refresh_token", refreshed["refresh_token"]}}, 400);
    EXPECT_EQ(next["error_code"], "refresh_token_not_found") << "the reuse ended the whole session";
    auto unknown = post("/auth/v1/token?grant_type=refresh_token", {{"refresh_token", "made-up"}}, 400);
    EXPECT_EQ(unknown["error_code"], "refresh_token_not_found");
}

TEST(AuthApi, LogoutScopes)
{
    auto first = backend().signIn("gil@example.com");
    auto second = backend().signIn("gil@example.com");
    auto third = backend().signIn("gil@example.com");
    auto http = backend().client();

    EXPECT_EQ(http.send("POST", "/auth/v1/logout?scope=others", Backend::as(first)).status, 204u);
    EXPECT_EQ(http.send("GET", "/auth/v1/user", Backend::as(first)).status, 200u);
    auto gone = http.send("GET", "/auth/v1/user", Backend::as(second));
    EXPECT_EQ(gone.status, 403u);
    EXPECT_EQ(gone.json()["error_code"], "session_not_found");
    EXPECT_EQ(http.send("GET", "/auth/v1/user", Backend::as(third)).status, 403u);

    EXPECT_EQ(http.send("POST", "/auth/v1/logout?scope=local", Backend::as(first)).status, 204u);
    EXPECT_EQ(http.send("GET", "/auth/v1/user", Backend::as(first)).status, 403u);
    auto refresh = post("/auth/v1/token?grant_type=refresh_token", {{"refresh_token", first.refreshToken}}, 400);
    EXPECT_EQ(refresh["error_code"], "refresh_token_not_found");

    auto anonymous = http.send("POST", "/auth/v1/logout", Backend::anonymous());
    EXPECT_EQ(anonymous.status, 401u);
    EXPECT_EQ(anonymous.json()["error_code"], "no_authorization");
}

TEST(AuthApi, RequestsWithoutTheApiKeyAreRefused)
{
    auto reply = backend().client().send("POST", "/auth/v1/otp", {{"Content-Type", "application/json"}},
                                         R"({"email":"hal@example.com"})");
    EXPECT_EQ(reply.status, 401u);
    EXPECT_EQ(reply.json()["message"], "No API key found in request");
}

TEST(AuthApi, CodesAppearInTheOutboxAndNowhereElse)
{
    post("/auth/v1/otp", {{"email", "ivy@example.com"}}, 200);
    std::string code = backend().latestCodeFor("ivy@example.com");
    auto rows = backend().sql("select count(*) from auth.one_time_tokens where token_hash like '%' || $1 || '%'", {code});
    EXPECT_EQ(rows[0][0], "0") << "the database keeps only a keyed hash";
}

TEST(AuthApi, RequestRateLimitPerCaller)
{
    Backend limited({"--auth-requests-per-minute", "3"});
    auto http = limited.client();
    for (int attempt = 0; attempt < 3; ++attempt)
        http.send("POST", "/auth/v1/verify", Backend::anonymous(),
                  R"({"type":"email","email":"jo@example.com","token":"123456"})");
    auto limitedReply = http.send("POST", "/auth/v1/verify", Backend::anonymous(),
                                  R"({"type":"email","email":"jo@example.com","token":"123456"})");
    EXPECT_EQ(limitedReply.status, 429u);
    EXPECT_EQ(limitedReply.json()["error_code"], "over_request_rate_limit");
}

} // namespace
} // namespace quorvel::server
