// The three reading functions of the gateway on drawn photos: what comes back is the
// real reading of each picture, in the reply shape the app decodes.

#include "platform/foundation/base64.h"
#include "server/gateway/testing/backend_fixture.h"
#include "server/reader/testing/fixture_pictures.h"

#include <gtest/gtest.h>

#include <random>

namespace quorvel::server {
namespace {

using nlohmann::json;
using reader::testing::Wear;
using server::testing::Backend;

// Started by the first test that posts and shared by the others. Each post signs in a new user,
// hence the high allowance for sign-ins.
Backend& backend() {
  static Backend backend({"--auth-requests-per-minute", "100000"});
  return backend;
}

// The random number gives each call its own account, so no post depends on what an earlier user
// did.
testing::Headers newUser() {
  return Backend::as(backend().signIn("reader" + std::to_string(std::random_device{}()) + "@uni.example"));
}

// A failed call is reported here and gives an empty object, so the callers'
// `ASSERT_TRUE(reply.contains(...))` stops the test before it looks into a missing list.
json post(const std::string& function, const json& body) {
  testing::HttpReply reply = backend().client().send("POST", "/functions/v1/" + function, newUser(), body.dump());
  EXPECT_EQ(reply.status, 200u) << function << ": " << reply.body;
  return reply.status == 200 ? reply.json() : json::object();
}

TEST(ScanFunctionsReading, TimetablePhotosComeBackAsTheirClasses) {
  for (const reader::testing::TimetableFixture& fixture : reader::testing::timetableFixtures(Wear::Photo)) {
    if (fixture.name != "grid-de-colours" && fixture.name != "list-en") continue;
    json reply = post("scan-schedule", {{"image", base64::encode(fixture.image)}, {"mime", "image/jpeg"}});
    ASSERT_TRUE(reply.contains("classes")) << fixture.name;
    // The first true class speaks for the whole page: either each class read has a colour or none
    // has.
    EXPECT_EQ(reply["has_colors"], fixture.truth.front().colorHex.has_value()) << fixture.name;
    const std::vector<reader::ReadClass> read = reader::testing::classesOfReply(reply);
    for (const json& row : reply["classes"]) {
      EXPECT_TRUE(row["flagged"].is_boolean());
      EXPECT_EQ(row.contains("color_hex") && row["color_hex"].is_string(), fixture.truth.front().colorHex.has_value());
    }
    // Reading a photo may lose some fields, so a share of 0.85 is enough; the shape of the reply
    // is checked exactly.
    EXPECT_GE(reader::testing::scoreTimetable(read, fixture.truth).share(), 0.85)
        << fixture.name << ": " << reply.dump();
  }
}

TEST(ScanFunctionsReading, ExamPagesComeBackAsTheirExams) {
  json images = json::array();
  std::vector<reader::ReadExam> truth;
  // All pages go out in one request, and their true exams are joined in the same order, since the
  // reply holds one list for all pages.
  for (const reader::testing::ExamFixture& fixture : reader::testing::examFixtures(Wear::Photo)) {
    images.push_back(base64::encode(fixture.image));
    truth.insert(truth.end(), fixture.truth.begin(), fixture.truth.end());
  }
  json reply = post("scan-exams", {{"images", images}, {"mime", "image/jpeg"}});
  ASSERT_TRUE(reply.contains("exams"));
  // Counts the pages read, so it must change when an exam fixture is added.
  EXPECT_EQ(reply["pages"], 2);
  const std::vector<reader::ReadExam> read = reader::testing::examsOfReply(reply);
  EXPECT_GE(reader::testing::scoreExams(read, truth).share(), 0.85) << reply.dump();
}

TEST(ScanFunctionsReading, PosterPhotosComeBackAsTheirEvent) {
  for (const reader::testing::PosterFixture& fixture : reader::testing::posterFixtures(Wear::Photo)) {
    // The fixture's own `today` is sent, so dates without a year come out the same whenever the
    // test runs.
    json reply = post("scan-event",
                      {{"image", base64::encode(fixture.image)}, {"mime", "image/jpeg"}, {"today", fixture.today}});
    ASSERT_TRUE(reply.contains("events")) << fixture.name;
    ASSERT_EQ(reply["events"].size(), 1u) << fixture.name;
    const json& event = reply["events"][0];
    // Unlike the tables, a poster has to match exactly in these fields. Each fixture must have a
    // date, a start and an end, as they are dereferenced unchecked.
    EXPECT_EQ(event["title"], fixture.truth.title) << fixture.name;
    EXPECT_EQ(event["date"], *fixture.truth.date) << fixture.name;
    EXPECT_EQ(event["start"], *fixture.truth.start) << fixture.name;
    EXPECT_EQ(event["end"], *fixture.truth.end) << fixture.name;
  }
}

}  // namespace
}  // namespace quorvel::server
