// What another user, an anonymous caller or a forged request can reach: only
// their own rows and objects, and errors that change nothing.

#include "server/gateway/gateway.h"
#include "server/gateway/testing/backend_fixture.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <boost/asio/io_context.hpp>

namespace quorvel::server {
namespace {

using testing::Backend;
using testing::encode;
using testing::Headers;

Backend& backend() { return Backend::shared(); }

// Ids go into request bodies and filters in upper case, while countOf uses the session's own form,
// so the tests also need ids to match as uuid values and not as text.
std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The account whose data the tests try to reach. The fixed meetup id is kept here because the
// reminder is stored under it and a later test deletes by it.
struct Victim {
  testing::Session session;
  std::string meetup = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
};

// Fills the victim's rows through the public API with the victim's own token, so they exist under
// the same policies the tests probe. The upload alone is checked here; a row that failed to insert
// shows up later, when countOf gives "0" instead of "1".
Victim prepareVictim() {
  Victim victim{backend().signIn("victim@example.com")};
  auto http = backend().client();
  Headers headers = Backend::as(victim.session);
  std::string id = upper(victim.session.userId);
  http.send("POST", "/rest/v1/onboarding_answers", headers,
            nlohmann::json{{"user_id", id}, {"study", "Law"}, {"skipped", false}}.dump());
  http.send("POST", "/rest/v1/student_cards", headers,
            nlohmann::json{{"user_id", id}, {"name", "V"}, {"number", "7"}, {"front_path", "f"}}.dump());
  http.send("POST", "/rest/v1/meetup_reminders", headers,
            nlohmann::json{{"user_id", id}, {"meetup_id", victim.meetup}, {"leads", {30}}}.dump());
  http.send("POST", "/rest/v1/rpc/set_locker_code", headers, R"({"p_code":"1234"})");
  Headers upload = headers;
  // Replaces the last header instead of adding one, so this counts on Backend::as putting the
  // content type at the end.
  upload.back() = {"Content-Type", "image/jpeg"};
  upload.emplace_back("x-upsert", "true");
  auto stored =
      http.send("POST", "/storage/v1/object/cards/" + victim.session.userId + "/front.jpg", upload, "secret-bytes");
  EXPECT_EQ(stored.status, 200u) << stored.body;
  return victim;
}

// Prepared on the first call and then shared by the tests in this process, so a test must leave
// these rows and the object as it found them. prepareVictim must not call this or countOf:
// entering a static's initialisation again from within it is undefined.
Victim& victim() {
  static Victim prepared = prepareVictim();
  return prepared;
}

// Asks the database directly, not through the API, so a row hidden by a policy is still told apart
// from one that is gone. The names are joined into the SQL because identifiers cannot be bound;
// pass literals from the tests, not input.
std::string countOf(const std::string& table, const std::string& column) {
  return *backend().sql("select count(*) from public." + table + " where " + column + " = $1",
                        {victim().session.userId})[0][0];
}

// Mallory is signed in properly and differs from the victim in identity alone, so what stops the
// requests is row ownership and not a missing token.
TEST(Attack, AnotherUserCanNeitherReadNorChangeNorDeleteRows) {
  Victim& target = victim();
  auto mallory = backend().signIn("mallory@example.com");
  auto http = backend().client();
  Headers as = Backend::as(mallory);
  Headers representation = as;
  // Makes a change reply with the rows it touched; an empty list then proves that the filter
  // matched nothing the caller may change.
  representation.emplace_back("Prefer", "return=representation");
  std::string id = upper(target.session.userId);

  struct Table {
    std::string name;
    std::string key;
    std::string change;
  };
  // The key differs by table: a profile is found by its own id, the others by user_id.
  for (const Table& table : std::vector<Table>{
           {"profiles", "id", R"({"name":"pwned"})"},
           {"onboarding_answers", "user_id", R"({"study":"pwned"})"},
           {"student_cards", "user_id", R"({"number":"pwned"})"},
           {"meetup_reminders", "user_id", R"({"leads":[1]})"},
       }) {
    std::string filter = "?" + table.key + "=eq." + id;
    auto read = http.send("GET", "/rest/v1/" + table.name + filter, as);
    EXPECT_EQ(read.status, 200u) << table.name;
    // Foreign rows are filtered out without an error, so a read looks the same as one for an id
    // that does not exist.
    EXPECT_EQ(read.json(), nlohmann::json::array()) << table.name << " leaked " << read.body;
    auto changed = http.send("PATCH", "/rest/v1/" + table.name + filter, representation, table.change);
    EXPECT_TRUE(changed.status == 200u && changed.json().empty()) << table.name << " " << changed.body;
    auto deleted = http.send("DELETE", "/rest/v1/" + table.name + filter, representation);
    // Either answer is a pass: 200 when the policies leave no row to delete, 403 when the role may
    // not delete from the table at all. The count below settles that the row survived.
    EXPECT_TRUE(deleted.status == 200u || deleted.status == 403u) << table.name << " " << deleted.body;
    EXPECT_EQ(countOf(table.name, table.key), "1") << table.name << " lost the victim's row";
  }
  // The app deletes reminders by meetup alone; that touches only the caller's row.
  http.send("DELETE", "/rest/v1/meetup_reminders?meetup_id=eq." + target.meetup, as);
  EXPECT_EQ(countOf("meetup_reminders", "user_id"), "1");

  // Writing a row in someone else's name is refused by the policies.
  auto forged = http.send("POST", "/rest/v1/student_cards", as,
                          nlohmann::json{{"user_id", id}, {"name", "M"}, {"number", "0"}, {"front_path", "f"}}.dump());
  EXPECT_EQ(forged.status, 403u) << forged.body;
  // PostgreSQL's code for insufficient privilege: the database itself refused the row, not a check
  // of the request's form.
  EXPECT_EQ(forged.json()["code"], "42501");

  auto locker = http.send("POST", "/rest/v1/rpc/get_locker_code", as, "{}");
  // The victim did set a code in prepareVictim, so null shows that the function looked up
  // mallory's and found none.
  EXPECT_EQ(locker.body, "null") << "the locker code is per caller";
}

TEST(Attack, AnotherUserCannotReachObjects) {
  Victim& target = victim();
  auto mallory = backend().signIn("mallory.storage@example.com");
  auto http = backend().client();
  Headers as = Backend::as(mallory);
  std::string path = target.session.userId + "/front.jpg";

  auto read = http.send("GET", "/storage/v1/object/authenticated/cards/" + path, as);
  // Not found instead of forbidden, so the reply does not tell the caller that the object exists.
  EXPECT_EQ(read.status, 404u);
  EXPECT_EQ(read.body.find("secret-bytes"), std::string::npos);
  Headers upload = as;
  upload.back() = {"Content-Type", "image/jpeg"};
  upload.emplace_back("x-upsert", "true");
  // Tries the three ways to alter an object: upload over it with x-upsert, replace it, and delete
  // it. The first is refused as a write to a foreign folder, while the other two act as if nothing
  // were there.
  auto overwrite = http.send("POST", "/storage/v1/object/cards/" + path, upload, "evil");
  EXPECT_EQ(overwrite.status, 403u) << overwrite.body;
  auto replace = http.send("PUT", "/storage/v1/object/cards/" + path, upload, "evil");
  EXPECT_EQ(replace.status, 404u) << replace.body;
  auto removed = http.send("DELETE", "/storage/v1/object/cards", as, nlohmann::json{{"prefixes", {path}}}.dump());
  // The reply lists what was removed, so an empty array means that the path matched no object the
  // caller may delete.
  EXPECT_EQ(removed.json(), nlohmann::json::array());

  // The statuses alone would not show a write that was refused too late, so the owner reads the
  // object back and compares the bytes.
  auto own = http.send("GET", "/storage/v1/object/authenticated/cards/" + path, Backend::as(target.session));
  EXPECT_EQ(own.status, 200u);
  EXPECT_EQ(own.body, "secret-bytes") << "nothing was overwritten";
}

TEST(Attack, AnonymousCallersReachOnlyPublicRows) {
  // Called for its effect: with the victim's rows in place, an empty reply from the tables it
  // fills means hidden rows and not an empty table.
  victim();
  auto http = backend().client();
  for (const char* table : {"profiles", "onboarding_answers", "student_cards", "meetup_reminders", "cafeteria_menu",
                            "locker_codes", "school_email_codes"}) {
    auto reply = http.send("GET", std::string("/rest/v1/") + table, Backend::anonymous());
    // A table may refuse the anonymous role outright or let it ask and show it nothing; both keep
    // the rows private.
    EXPECT_TRUE(reply.status == 401u || (reply.status == 200u && reply.json().empty()))
        << table << " " << reply.status << " " << reply.body;
  }
  // The counterpart to the loop: public rows must still be readable, or a gateway that refused
  // every anonymous call would pass.
  auto schools = http.send("GET", "/rest/v1/universities?select=slug", Backend::anonymous());
  EXPECT_EQ(schools.status, 200u);
  EXPECT_FALSE(schools.json().empty());
  auto write = http.send("POST", "/rest/v1/universities", Backend::anonymous(), R"({"slug":"x","name":"X"})");
  // Without a signed-in user a denied write is 401; the same denial for mallory's forged card
  // above is 403.
  EXPECT_EQ(write.status, 401u) << write.body;
}

TEST(Attack, ForgedMalformedAndExpiredTokensAreRefused) {
  auto http = backend().client();
  auto session = victim().session;
  std::string tampered = session.accessToken;
  // Flips one bit in the payload, just before the dot that starts the signature: a 'B' there
  // becomes 'C'. The signature no longer fits the text it covers.
  tampered[tampered.rfind('.') - 3] ^= 1;
  // Each case carries its full set of headers, so one thing is wrong at a time: the key, the token
  // or the scheme.
  struct Case {
    std::string name;
    Headers headers;
    unsigned status;
  };
  for (const Case& item : std::vector<Case>{
           {"no api key", {{"Authorization", "Bearer " + session.accessToken}}, 401},
           {"wrong api key",
            {{"apikey", "qv_publishable_wrong"}, {"Authorization", "Bearer " + session.accessToken}},
            401},
           {"tampered token", {{"apikey", Backend::publishableKey()}, {"Authorization", "Bearer " + tampered}}, 401},
           {"garbage token", {{"apikey", Backend::publishableKey()}, {"Authorization", "Bearer a.b.c"}}, 401},
           {"not a bearer", {{"apikey", Backend::publishableKey()}, {"Authorization", "Basic abc"}}, 401},
       }) {
    // One target from each of the REST, storage and function areas, since a token check made in
    // one of them would not protect the others.
    for (const char* target :
         {"/rest/v1/profiles", "/storage/v1/object/authenticated/cards/x/front.jpg", "/functions/v1/delete-account"}) {
      auto reply = http.send("GET", target, item.headers);
      EXPECT_EQ(reply.status, item.status) << item.name << " " << target << " " << reply.body;
    }
  }
  EXPECT_EQ(countOf("profiles", "id"), "1") << "delete-account never ran";

  // A lifetime of 0 makes a correctly signed token that has expired by the time it is used. It
  // needs its own backend, as the shared one's tokens must stay valid for the other tests.
  Backend shortLived({"--access-token-lifetime", "0"});
  auto expired = shortLived.signIn("late@example.com");
  auto reply = shortLived.client().send("GET", "/rest/v1/profiles", Backend::as(expired));
  EXPECT_EQ(reply.status, 401u);
  EXPECT_EQ(reply.json()["code"], "PGRST303");
}

// Every way a session ends: its tokens then work nowhere, not only at /auth/v1/user.
TEST(Attack, TokensOfAnEndedSessionAreRefusedEverywhere) {
  auto http = backend().client();
  auto userExists = [](const testing::Session& session) {
    return backend().sql("select count(*) from auth.users where id = $1", {session.userId})[0][0] == "1";
  };
  // Tries one session's token on tables, a database function, storage and an edge function.
  // delete-account would do lasting harm if let through, so the user is looked up afterwards as
  // well.
  auto expectRefusedEverywhere = [&](const testing::Session& session, const std::string& how) {
    Headers headers = Backend::as(session);
    EXPECT_EQ(http.send("GET", "/rest/v1/profiles", headers).status, 401u) << how;
    EXPECT_EQ(http.send("POST", "/rest/v1/rpc/get_locker_code", headers, "{}").status, 401u) << how;
    EXPECT_EQ(
        http.send("GET", "/storage/v1/object/authenticated/cards/" + session.userId + "/front.jpg", headers).status,
        401u)
        << how;
    EXPECT_EQ(http.send("POST", "/functions/v1/delete-account", headers, "{}").status, 401u) << how;
    EXPECT_TRUE(userExists(session)) << how << ": delete-account never ran";
  };

  // Two sessions of one account: the second signs out globally, and the first must end too
  // although it made no request to do so.
  auto global = backend().signIn("ended-global@example.com");
  auto other = backend().signIn("ended-global@example.com");
  // The check comes first so that the later 401 is due to the sign-out. It also lets the gateway
  // see this session as alive, which the sign-out must then override.
  ASSERT_EQ(http.send("GET", "/rest/v1/profiles", Backend::as(global)).status, 200u) << "a live session works";
  ASSERT_EQ(http.send("POST", "/auth/v1/logout?scope=global", Backend::as(other)).status, 204u);
  expectRefusedEverywhere(global, "after a global sign-out");
  expectRefusedEverywhere(other, "after signing out");

  // Refreshing once is normal and gives new tokens. Presenting the old refresh token a second time
  // is answered with 400 and ends the session, so even the new access token in next, never misused
  // itself, must stop working.
  auto reused = backend().signIn("ended-reuse@example.com");
  auto refreshed = http.send("POST", "/auth/v1/token?grant_type=refresh_token", Backend::anonymous(),
                             nlohmann::json{{"refresh_token", reused.refreshToken}}.dump());
  ASSERT_EQ(refreshed.status, 200u) << refreshed.body;
  testing::Session next{reused.userId, reused.email, refreshed.json()["access_token"],
                        refreshed.json()["refresh_token"]};
  ASSERT_EQ(http.send("POST", "/auth/v1/token?grant_type=refresh_token", Backend::anonymous(),
                      nlohmann::json{{"refresh_token", reused.refreshToken}}.dump())
                .status,
            400u);
  expectRefusedEverywhere(next, "after a reused refresh token");

  // Ended behind this gateway's back, as another gateway ends it: the destructive
  // function asks at once, though a request a moment ago found the session alive.
  auto elsewhere = backend().signIn("ended-elsewhere@example.com");
  ASSERT_EQ(http.send("GET", "/rest/v1/profiles", Backend::as(elsewhere)).status, 200u);
  // Removes the session in the database without telling the gateway, so an answer it remembers
  // from the request above may still say alive. That is why the destructive function alone is
  // tested here.
  backend().sql("delete from auth.sessions where user_id = $1", {elsewhere.userId});
  EXPECT_EQ(http.send("POST", "/functions/v1/delete-account", Backend::as(elsewhere), "{}").status, 401u);
  EXPECT_TRUE(userExists(elsewhere));

  // Without the short cache every request asks.
  Backend uncached({"--session-cache-lifetime", "0"});
  auto fresh = uncached.signIn("ended-uncached@example.com");
  ASSERT_EQ(uncached.client().send("GET", "/rest/v1/profiles", Backend::as(fresh)).status, 200u);
  // The request above succeeded, so a remembered answer would let the next one through; with a
  // cache lifetime of 0 it must be refused at once.
  uncached.sql("delete from auth.sessions where user_id = $1", {fresh.userId});
  auto refused = uncached.client().send("GET", "/rest/v1/profiles", Backend::as(fresh));
  EXPECT_EQ(refused.status, 401u);
  // The message shows that the missing session caused the 401, not a bad key, signature or expiry.
  EXPECT_EQ(refused.json()["message"], "Session from session_id claim in JWT does not exist");
}

TEST(Attack, AnUnrealExpiryIsRefusedAndTheServiceStaysUp) {
  // One value far beyond any 64-bit integer, one with a fraction (1500000000.5) and one below
  // zero. Converting a double that does not fit to an integer is undefined in C++, so the range
  // must be checked before the value is used as a time.
  for (double exp : {1e300, 1.5e9 + 0.5, -1.0}) {
    std::string token = backend().signToken({{"sub", victim().session.userId},
                                             {"role", "authenticated"},
                                             {"session_id", "00000000-0000-0000-0000-000000000000"},
                                             {"exp", exp}});
    auto reply = backend().client().send("GET", "/rest/v1/profiles",
                                         {{"apikey", Backend::publishableKey()}, {"Authorization", "Bearer " + token}});
    EXPECT_EQ(reply.status, 401u) << exp << ": " << reply.body;
  }
  // A good token on the same backend still works, so the odd ones were refused without taking the
  // process down.
  EXPECT_EQ(backend().client().send("GET", "/rest/v1/profiles", Backend::as(victim().session)).status, 200u);
}

// What a statement smuggled into a request could reach by leaving the caller's role.
TEST(Attack, TheGatewaysLoginHasNoRightsOfItsOwn) {
  // allowed says whether the statement may run at all; a probe that returns rows must also return
  // "f".
  struct Probe {
    std::string statement;
    bool allowed;
  };
  // The login may switch to the request roles but gains nothing by switching back: after reset
  // role it is itself again, without rights on auth.users. Moving from anon to postgres fails too,
  // as PostgreSQL judges set role by the login's memberships and not by the current role.
  for (
      const Probe& probe : std::vector<Probe>{
          {"select rolsuper or rolcreaterole or rolcreatedb or rolbypassrls from pg_roles where rolname = current_user",
           true},
          {"begin; set local role authenticated; commit", true},
          {"begin; set local role authenticated; reset role; select count(*) from auth.users; commit", false},
          {"begin; set local role anon; set local role postgres; commit", false},
          {"select count(*) from public.profiles", false},
          {"select count(*) from storage.objects", false},
          {"create table public.smuggled (id int)", false},
          {"copy (select 1) to program 'true'", false},
          {"select pg_read_file('/etc/hostname')", false},
      }) {
    // A new connection for each probe, since a failed one may leave an aborted transaction or a
    // changed role behind.
    std::unique_ptr<PGconn, decltype(&PQfinish)> login(PQconnectdb(backend().url().c_str()), &PQfinish);
    ASSERT_EQ(PQstatus(login.get()), CONNECTION_OK) << PQerrorMessage(login.get());
    // PQexec stops at the first error in a string of several statements and otherwise gives the
    // last result, so one status speaks for the whole probe.
    std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(login.get(), probe.statement.c_str()), &PQclear);
    auto status = PQresultStatus(result.get());
    bool ran = status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK;
    EXPECT_EQ(ran, probe.allowed) << probe.statement << ": " << PQerrorMessage(login.get());
    if (status == PGRES_TUPLES_OK) {
      EXPECT_EQ(std::string(PQgetvalue(result.get(), 0, 0)), "f") << probe.statement;
    }
  }

  // The service refuses to serve through a superuser login at all.
  Settings settings;
  settings.databaseUrl = backend().ownerDatabaseUrl();
  // Port 0 lets the system choose a free one, so this cannot collide with the shared backend.
  settings.listenPort = 0;
  settings.dataFolder = backend().dataFolder();
  settings.jwtSecret = settings.linkSecret = std::string(32, 's');
  settings.publishableKey = Backend::publishableKey();
  boost::asio::io_context context;
  try {
    // The refusal comes before any part of the service is made.
    Gateway gateway(context, settings, [](const ServiceParts&) -> std::unique_ptr<GatewayExtension> {
      // A logic_error is not a runtime_error, so the catch below does not take it: if the parts
      // are made first, the exception leaves the test and fails it.
      throw std::logic_error("the gateway made its parts before checking its login");
    });
    ADD_FAILURE() << "the gateway served as a superuser";
  } catch (const std::runtime_error& refused) {
    // Other start-up failures, such as a refused connection, could be runtime errors too; the word
    // in the message ties this one to the login check.
    EXPECT_NE(std::string(refused.what()).find("superuser"), std::string::npos) << refused.what();
  }
}

// Expects each bad name or smuggled fragment to fail with a specific code, so that a request
// refused for some unrelated reason does not count as a pass.
TEST(Attack, UnknownNamesAndInjectionAttemptsChangeNothing) {
  auto session = victim().session;
  auto http = backend().client();
  Headers as = Backend::as(session);
  std::string before = *backend().sql("select count(*) from public.profiles")[0][0];
  struct Case {
    std::string target;
    unsigned status;
    std::string code;
  };
  // The codes show how far a request came: 42703 is PostgreSQL's undefined column, PGRST205 an
  // unknown table and PGRST100 a query string that did not parse. pg_shadow(usename) does parse,
  // as an embedded table, and fails because no relationship to it is known.
  for (const Case& item : std::vector<Case>{
           {"/rest/v1/profiles?select=nope", 400, "42703"},
           {"/rest/v1/profiles?nope=eq.1", 400, "42703"},
           {"/rest/v1/profiles?order=nope.desc", 400, "42703"},
           {"/rest/v1/nope", 404, "PGRST205"},
           {"/rest/v1/profiles?select=" + encode("id;delete from profiles"), 400, "PGRST100"},
           {"/rest/v1/profiles?order=" + encode("id;drop table profiles"), 400, "PGRST100"},
           {"/rest/v1/profiles?order=" + encode("(select 1)"), 400, "PGRST100"},
           {"/rest/v1/profiles?" + encode("id\" or 1=1 --") + "=eq.1", 400, "PGRST100"},
           {"/rest/v1/profiles?limit=" + encode("1; delete from profiles"), 400, "PGRST100"},
           {"/rest/v1/profiles?select=" + encode("pg_shadow(usename)"), 400, "PGRST200"},
       }) {
    auto reply = http.send("GET", item.target, as);
    EXPECT_EQ(reply.status, item.status) << item.target << " " << reply.body;
    EXPECT_EQ(reply.json()["code"], item.code) << item.target;
  }
  // Values are bound, never spliced: a quote in a value is just a character.
  auto quoted = http.send("GET", "/rest/v1/profiles?email=eq." + encode("x' or '1'='1"), as);
  EXPECT_EQ(quoted.status, 200u);
  EXPECT_EQ(quoted.json(), nlohmann::json::array());
  auto listed = http.send("GET", "/rest/v1/profiles?email=in." + encode("(\"a\",\"b') or true --\")"), as);
  EXPECT_EQ(listed.json(), nlohmann::json::array());
  // The JSON key holds quotes that would close a quoted identifier and add a second assignment. As
  // a column name it matches nothing and must be refused.
  auto column =
      http.send("PATCH", "/rest/v1/profiles?id=eq." + upper(session.userId), as, R"({"name\" = 'x', \"email":"y"})");
  EXPECT_EQ(column.status, 400u) << column.body;
  EXPECT_EQ(*backend().sql("select count(*) from public.profiles")[0][0], before);
}

TEST(Attack, OversizedBodiesAndEscapingObjectPathsAreRefused) {
  auto session = victim().session;
  // Two limits, so that sizes can fall between them: 1500 bytes is over the JSON limit of 1024 but
  // under the upload limit of 2048, and 4096 is over both.
  Backend small({"--body-limit", "2048", "--json-body-limit", "1024"});
  auto owner = small.signIn("owner@example.com");
  auto big = small.client().send("POST", "/rest/v1/student_cards", Backend::as(owner), std::string(4096, ' '));
  // The body is nothing but spaces and so not valid JSON either; 413 shows that its size was
  // judged before its content.
  EXPECT_EQ(big.status, 413u);
  Headers ownUpload = Backend::as(owner);
  ownUpload.back() = {"Content-Type", "image/jpeg"};
  ownUpload.emplace_back("x-upsert", "true");
  std::string ownFolder = "/storage/v1/object/cards/" + owner.userId;
  EXPECT_EQ(small.client().send("POST", ownFolder + "/front.jpg", ownUpload, std::string(1500, 'x')).status, 200u)
      << "an upload may be larger than a JSON body";
  EXPECT_EQ(small.client().send("POST", ownFolder + "/back.jpg", ownUpload, std::string(4096, 'x')).status, 413u)
      << "but not larger than the upload limit";

  auto http = backend().client();
  Headers upload = Backend::as(session);
  upload.back() = {"Content-Type", "image/jpeg"};
  // The separators and dots are percent-encoded, so the check must look at the decoded path: %2F
  // is a slash, %2E a dot and %5C a backslash. The first path decodes to the user's folder
  // followed by /../../escape.jpg.
  for (const std::string& path : {session.userId + "/..%2F..%2Fescape.jpg", session.userId + "/%2E%2E/x.jpg",
                                  "..%2F" + session.userId + "/x.jpg", session.userId + "/a%5C..%5Cb.jpg"}) {
    auto reply = http.send("POST", "/storage/v1/object/cards/" + path, upload, "bytes");
    EXPECT_EQ(reply.status, 400u) << path << " " << reply.body;
  }
  // Here the path arrives in a JSON body, not in the URL, so the same rule must hold on this
  // second way in.
  auto escaped = http.send("DELETE", "/storage/v1/object/cards", Backend::as(session),
                           nlohmann::json{{"prefixes", {"../avatars/x.jpg"}}}.dump());
  EXPECT_EQ(escaped.status, 400u);
  auto large = http.send("POST", "/storage/v1/object/cards/" + session.userId + "/huge.jpg", upload,
                         std::string(11 * 1024 * 1024, 'x'));
  // 11 MiB is 11534336 bytes. This backend was not started with the small limits above.
  EXPECT_EQ(large.status, 413u) << "the bucket's size limit";
}

TEST(Attack, AReplyToHeadHasNoBodyAndTheConnectionStaysInStep) {
  namespace asio = boost::asio;
  namespace beast = boost::beast;
  namespace http = beast::http;
  // Needed to construct the stream; the calls below block, so the context is never run.
  asio::io_context context;
  beast::tcp_stream stream(context);
  stream.connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), backend().port()));
  // Both requests differ in the method alone, which makes their lengths comparable. 11 stands for
  // HTTP/1.1.
  auto request = [](http::verb method) {
    http::request<http::empty_body> message{method, "/rest/v1/universities?select=slug", 11};
    message.set(http::field::host, "127.0.0.1");
    message.set("apikey", Backend::publishableKey());
    message.keep_alive(true);
    return message;
  };
  // Both at once, as a proxy that keeps the connection open sends them.
  http::write(stream, request(http::verb::head));
  http::write(stream, request(http::verb::get));

  // Shared by both reads on purpose: the first may already pull in bytes of the second reply, and
  // a new buffer would lose them.
  beast::flat_buffer buffer;
  http::response_parser<http::string_body> head;
  // Tells the parser that no body follows. Without it, it would take the announced length from the
  // bytes of the GET reply.
  head.skip(true);
  http::read(stream, buffer, head);
  EXPECT_EQ(head.get().result_int(), 200u);
  EXPECT_NE(head.get()[http::field::content_length], "0") << "HEAD tells the length of the GET reply";
  http::response_parser<http::string_body> get;
  beast::error_code error;
  // If the server had sent a body after HEAD, its bytes would stand where this reply's status line
  // belongs and the read would fail. The error code turns that into a test failure with a message.
  http::read(stream, buffer, get, error);
  ASSERT_FALSE(error) << "the reply after HEAD could not be read: " << error.message();
  EXPECT_EQ(get.get().result_int(), 200u);
  // The length announced for HEAD must be the true size of the body that GET then delivers.
  EXPECT_EQ(get.get().body().size(), std::stoul(std::string(head.get()[http::field::content_length])));
  EXPECT_FALSE(nlohmann::json::parse(get.get().body()).empty());
}

}  // namespace
}  // namespace quorvel::server
