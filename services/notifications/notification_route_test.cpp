/*
 * Feeds JSON texts through the parser and compares the whole route, then checks the lower-casing
 * helper on its own.
 */
#include "services/notifications/notification_route.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using Route = NotificationRoute;
using Json = nlohmann::json;

TEST(NotificationRouteTest, EachKindLeadsWhereTheTableSays) {
  struct Case {
    const char* userInfo;
    std::optional<Route> expected;
  };
  // Besides the plain routes, the table pins the edges: an empty or numeric identifier counts as
  // missing, "accepted" still leads to a friend without one, and "Chat", " chat" and "exam" match
  // no kind because nothing is folded, trimmed or matched by prefix. The array holds the right
  // words but is no object.
  const Case cases[] = {
      {R"({"kind":"chat","meetup_id":"ABC-1"})", Route{Route::Chat{"abc-1"}}},
      {R"({"kind":"chat"})", std::nullopt},
      {R"({"kind":"chat","meetup_id":""})", std::nullopt},
      {R"({"kind":"chat","meetup_id":7})", std::nullopt},
      {R"({"kind":"meetup","meetup_id":"M"})", Route{Route::Meetup{"m"}}},
      {R"({"kind":"meetup_response","meetup_id":"M2"})", Route{Route::Meetup{"m2"}}},
      {R"({"kind":"meetup_reminder","meetup_id":"x"})", Route{Route::Meetup{"x"}}},
      {R"({"kind":"meetup_reminder","meetup_id":""})", std::nullopt},
      {R"({"kind":"invite","from_id":"X"})", Route{Route::Friend{}}},
      {R"({"kind":"accepted"})", Route{Route::Friend{}}},
      {R"({"kind":"accepted","from_id":"X"})", Route{Route::Friend{"x"}}},
      {R"({"kind":"accepted","from_id":""})", Route{Route::Friend{}}},
      {R"({"kind":"exam_reminder","exam_id":"E-9"})", Route{Route::Exam{"E-9"}}},
      {R"({"kind":"exam_reminder"})", std::nullopt},
      {R"({"kind":"exam_reminder","exam_id":""})", std::nullopt},
      {R"({"kind":"class_change","date":"2025-03-10"})", Route{Route::ClassChange{"2025-03-10"}}},
      {R"({"kind":"class_change","date":20250310})", std::nullopt},
      {R"({"kind":"class_reminder","meetup_id":"m"})", Route{Route::ClassReminder{}}},
      {R"({"kind":"Chat","meetup_id":"m"})", std::nullopt},
      {R"({"kind":" chat","meetup_id":"m"})", std::nullopt},
      {R"({"kind":3})", std::nullopt},
      {R"({"meetup_id":"m"})", std::nullopt},
      {R"({"kind":"exam"})", std::nullopt},
      {R"(["kind","chat"])", std::nullopt},
  };
  // Variant equality compares the alternative before its contents, so a chat route and a meetup
  // route with the same identifier differ.
  for (const Case& testCase : cases)
    EXPECT_EQ(parseNotificationRoute(Json::parse(testCase.userInfo)), testCase.expected) << testCase.userInfo;
}

TEST(NotificationRouteTest, StringValuesAreLowerCasedAndEmptyCountsAsMissing) {
  // "Ä" shows that lower-casing reaches beyond ASCII, and the number 1 must not be turned into the
  // text "1".
  const Json userInfo = Json::parse(R"({"from_id":"ÄB-Cd","empty":"","number":1})");
  EXPECT_EQ(notificationStringValue("from_id", userInfo), "äb-cd");
  EXPECT_EQ(notificationStringValue("empty", userInfo), std::nullopt);
  EXPECT_EQ(notificationStringValue("number", userInfo), std::nullopt);
  EXPECT_EQ(notificationStringValue("absent", userInfo), std::nullopt);
}

}  // namespace
}  // namespace quorvel
