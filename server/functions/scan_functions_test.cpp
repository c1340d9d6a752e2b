// The three reading functions through /functions/v1: the checks a request must
// pass before a picture is read, the daily limits, and the shape of a reading.

#include "platform/foundation/base64.h"
#include "platform/foundation/uuid.h"
#include "platform/image/image.h"
#include "platform/image/test_bitmap.h"
#include "server/gateway/testing/backend_fixture.h"
#include "server/reader/testing/fixture_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace quorvel::server {
namespace {

using nlohmann::json;
using testing::Backend;

// Must leave room for two encoded blank pages, the largest body a test here expects to be read,
// and stay small enough that the oversized cases are cheap to send.
constexpr size_t bodyLimit = 300000;

// One backend serves all the tests and starts at the first call. The numbers the tests expect come
// from these options: three timetables, two events and three exam scans a day, and two pages in a
// scan. Changing an option means changing those numbers as well.
Backend& backend() {
  static Backend backend({"--auth-requests-per-minute", "100000", "--scan-body-limit", std::to_string(bodyLimit),
                          "--scan-max-pages", "2", "--scan-schedule-daily-limit", "3", "--scan-event-daily-limit", "2",
                          "--scan-exams-daily-limit", "3"});
  return backend;
}

// Usage counts stay in the shared backend from test to test, so a test signs in its own user to
// begin with a full day's limit. The random number keeps the addresses apart.
testing::Session newUser() {
  return backend().signIn("scan" + std::to_string(std::random_device{}()) + "@uni.example");
}

testing::HttpReply scan(const std::string& name, const testing::Headers& headers, const json& body) {
  return backend().client().send("POST", "/functions/v1/" + name, headers, body.dump());
}

// A blank page: a real JPEG that the readers take in without finding anything.
std::string tinyJpeg() {
  // Drawn and compressed once, then copied for each caller.
  static const std::string jpeg = [] {
    std::string bitmap = quorvel::testing::patternBitmap(160, 120);
    // The first 54 bytes stay as they are, because Image::decode still has to recognise the
    // bitmap; from there on 0xff replaces the pattern and leaves the page blank.
    std::fill(bitmap.begin() + 54, bitmap.end(), '\xff');
    return *Image::decode(bitmap)->jpegData(0.85);
  }();
  return jpeg;
}

json scheduleBody() { return {{"image", base64::encode(tinyJpeg())}, {"mime", "image/jpeg"}}; }
json eventBody() { return {{"image", base64::encode(tinyJpeg())}, {"mime", "image/jpeg"}, {"today", "2025-03-10"}}; }
// Repeats the same picture, so only the number of pages differs between calls. Zero pages would
// give an empty array, which is refused as no_image.
json examsBody(size_t pages) {
  return {{"images", json(std::vector<std::string>(pages, base64::encode(tinyJpeg())))}, {"mime", "image/jpeg"}};
}

void expectRefusal(const testing::HttpReply& reply, unsigned status, const std::string& error,
                   const std::string& what) {
  EXPECT_EQ(reply.status, status) << what << ": " << reply.body;
  // The error is looked up only when the status fits. A reply of another kind may not hold a JSON
  // object, and the failure above already prints its body.
  if (reply.status == status) {
    EXPECT_EQ(reply.json().value("error", ""), error) << what;
  }
}

TEST(ScanFunctions, RequestsThatCannotBeReadAreRefusedBeforeReading) {
  const testing::Session user = newUser();
  const auto as = Backend::as(user);
  // The text alone is exactly as long as the limit, which the service still accepts; the JSON
  // around it takes the body over. It is also a non-empty string, so the size is the only check it
  // fails.
  const std::string oversized(bodyLimit, 'A');
  const struct {
    const char* what;
    const char* function;
    testing::Headers headers;
    json body;
    unsigned status;
    const char* error;
  } cases[] = {
      {"signed out", "scan-schedule", Backend::anonymous(), scheduleBody(), 401, "not_signed_in"},
      {"signed out", "scan-event", Backend::anonymous(), eventBody(), 401, "not_signed_in"},
      {"signed out", "scan-exams", Backend::anonymous(), examsBody(1), 401, "not_signed_in"},
      {"too large", "scan-schedule", as, {{"image", oversized}, {"mime", "image/jpeg"}}, 413, "too_large"},
      {"too large", "scan-exams", as, {{"images", {oversized}}, {"mime", "image/jpeg"}}, 413, "too_large"},
      {"no picture", "scan-schedule", as, {{"mime", "image/jpeg"}}, 400, "no_image"},
      {"empty picture", "scan-event", as, {{"image", ""}, {"mime", "image/jpeg"}}, 400, "no_image"},
      {"no pages", "scan-exams", as, {{"images", json::array()}, {"mime", "image/jpeg"}}, 400, "no_image"},
      {"a page that is no text", "scan-exams", as, {{"images", {1}}, {"mime", "image/jpeg"}}, 400, "no_image"},
      {"not Base64", "scan-schedule", as, {{"image", "%%%"}, {"mime", "image/jpeg"}}, 400, "unreadable"},
      {"not a picture", "scan-event", as, {{"image", base64::encode("just some text")}}, 400, "unreadable"},
      {"a day that is no day",
       "scan-event",
       as,
       {{"image", base64::encode(tinyJpeg())}, {"today", "friday"}},
       400,
       "invalid_today"},
  };
  // Each case fails at a different point on the way to a reading. Most are turned away before
  // anything is counted, but "not Base64" and "not a picture" pass those checks, reserve a reading
  // and are refused only by the reader process.
  for (const auto& refused : cases)
    expectRefusal(scan(refused.function, refused.headers, refused.body), refused.status, refused.error,
                  std::string(refused.function) + ", " + refused.what);

  // Three pages against a limit of two. They are real pictures from a signed-in user, so the
  // earlier checks let them through and the page count decides.
  auto tooMany = scan("scan-exams", as, examsBody(3));
  EXPECT_EQ(tooMany.status, 400u) << tooMany.body;
  EXPECT_EQ(tooMany.json().value("max_pages", 0), 2);

  // None of the refusals used a reading of the day.
  auto first = scan("scan-event", as, eventBody());
  ASSERT_EQ(first.status, 200u) << first.body;
  // Two a day less this one leaves 1. The "not a picture" case had reserved an event reading for
  // the same user, so this also shows that the failed reading was given back.
  EXPECT_EQ(first.json()["remaining"], 1);
}

TEST(ScanFunctions, EachUserHasTheirOwnDailyLimitPerKind) {
  const testing::Session ana = newUser();
  const testing::Session ben = newUser();
  // The reply tells what is left after the reading itself: 2 - 1 = 1, then 0. Zero left is still a
  // success; only the next request is refused.
  for (int remaining : {1, 0}) {
    auto reply = scan("scan-event", Backend::as(ana), eventBody());
    ASSERT_EQ(reply.status, 200u) << reply.body;
    EXPECT_EQ(reply.json()["remaining"], remaining);
  }
  auto over = scan("scan-event", Backend::as(ana), eventBody());
  expectRefusal(over, 429, "limit", "the third event reading");
  EXPECT_EQ(over.json().value("limit", 0), 2);

  // The count is kept by user and kind together. Ana has used up her events by now, so her
  // timetable and Ben's event go through only if neither shares that count.
  auto otherKind = scan("scan-schedule", Backend::as(ana), scheduleBody());
  EXPECT_EQ(otherKind.status, 200u) << "timetables count apart from events: " << otherKind.body;
  auto otherUser = scan("scan-event", Backend::as(ben), eventBody());
  EXPECT_EQ(otherUser.status, 200u) << "another user's limit: " << otherUser.body;
}

// A few hundred bytes whose header declares 30000 x 30000 pixels in three
// components, progressive: a decoder takes 5.4 GB for it before it reads any data.
json progressiveBombBody() {
  // 30000 x 30000 is 900 million pixels, and three components make 2.7 billion values; at two
  // bytes for each that is the 5.4 GB.
  std::string bomb = reader::testing::jpegClaiming(30000, 30000, reader::testing::JpegEncoding::Progressive);
  return {{"image", base64::encode(bomb)}, {"mime", "image/jpeg"}};
}

TEST(ScanFunctions, APictureDeclaringGigabytesIsRefusedBeforeItIsDecoded) {
  const testing::Session user = newUser();
  // Keeps the test honest about its cause: at under 1000 characters the picture is far below the
  // body limit, so the refusals that follow cannot come from the size check.
  ASSERT_LT(progressiveBombBody()["image"].get<std::string>().size(), 1000u);
  for (const char* function : {"scan-schedule", "scan-event", "scan-exams"}) {
    json body = progressiveBombBody();
    // scan-exams takes its pictures as an array under "images"; with the single "image" of the
    // other two it would answer no_image before any reading.
    if (std::string(function) == "scan-exams") body = {{"images", {body["image"]}}, {"mime", "image/jpeg"}};
    expectRefusal(scan(function, Backend::as(user), body), 400, "unreadable", function);
  }
}

// With a limit of three timetables, the first three failures are given back, so the good reading
// after them is the first to count and leaves 2. Failures four and five are no longer given back
// and use up those 2, which makes the last request a 429 although its picture is fine. The order
// of the steps is what is tested, so none can be moved.
TEST(ScanFunctions, FailedReadingsAreGivenBackOnlyAsOftenAsTheDailyLimit) {
  const testing::Session user = newUser();
  const auto as = Backend::as(user);
  for (int failure = 1; failure <= 3; ++failure)
    expectRefusal(scan("scan-schedule", as, progressiveBombBody()), 400, "unreadable",
                  "free failure " + std::to_string(failure));
  auto honest = scan("scan-schedule", as, scheduleBody());
  ASSERT_EQ(honest.status, 200u) << "a retry after failures goes through: " << honest.body;
  EXPECT_EQ(honest.json()["remaining"], 2) << "the failures cost none of the day's readings";

  for (int failure = 4; failure <= 5; ++failure)
    expectRefusal(scan("scan-schedule", as, progressiveBombBody()), 400, "unreadable",
                  "counted failure " + std::to_string(failure));
  expectRefusal(scan("scan-schedule", as, scheduleBody()), 429, "limit",
                "after the free failures, each failure used a reading");
}

// A null passes for any field, since values such as a colour or an end time may be absent, but the
// key itself must be there. A missing key ends only this helper, for this row; the calling test
// goes on.
void expectRowShape(const json& row, const std::vector<std::pair<const char*, json::value_t>>& fields) {
  for (const auto& [key, type] : fields) {
    ASSERT_TRUE(row.contains(key)) << key << " in " << row.dump();
    const json& value = row[key];
    if (!value.is_null()) {
      // The JSON parser stores a non-negative integer as number_unsigned, so a day of 3 would not
      // equal number_integer. is_number_integer() is true for both forms.
      EXPECT_TRUE(value.type() == type || (value.is_number_integer() && type == json::value_t::number_integer))
          << key << " in " << row.dump();
    }
  }
}

TEST(ScanFunctions, ReadingsAnswerInTheirShapesWithAFreshScanId) {
  const testing::Session user = newUser();
  const auto as = Backend::as(user);
  std::set<std::string> scanIds;
  using T = json::value_t;

  auto timetable = scan("scan-schedule", as, scheduleBody());
  // Asserted before the body is parsed, so that a refusal or error page stops the test here with
  // its text shown.
  ASSERT_EQ(timetable.status, 200u) << timetable.body;
  json reply = timetable.json();
  EXPECT_TRUE(reply["has_colors"].is_boolean());
  ASSERT_TRUE(reply["classes"].is_array());
  for (const json& row : reply["classes"])
    expectRowShape(row, {{"subject", T::string},
                         {"room", T::string},
                         {"type", T::string},
                         {"day", T::number_integer},
                         {"start", T::string},
                         {"end", T::string},
                         {"flagged", T::boolean},
                         {"color_hex", T::string}});
  // Each kind has its own count, so one reading of each leaves 3 - 1 = 2 timetables, 2 - 1 = 1
  // event and 3 - 1 = 2 exam scans, in whatever order they run.
  EXPECT_EQ(reply["remaining"], 2);
  scanIds.insert(reply["scan_id"].get<std::string>());

  auto event = scan("scan-event", as, eventBody());
  ASSERT_EQ(event.status, 200u) << event.body;
  reply = event.json();
  ASSERT_TRUE(reply["events"].is_array());
  for (const json& row : reply["events"])
    expectRowShape(row, {{"title", T::string},
                         {"date", T::string},
                         {"start", T::string},
                         {"end", T::string},
                         {"end_date", T::string},
                         {"location", T::string},
                         {"description", T::string},
                         {"url", T::string},
                         {"uncertain", T::boolean},
                         {"uncertain_reason", T::string}});
  EXPECT_EQ(reply["remaining"], 1);
  scanIds.insert(reply["scan_id"].get<std::string>());

  // Two pages are the most the backend's options allow, so this also covers a scan right at the
  // page limit.
  auto exams = scan("scan-exams", as, examsBody(2));
  ASSERT_EQ(exams.status, 200u) << exams.body;
  reply = exams.json();
  ASSERT_TRUE(reply["exams"].is_array());
  for (const json& row : reply["exams"])
    expectRowShape(row, {{"code", T::string},
                         {"subject", T::string},
                         {"type", T::string},
                         {"date", T::string},
                         {"start", T::string},
                         {"end", T::string},
                         {"room", T::string},
                         {"notes", T::string},
                         {"flagged", T::boolean},
                         {"flag_reason", T::string}});
  EXPECT_TRUE(reply["pages"].is_number_integer());
  EXPECT_TRUE(reply["truncated"].is_boolean());
  EXPECT_EQ(reply["remaining"], 2);
  scanIds.insert(reply["scan_id"].get<std::string>());

  // A set drops duplicates, so three entries mean that no two readings shared an id.
  EXPECT_EQ(scanIds.size(), 3u);
  for (const std::string& id : scanIds) EXPECT_TRUE(isUUID(id)) << id;
}

}  // namespace
}  // namespace quorvel::server
