/*
 * Fixes the JSON form of an exam, the starting values of one made by hand, and the trimming of
 * grades. The JSON type keeps keys in the order they were written, so the tests can compare whole
 * dumps as text, key order included.
 */
#include "model/exam.h"

#include <gtest/gtest.h>

#include "platform/foundation/json.h"
#include "platform/foundation/uuid.h"
#include "platform/time/calendar.h"

namespace quorvel {
namespace {

using Json = nlohmann::ordered_json;

// Throws both for broken JSON and for a record that does not convert. The failing texts further
// down are well-formed, so there it is the conversion that throws.
Exam decoded(std::string_view text) { return Json::parse(text).get<Exam>(); }

TEST(ExamJson, ReadsAFullRecord) {
  // Status and flag differ from their defaults, so a key that was not read would show up in the
  // comparison.
  const Exam exam = decoded(R"({"id":"E1","code":"MAT1","subject":"Calculus I","type":"Written exam","notes":"bring ID",
    "room":"A1","date":"2025-01-20","start":"09:00","end":"11:00","classSubject":"Calculus","status":"pending",
    "flagged":true,"flagReason":"date unclear","source":"scan","scanID":"S9","grade":"18","reminderLeads":[60,1440]})");
  Exam expected;
  expected.id = "E1";
  expected.code = "MAT1";
  expected.subject = "Calculus I";
  expected.type = "Written exam";
  expected.notes = "bring ID";
  expected.room = "A1";
  expected.date = "2025-01-20";
  expected.start = "09:00";
  expected.end = "11:00";
  expected.classSubject = "Calculus";
  expected.status = Exam::Status::pending;
  expected.flagged = true;
  expected.flagReason = "date unclear";
  expected.source = "scan";
  expected.scanID = "S9";
  expected.grade = "18";
  expected.reminderLeads = std::vector<std::int64_t>{60, 1440};
  EXPECT_EQ(exam, expected);
}

TEST(ExamJson, FillsTheDefaultsOfMissingOrNullKeys) {
  // Covers both forms of absence: `status`, `code` and `start` are null, while keys such as
  // `flagged` and `room` are not there at all.
  const Exam exam =
      decoded(R"({"id":"E1","subject":"Physics","date":"2025-01-20","status":null,"code":null,"start":null})");
  EXPECT_EQ(exam.status, Exam::Status::accepted);
  EXPECT_FALSE(exam.flagged);
  EXPECT_EQ(exam.code, "");
  EXPECT_EQ(exam.type, "");
  EXPECT_EQ(exam.notes, "");
  EXPECT_EQ(exam.room, "");
  EXPECT_EQ(exam.flagReason, "");
  EXPECT_EQ(exam.start, std::nullopt);
  EXPECT_EQ(exam.reminderLeads, std::nullopt);
}

TEST(ExamJson, WritesEveryTextAndLeavesAbsentOptionalsOut) {
  Exam exam;
  exam.id = "E1";
  exam.subject = "Physics";
  exam.date = "2025-01-20";
  EXPECT_EQ(Json(exam).dump(), R"({"id":"E1","code":"","subject":"Physics","type":"","notes":"","room":"",)"
                               R"("date":"2025-01-20","status":"accepted","flagged":false,"flagReason":""})");
  exam.status = Exam::Status::pending;
  exam.start = "09:00";
  // An empty list is not the same as no list: it is written as `[]`, while an absent one leaves
  // its key out. The round trip below keeps that difference.
  exam.reminderLeads = std::vector<std::int64_t>{};
  EXPECT_EQ(Json(exam).dump(),
            R"({"id":"E1","code":"","subject":"Physics","type":"","notes":"","room":"",)"
            R"("date":"2025-01-20","start":"09:00","status":"pending","flagged":false,"flagReason":"",)"
            R"("reminderLeads":[]})");
  EXPECT_EQ(Json(exam).get<Exam>(), exam);
}

TEST(ExamJson, FailsWithoutARequiredKeyOrWithAValueOfTheWrongKind) {
  // The first three texts each lack a required key; the others hold a value that does not fit.
  // Unlike null, such a value is not replaced by the default, and one wrong element spoils the
  // whole `reminderLeads`.
  for (const char* text : {
           R"({"subject":"Physics","date":"2025-01-20"})",
           R"({"id":"E1","date":"2025-01-20"})",
           R"({"id":"E1","subject":"Physics"})",
           R"({"id":"E1","subject":"Physics","date":"2025-01-20","status":"done"})",
           R"({"id":"E1","subject":"Physics","date":"2025-01-20","status":1})",
           R"({"id":"E1","subject":"Physics","date":"2025-01-20","flagged":"yes"})",
           R"({"id":"E1","subject":"Physics","date":"2025-01-20","reminderLeads":[10,"x"]})",
           R"({"id":7,"subject":"Physics","date":"2025-01-20"})",
       })
    EXPECT_THROW(decoded(text), std::exception) << text;
}

TEST(ExamNewManual, StartsAnAcceptedExamOnTheDayAtNine) {
  // Half past eleven at night shows that the moment supplies just the local day; the start stays
  // at nine.
  const Exam exam = Exam::newManual(*Calendar::current().date(2025, 1, 20, 23, 30));
  EXPECT_TRUE(isUUID(exam.id));
  EXPECT_EQ(exam.id.find_first_of("abcdef"), std::string::npos);  // made on the device: upper case
  Exam expected;
  // The id differs on each call, so it is copied over to let the comparison cover the remaining
  // fields.
  expected.id = exam.id;
  expected.type = "Exam";
  expected.date = "2025-01-20";
  expected.start = "09:00";
  expected.source = "manual";
  EXPECT_EQ(exam, expected);
  // Both exams are made for the same moment, so the ids cannot be derived from the date alone.
  EXPECT_NE(Exam::newManual(Date{}).id, Exam::newManual(Date{}).id);
}

TEST(ExamCleanGrade, TrimsAndKeepsTheFirstTenCharacters) {
  // Trimming comes before the cut: "very good indeed" becomes "very good ", ten characters with
  // the last space kept. Blank text becomes no grade. In the last case each visible letter is two
  // code points, and ten whole letters remain, so the limit counts neither bytes nor code points.
  const struct {
    std::optional<std::string> grade;
    std::optional<std::string> expected;
  } cases[] = {
      {"  18.5\n", "18.5"},
      {"   ", std::nullopt},
      {std::nullopt, std::nullopt},
      {"very good indeed", "very good "},
      {"\u00E9\u0301\u00E9\u0301\u00E9\u0301\u00E9\u0301\u00E9\u0301\u00E9\u0301\u00E9\u0301\u00E9\u0301\u00E9\u0301\u00E9\u0301xyz",
       "\u00E9\u0301\u00E9\u0301\u00E9\u0301\u00E9\u0301\u00E9\u0301\u00E9\u0301\u00E9\u0301\u00E9\u0301\u00E9\u0301\u00E9\u0301"},
  };
  for (const auto& [grade, expected] : cases) EXPECT_EQ(Exam::cleanGrade(grade), expected);
  // The decimal comma survives, as the grade is handled as text and not as a number.
  EXPECT_EQ(Exam::cleanGrade(" 1,7 "), "1,7");
}

}  // namespace
}  // namespace quorvel
