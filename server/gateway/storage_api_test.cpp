// Objects through /storage/v1: upload, replace, the x-upsert conflict,
// download (with ?download=), removal by prefixes, folder listing and signed links.

#include "server/gateway/jwt.h"
#include "server/gateway/testing/backend_fixture.h"

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>

namespace quorvel::server {
namespace {

using testing::Backend;
using testing::Headers;

// The tests that call this share one backend, so each signs in with its own addresses and stores
// below the user's id to stay out of the others' way.
Backend& backend() { return Backend::shared(); }

Headers uploadHeaders(const testing::Session& session, const std::string& upsert) {
  Headers headers = Backend::as(session);
  // Replaces the last header that Backend::as supplies instead of adding one, so this depends on
  // the order of that list.
  headers.back() = {"Content-Type", "image/jpeg"};
  headers.emplace_back("cache-control", "max-age=3600");
  // An empty text leaves the header out, which lets a test tell a missing x-upsert from one set to
  // "false".
  if (!upsert.empty()) headers.emplace_back("x-upsert", upsert);
  return headers;
}

// The steps build on one another: the object goes from "first" to "second" to "third", and the
// refused requests in between must leave it alone.
TEST(StorageApi, OwnerUploadsReplacesDownloadsAndRemoves) {
  auto ivan = backend().signIn("ivan@example.com");
  auto http = backend().client();
  std::string front = ivan.userId + "/front.jpg";
  std::string back = ivan.userId + "/back.jpg";
  std::string path = "/storage/v1/object/cards/";

  auto created = http.send("POST", path + front, uploadHeaders(ivan, ""), "first");
  ASSERT_EQ(created.status, 200u) << created.body;
  EXPECT_EQ(created.json()["Key"], "cards/" + front);
  EXPECT_TRUE(created.json()["id"].is_string());

  struct Upload {
    std::string what;
    std::string method;
    std::string upsert;
    std::string bytes;
    unsigned status;
  };
  // The two conflicts must run while the object exists, and "third" must be the last successful
  // write, because the download below expects it.
  for (const Upload& step : std::vector<Upload>{
           {"existing name, x-upsert false", "POST", "false", "refused", 409},
           {"existing name, no x-upsert", "POST", "", "refused", 409},
           {"existing name, x-upsert true", "POST", "true", "second", 200},
           {"replace", "PUT", "", "third", 200},
           {"replace a missing object", "PUT", "", "none", 404},
       }) {
    // The bytes "none" also serve as a marker: that step aims at a name that was never uploaded.
    std::string name = step.bytes == "none" ? ivan.userId + "/missing.jpg" : front;
    auto reply = http.send(step.method, path + name, uploadHeaders(ivan, step.upsert), step.bytes);
    EXPECT_EQ(reply.status, step.status) << step.what << ": " << reply.body;
    if (step.status == 409) {
      EXPECT_EQ(reply.json()["error"], "Duplicate") << step.what;
    }
  }

  auto downloaded = http.send("GET", "/storage/v1/object/authenticated/cards/" + front, Backend::as(ivan));
  ASSERT_EQ(downloaded.status, 200u) << downloaded.body;
  // Shows that the PUT took effect and that neither the refused bodies nor the failed replace
  // reached the file.
  EXPECT_EQ(downloaded.body, "third");
  EXPECT_EQ(downloaded.header("Content-Type").value_or(""), "image/jpeg");
  auto attachment =
      http.send("GET", "/storage/v1/object/authenticated/cards/" + front + "?download=card.jpg", Backend::as(ivan));
  ASSERT_EQ(attachment.status, 200u);
  EXPECT_EQ(attachment.header("Content-Disposition").value_or(""), "attachment; filename=\"card.jpg\"");

  // With x-upsert true a name that does not exist yet is simply created, so the header works for
  // new objects too.
  ASSERT_EQ(http.send("POST", path + back, uploadHeaders(ivan, "true"), "back").status, 200u);
  // never.jpg has no row; it must be missing from the reply without making the removal fail.
  auto removed = http.send("DELETE", "/storage/v1/object/cards", Backend::as(ivan),
                           nlohmann::json{{"prefixes", {front, back, ivan.userId + "/never.jpg"}}}.dump());
  ASSERT_EQ(removed.status, 200u) << removed.body;
  std::vector<std::string> names;
  for (const auto& row : removed.json()) names.push_back(row["name"]);
  // The query sets no order for the deleted rows, so the names are sorted before they are
  // compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{back, front}));
  EXPECT_EQ(http.send("GET", "/storage/v1/object/authenticated/cards/" + front, Backend::as(ivan)).status, 404u);
  // The 404 above could come from the missing row alone; this checks that the bytes left the disk
  // as well.
  EXPECT_FALSE(std::filesystem::exists(backend().dataFolder() / "storage" / "cards" / front));
}

TEST(StorageApi, ListsAFoldersFilesAndSubfoldersThePoliciesShow) {
  auto jo = backend().signIn("jo.list@example.com");
  auto kim = backend().signIn("kim.list@example.com");
  auto http = backend().client();
  // The subfolder holds two files on purpose, so a listing that fails to merge them would show it
  // twice.
  for (const std::string name : {"front.jpg", "back.jpg", "old/front.jpg", "old/back.jpg"})
    ASSERT_EQ(
        http.send("POST", "/storage/v1/object/cards/" + jo.userId + "/" + name, uploadHeaders(jo, ""), "x").status,
        200u);
  // The slash behind a name is added here for entries with a null id; the service itself sends a
  // folder as plain "old".
  auto list = [&](const testing::Session& as, nlohmann::json body) {
    auto reply = http.send("POST", "/storage/v1/object/list/cards", Backend::as(as), body.dump());
    EXPECT_EQ(reply.status, 200u) << reply.body;
    std::vector<std::string> names;
    for (const auto& entry : reply.json())
      names.push_back(entry["name"].get<std::string>() + (entry["id"].is_null() ? "/" : ""));
    return names;
  };
  EXPECT_EQ(list(jo, {{"prefix", jo.userId}}), (std::vector<std::string>{"back.jpg", "front.jpg", "old/"}))
      << "one entry per subfolder, without an id";
  // In descending order the entries are old, front.jpg and back.jpg, and the limit of 2 cuts off
  // the last. The prefix ends in a slash here and must work the same as without one.
  EXPECT_EQ(list(jo, {{"prefix", jo.userId + "/"}, {"sortBy", {{"column", "name"}, {"order", "desc"}}}, {"limit", 2}}),
            (std::vector<std::string>{"old/", "front.jpg"}));
  EXPECT_EQ(list(jo, {{"prefix", jo.userId}, {"sortBy", {{"column", "created_at"}}}}).front(), "old/")
      << "a folder has no dates, so it comes first";
  // The folder holds back.jpg and front.jpg in that order, so an offset of 1 leaves the second.
  EXPECT_EQ(list(jo, {{"prefix", jo.userId + "/old"}, {"offset", 1}}), std::vector<std::string>{"front.jpg"});
  // Upper case must match lower case, and old/front.jpg must not turn up, because only the entry
  // "old" is searched at this level.
  EXPECT_EQ(list(jo, {{"prefix", jo.userId}, {"search", "FRO"}}), std::vector<std::string>{"front.jpg"});
  // The helper also expects status 200, so a folder hidden by the policies is an empty list and
  // not an error.
  EXPECT_TRUE(list(kim, {{"prefix", jo.userId}}).empty()) << "another user's folder shows nothing";

  // Each body breaks a single rule and leaves the rest at their defaults, so each 400 belongs to
  // its own check: column, direction, limit, prefix and the body's type.
  for (const nlohmann::json& body : {nlohmann::json{{"sortBy", {{"column", "name; drop table x"}}}},
                                     nlohmann::json{{"sortBy", {{"order", "sideways"}}}}, nlohmann::json{{"limit", -1}},
                                     nlohmann::json{{"prefix", "../x"}}, nlohmann::json::array()}) {
    auto reply = http.send("POST", "/storage/v1/object/list/cards", Backend::as(jo), body.dump());
    EXPECT_EQ(reply.status, 400u) << body << " " << reply.body;
  }
}

TEST(StorageApi, SignedLinksServeAReadableObjectWithoutHeadersUntilTheyExpire) {
  auto lea = backend().signIn("lea.sign@example.com");
  auto max = backend().signIn("max.sign@example.com");
  auto http = backend().client();
  const std::string front = lea.userId + "/front.jpg", back = lea.userId + "/back.jpg";
  // The bytes contain the object's name, so a served body proves which object it came from, and
  // "card " can be searched for in refusals.
  for (const std::string& name : {front, back})
    ASSERT_EQ(http.send("POST", "/storage/v1/object/cards/" + name, uploadHeaders(lea, ""), "card " + name).status,
              200u);
  auto sign = [&](const Headers& as, const std::string& name, const std::string& body) {
    return http.send("POST", "/storage/v1/object/sign/cards/" + name, as, body);
  };

  auto signedReply = sign(Backend::as(lea), front, R"({"expiresIn": 60})");
  ASSERT_EQ(signedReply.status, 200u) << signedReply.body;
  const std::string link = signedReply.json()["signedURL"];
  ASSERT_TRUE(link.starts_with("/object/sign/cards/" + lea.userId + "/front.jpg?token=")) << link;
  // A new client without headers, so the token alone opens the object. The link starts below
  // /storage/v1, which has to be put in front.
  auto served = testing::HttpClient(backend().port()).send("GET", "/storage/v1" + link);
  EXPECT_EQ(served.status, 200u) << served.body;
  EXPECT_EQ(served.body, "card " + front);
  EXPECT_EQ(served.header("Content-Type").value_or(""), "image/jpeg");

  struct Refused {
    const char* why;
    Headers as;
    std::string body;
    unsigned status;
  };
  // Another user and a signed-out caller get 404 because their select finds no row; a refusal at
  // admission would have been 401. The other cases fail on the body before the database is asked.
  for (const Refused& test : std::vector<Refused>{
           {"another user's object", Backend::as(max), R"({"expiresIn": 60})", 404},
           {"signed out", Backend::anonymous(), R"({"expiresIn": 60})", 404},
           {"no lifetime", Backend::as(lea), "{}", 400},
           {"a lifetime in text", Backend::as(lea), R"({"expiresIn": "60"})", 400},
           {"no lifetime at all", Backend::as(lea), R"({"expiresIn": 0})", 400},
           {"not an object", Backend::as(lea), "[60]", 400},
       }) {
    auto reply = sign(test.as, front, test.body);
    EXPECT_EQ(reply.status, test.status) << test.why << ": " << reply.body;
    EXPECT_FALSE(reply.json().contains("signedURL")) << test.why;
  }
  // Even the owner gets no link for a name without a row.
  EXPECT_EQ(sign(Backend::as(lea), lea.userId + "/none.jpg", R"({"expiresIn": 60})").status, 404u);

  // Seven is the length of "?token=", so only the token itself remains.
  const std::string token = link.substr(link.find("?token=") + 7);
  std::string flipped = token;
  // The signature follows the last dot of a token. A character inside it is changed rather than
  // the final one, whose lowest bits may be unused in base64url and could decode to the same
  // signature.
  char& middle = flipped[flipped.rfind('.') + 5];
  middle = middle == 'A' ? 'B' : 'A';
  // Reads the running service's own link secret, so the test can sign tokens that differ from a
  // real one in a single respect.
  std::ifstream secretFile(backend().dataFolder() / "link_secret");
  std::string secret;
  std::getline(secretFile, secret);
  auto now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  // The object is right and the expiry lies a minute back, so the date is the only reason left for
  // refusal.
  const nlohmann::json claims{{"url", "cards/" + front}, {"iat", now - 120}, {"exp", now - 60}};
  const std::string base = "/storage/v1/object/sign/cards/";
  struct Forged {
    const char* why;
    std::string target;
  };
  // The last case carries the right object and an expiry ten minutes ahead, so only the secret it
  // was signed with can make it fail.
  for (const Forged& test : std::vector<Forged>{
           {"an altered signature", base + front + "?token=" + flipped},
           {"another object", base + back + "?token=" + token},
           {"no token", base + front},
           {"an expired link, correctly signed", base + front + "?token=" + JwtCodec(secret).sign(claims)},
           {"signed with the access-token secret",
            base + front + "?token=" + backend().signToken({{"url", "cards/" + front}, {"exp", now + 600}})},
       }) {
    auto reply = testing::HttpClient(backend().port()).send("GET", test.target);
    EXPECT_EQ(reply.status, 400u) << test.why << ": " << reply.body;
    // Stored bodies begin with "card ", so its absence shows that no bytes slipped into the
    // refusal.
    EXPECT_EQ(reply.body.find("card "), std::string::npos) << test.why;
  }
  // The counterpart to the expired case: the same claims with a later expiry are accepted, so that
  // refusal was not caused by how the test signs.
  nlohmann::json fresh = claims;
  fresh["exp"] = now + 600;
  EXPECT_EQ(
      testing::HttpClient(backend().port()).send("GET", base + front + "?token=" + JwtCodec(secret).sign(fresh)).status,
      200u)
      << "the link secret signs links as the service does";

  ASSERT_EQ(
      http.send("DELETE", "/storage/v1/object/cards", Backend::as(lea), nlohmann::json{{"prefixes", {front}}}.dump())
          .status,
      200u);
  // The link was made for 60 seconds, and running out would give 400, so 404 points to the missing
  // object.
  EXPECT_EQ(testing::HttpClient(backend().port()).send("GET", "/storage/v1" + link).status, 404u)
      << "a link ends with its object";
}

TEST(StorageApi, MalformedRemovalsAreRefused) {
  auto judy = backend().signIn("judy@example.com");
  // In turn: the key is missing, the list is empty, the value is no list, and the body is not
  // JSON.
  for (const std::string body : {"{}", R"({"prefixes": []})", R"({"prefixes": "a"})", "not json"}) {
    auto reply = backend().client().send("DELETE", "/storage/v1/object/cards", Backend::as(judy), body);
    EXPECT_EQ(reply.status, 400u) << body << ": " << reply.body;
  }
}

TEST(StorageApi, ObjectsMailAndSecretsAreReadableOnlyByTheService) {
  namespace fs = std::filesystem;
  // With no umask at all nothing but the service's own modes keeps others out.
  mode_t previous = umask(0);
  // The umask belongs to the whole process and is inherited by processes it starts, so this test
  // brings up its own backend under the zero mask and restores the old one right after.
  Backend own;
  umask(previous);
  auto kim = own.signIn("kim@example.com");
  auto http = own.client();
  std::string card = "/storage/v1/object/cards/" + kim.userId + "/front.jpg";
  // Covers the three ways to write an object, insert, upsert and replace, since the mode of the
  // file must hold after each new file is renamed over the old.
  ASSERT_EQ(http.send("POST", card, uploadHeaders(kim, ""), "first").status, 200u);
  ASSERT_EQ(http.send("POST", card, uploadHeaders(kim, "true"), "second").status, 200u);
  ASSERT_EQ(http.send("PUT", card, uploadHeaders(kim, ""), "third").status, 200u);

  // The mask drops the set-id and sticky bits, leaving only the read, write and execute bits to
  // compare.
  auto modeOf = [](const fs::path& path) { return fs::status(path).permissions() & fs::perms::all; };
  EXPECT_EQ(modeOf(own.dataFolder()), fs::perms::owner_all);
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(own.dataFolder())) {
    if (entry.path().filename() == "gateway.log") continue;  // the test's own capture of the console
    // Folders need the execute bit to be entered, so they are 0700, while files are 0600.
    fs::perms wanted = entry.is_directory() ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write;
    EXPECT_EQ(modeOf(entry.path()), wanted) << entry.path();
    files += entry.is_regular_file();
  }
  // Guards the loop above, which would also pass if it met hardly any files; further files are
  // allowed.
  EXPECT_GE(files, 4u) << "the card, a mail and the two secrets";
}

}  // namespace
}  // namespace quorvel::server
