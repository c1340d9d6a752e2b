/*
 * Pins the JSON text of a term and what reading accepts, including the difference between an
 * absent bound and one of the wrong type.
 */
#include "model/term.h"

#include <gtest/gtest.h>

#include "platform/foundation/json.h"

namespace quorvel {
namespace {

using Json = nlohmann::ordered_json;

TEST(TermJson, WritesOnlyPresentBounds) {
  EXPECT_EQ(Json(Term{}).dump(), "{}");
  // The expected texts are compared whole, so they also fix "start" before "end".
  EXPECT_EQ(Json(Term{"2025-03-03", std::nullopt}).dump(), R"({"start":"2025-03-03"})");
  EXPECT_EQ(Json(Term{"2025-03-03", "2025-07-18"}).dump(), R"({"start":"2025-03-03","end":"2025-07-18"})");
}

TEST(TermJson, ReadsAbsentOrNullBoundsAsAbsent) {
  EXPECT_EQ(Json::parse("{}").get<Term>(), Term{});
  EXPECT_EQ(Json::parse(R"({"start":null,"end":"2025-07-18"})").get<Term>(), (Term{std::nullopt, "2025-07-18"}));
  // A number is an error, unlike null, which counts as absent.
  EXPECT_THROW(Json::parse(R"({"start":20250303})").get<Term>(), std::exception);
  EXPECT_THROW(Json::parse("[]").get<Term>(), std::exception);
}

}  // namespace
}  // namespace quorvel
