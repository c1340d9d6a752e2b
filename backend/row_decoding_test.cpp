// The rows of the schedule tables, the exams table and the three readings: a required
// key that is missing or null fails the whole row, an optional one reads as absent, ids
// must be UUIDs, keys nobody reads are ignored; and what the conversions make of a row.
#include <gtest/gtest.h>

#include <functional>

#include "backend/exam_rows.h"
#include "backend/scan_replies.h"
#include "backend/schedule_rows.h"
#include "model/json_fields.h"

namespace quorvel {
namespace {

using Wrap = std::function<json::Json(json::Json)>;

// Feeds handwritten JSON rows to the decoders and compares what comes out. One generic check
// starts from a complete row, removes or nulls one key at a time, and holds the result against the
// decoding of the full row. Plain rows reach their decoder unchanged, while rows that belong
// inside a reply are first put into its list. Separate cases cover values of the wrong kind and
// the conversion of decoded rows into planner values.
json::Json asIs(json::Json row) { return row; }

// The row with some keys set to other values.
json::Json with(json::Json row, const json::Json& changes) {
  // Existing keys are overwritten and new ones added. The row is a copy, so the caller's stays as
  // it was.
  for (const auto& [key, value] : changes.items()) row[key] = value;
  return row;
}

// Checks the key rules of one row kind; `wrap` puts a row into the whole reply its decoder takes.
template <class Decode>
void checkKeys(const char* what, Decode decode, const Wrap& wrap, const json::Json& row,
               const std::vector<std::string>& required, const std::vector<std::string>& optional) {
  json::Json withExtra = row;
  withExtra["user_id"] = "5F0C6F1E-2B1A-4C3D-9E8F-0A1B2C3D4E5F";
  // The baseline for the comparisons below; the decoded type needs equality for this.
  const auto full = decode(wrap(row));
  EXPECT_EQ(decode(wrap(withExtra)), full) << what << ": a key nobody reads";
  for (const std::string& key : required) {
    // Each round starts from fresh copies of the full row, so exactly one key is wrong and a throw
    // can be put down to it.
    json::Json missing = row;
    missing.erase(key);
    json::Json null = row;
    null[key] = nullptr;
    EXPECT_THROW(decode(wrap(missing)), json::DecodingError) << what << " without " << key;
    EXPECT_THROW(decode(wrap(null)), json::DecodingError) << what << " with a null " << key;
  }
  for (const std::string& key : optional) {
    json::Json missing = row;
    missing.erase(key);
    json::Json null = row;
    null[key] = nullptr;
    const auto absent = decode(wrap(missing));
    // Shows that the decoder really reads the key. This only works if the sample row gives it a
    // value that decodes differently from an absent one, so a new optional key needs such a value
    // in its row.
    EXPECT_NE(absent, full) << what << ": " << key << " is read";
    EXPECT_EQ(decode(wrap(null)), absent) << what << ": a null " << key << " reads as a missing one";
  }
}

// One id is in lower case and the other in upper case, so the conversion tests can see which case
// each planner value ends up with.
const char* const someID = "9b2e0c4a-8d0b-4c39-9e89-6c1d2b7a1f00";
const char* const otherID = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F";

// The start time has seconds and the end time has none, so both forms pass through the decoder.
// Keep them different, because the conversion test expects "08:15" and "09:45" from this row.
json::Json classRow() {
  return {{"id", someID},
          {"subject", "Maths"},
          {"day", 2},
          {"start_time", "08:15:00"},
          {"end_time", "09:45"},
          {"room", "A1"},
          {"type", "Lecture"},
          {"color", "rose"},
          {"custom_hex", "#AABBCC"},
          {"flagged", false},
          {"source", "scan"},
          {"scan_id", otherID},
          {"notes", ""},
          {"teacher", "Ana"},
          {"skip_by_default", true},
          {"reminder_leads", {10, 60}}};
}

// The span is a parameter because tests pass numbers, null and a text. The colour is one that
// SubjectColor does not know, which the conversion test uses to check the fallback.
json::Json eventRow(json::Json spanDays) {
  return {{"id", someID},        {"date", "2025-02-27"}, {"title", "Fair"},        {"start_time", "18:00:00"},
          {"end_time", "20:00"}, {"room", ""},           {"color", "purple"},      {"custom_hex", "#112233"},
          {"notes", ""},         {"status", "planned"},  {"reminder_leads", {15}}, {"span_days", std::move(spanDays)}};
}

// Flagged without any reason key, which is why the converted exam is expected to have an empty
// flag reason.
json::Json examRow() {
  return {{"id", otherID},
          {"code", "C1"},
          {"subject", "Physics"},
          {"type", "Written"},
          {"notes", ""},
          {"room", "B2"},
          {"date", "2026-01-10"},
          {"start_time", "09:30:00"},
          {"end_time", "11:00:00"},
          {"class_subject", "Physics I"},
          {"status", "pending"},
          {"flagged", true},
          {"source", "manual"},
          {"scan_id", otherID},
          {"grade", "17"},
          {"reminder_leads", {1440}}};
}

TEST(RowDecoding, ScheduleAndExamRowsKeepTheirKeyRules) {
  checkKeys("a class row", decodeClassRow, asIs, classRow(),
            {"id", "subject", "day", "start_time", "end_time", "room", "type", "color", "flagged", "source", "notes",
             "teacher", "skip_by_default"},
            {"custom_hex", "scan_id", "reminder_leads"});
  // An override needs only its id, class, date and kind; times and room may each be absent.
  checkKeys("an override row", decodeOverrideRow, asIs,
            {{"id", someID},
             {"class_id", otherID},
             {"date", "2025-05-05"},
             {"kind", "modified"},
             {"start_time", "10:00:00"},
             {"end_time", "11:30"},
             {"room", "B2"}},
            {"id", "class_id", "date", "kind"}, {"start_time", "end_time", "room"});
  checkKeys("an event row", decodeEventRow, asIs, eventRow(2),
            {"id", "date", "title", "start_time", "end_time", "room", "color", "notes", "status"},
            {"custom_hex", "reminder_leads", "span_days"});
  // With no optional keys the second loop of the check does nothing, and the range row is tested
  // for refusals only.
  checkKeys("a range row", decodeRangeRow, asIs,
            {{"id", someID}, {"start_date", "2025-12-20"}, {"end_date", "2025-12-24"}, {"label", "Holiday"}},
            {"id", "start_date", "end_date", "label"}, {});
  // The reverse case: no key is required, so a term with only one of its dates still decodes.
  checkKeys("a term row", decodeTermRow, asIs, {{"start_date", "2025-09-15"}, {"end_date", "2026-02-01"}}, {},
            {"start_date", "end_date"});
  checkKeys("an exam row", decodeExamRow, asIs, examRow(),
            {"id", "code", "subject", "type", "notes", "room", "date", "status", "flagged", "source"},
            {"start_time", "end_time", "class_subject", "scan_id", "grade", "reminder_leads"});

  // Here the keys are present but hold the wrong kind or shape. The text "2" is not converted to
  // the number 2, and an optional scan id may be missing but not malformed. The lambdas drop the
  // decoded values, so decoders with different results fit in one table.
  const struct {
    const char* what;
    std::function<void()> decode;
  } refused[] = {
      {"a class id that is no UUID", [] { decodeClassRow(with(classRow(), {{"id", "c1"}})); }},
      {"a scan id that is no UUID", [] { decodeExamRow(with(examRow(), {{"scan_id", "s1"}})); }},
      {"a day as text", [] { decodeClassRow(with(classRow(), {{"day", "2"}})); }},
      {"a span as text", [] { decodeEventRow(eventRow("2")); }},
      {"leads as texts", [] { decodeExamRow(with(examRow(), {{"reminder_leads", {"10"}}})); }},
  };
  for (const auto& row : refused) EXPECT_THROW(row.decode(), json::DecodingError) << row.what;
}

TEST(RowDecoding, RowsBecomePlannerValues) {
  const ClassItem item = classFromRow(decodeClassRow(classRow()));
  // The class id was lower case in the row and is expected in upper case. The scan id was upper
  // case already and comes out the same.
  EXPECT_EQ(item.id, "9B2E0C4A-8D0B-4C39-9E89-6C1D2B7A1F00");
  EXPECT_EQ(item.scanID, otherID);
  EXPECT_EQ(item.start, "08:15");
  EXPECT_EQ(item.end, "09:45");
  EXPECT_EQ(item.color, SubjectColor::rose);
  EXPECT_EQ(item.span, std::nullopt);

  const ClassOverride change = overrideFromRow(decodeOverrideRow({{"id", someID},
                                                                  {"class_id", otherID},
                                                                  {"date", "2025-05-05"},
                                                                  {"kind", "skipped"},
                                                                  {"start_time", "10:00:00"}}));
  // The row has the id in lower case and the class id in upper case; the override holds them the
  // other way round. The start loses its seconds, and the end and room that the row lacks stay
  // absent.
  EXPECT_EQ(change, (ClassOverride{"9B2E0C4A-8D0B-4C39-9E89-6C1D2B7A1F00", "e621e1f8-c36c-495a-93fc-0c247a3e6e5f",
                                   "2025-05-05", "skipped", "10:00", std::nullopt, std::nullopt}));

  // The span counts days after the start: 3 days from 2025-02-27 pass the end of February and give
  // 2025-03-02, and 1 day from 2025-12-31 gives 2026-01-01. Zero, negative and null spans give no
  // end date, and neither does a start that is not a date, which is tolerated here instead of
  // throwing.
  const struct {
    json::Json spanDays;
    std::string date;
    std::optional<std::string> endDate;
  } spans[] = {
      {3, "2025-02-27", "2025-03-02"},  {1, "2025-12-31", "2026-01-01"},       {0, "2025-02-27", std::nullopt},
      {-2, "2025-02-27", std::nullopt}, {nullptr, "2025-02-27", std::nullopt}, {2, "soon", std::nullopt},
  };
  for (const auto& span : spans) {
    const CalendarEvent event = eventFromRow(decodeEventRow(with(eventRow(span.spanDays), {{"date", span.date}})));
    EXPECT_EQ(event.endDate, span.endDate) << span.spanDays << " days from " << span.date;
    // The row's "purple" matches no case and falls back to sky instead of failing the row.
    EXPECT_EQ(event.color, SubjectColor::sky) << "a colour that names no case";
    EXPECT_EQ(event.start, "18:00");
  }

  // The comparison is exact: "pending" alone reads as pending, while "Pending" and an unknown word
  // both read as accepted.
  const struct {
    const char* status;
    Exam::Status read;
  } statuses[] = {{"pending", Exam::Status::pending},
                  {"accepted", Exam::Status::accepted},
                  {"Pending", Exam::Status::accepted},
                  {"whatever", Exam::Status::accepted}};
  for (const auto& status : statuses) {
    const Exam exam = examFromRow(decodeExamRow(with(examRow(), {{"status", status.status}})));
    EXPECT_EQ(exam.status, status.read) << status.status;
    // Exam ids come out in lower case, unlike the class id above, though the row has them in upper
    // case.
    EXPECT_EQ(exam.id, "e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    EXPECT_EQ(exam.scanID, "e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    EXPECT_EQ(exam.start, "09:30");
    EXPECT_EQ(exam.end, "11:00");
    EXPECT_EQ(exam.flagReason, "");
  }
}

// Puts the row into a copy of the reply as a list of one. The array is built explicitly so that
// the row stays an element of the list.
json::Json inList(const char* key, json::Json row, json::Json reply) {
  reply[key] = json::Json::array({std::move(row)});
  return reply;
}

// Each kind of reply is checked twice: first with keys taken from the row inside its list, then
// with keys taken from the reply around it. The first pass also shows that one bad row fails the
// whole reply.
TEST(RowDecoding, ReadingRepliesKeepTheirKeyRules) {
  const json::Json scanRow = {{"subject", "Maths"}, {"room", "A1"},   {"type", "Lecture"}, {"day", 0},
                              {"start", "08:00"},   {"end", "09:30"}, {"flagged", false},  {"color_hex", "#AABBCC"}};
  // The scan id is a plain "s", and the reply still decodes: the UUID rule of the table rows does
  // not apply to it.
  const json::Json timetable = {{"scan_id", "s"}, {"has_colors", true}, {"remaining", 4}};
  // The lambda refers to the local timetable, which is fine because the check calls it before
  // returning. Only the row changes between rounds.
  checkKeys("a class read from a photo", decodeScanResponse,
            [&](json::Json row) { return inList("classes", std::move(row), timetable); }, scanRow,
            {"subject", "room", "type", "day", "start", "end", "flagged"}, {"color_hex"});
  checkKeys("a timetable reading", decodeScanResponse, asIs, inList("classes", scanRow, timetable),
            {"scan_id", "has_colors", "classes", "remaining"}, {});

  const json::Json eventRow = {{"title", "Fair"},          {"date", "2025-04-02"},
                               {"start", "18:00"},         {"end", "20:00"},
                               {"end_date", "2025-04-03"}, {"location", "Hall"},
                               {"description", ""},        {"url", ""},
                               {"uncertain", true},        {"uncertain_reason", "the year"}};
  const json::Json event = {{"scan_id", "s"}, {"remaining", 14}};
  // An event read from a picture may lack its date and times, whereas a stored event row must have
  // them. The texts are required even when empty, as the description and url are here.
  checkKeys("an event read from a picture", decodeEventScanResponse,
            [&](json::Json row) { return inList("events", std::move(row), event); }, eventRow,
            {"title", "location", "description", "url", "uncertain", "uncertain_reason"},
            {"date", "start", "end", "end_date"});
  checkKeys("an event reading", decodeEventScanResponse, asIs, inList("events", eventRow, event),
            {"scan_id", "events", "remaining"}, {});

  const json::Json examRow = {{"code", "C1"},     {"subject", "Maths"}, {"type", "Written"}, {"date", "2026-01-10"},
                              {"start", "09:00"}, {"end", "11:00"},     {"room", ""},        {"notes", ""},
                              {"flagged", false}, {"flag_reason", ""}};
  const json::Json exams = {{"scan_id", "s"}, {"pages", 2}, {"truncated", false}, {"remaining", 3}};
  checkKeys("an exam read from pages", decodeExamScanResponse,
            [&](json::Json row) { return inList("exams", std::move(row), exams); }, examRow,
            {"code", "subject", "type", "date", "room", "notes", "flagged", "flag_reason"}, {"start", "end"});
  // Truncated is false in the sample and must still differ from a missing one, so the decoded
  // reply has to keep "absent" apart from false.
  checkKeys("an exam reading", decodeExamScanResponse, asIs, inList("exams", examRow, exams),
            {"scan_id", "exams", "pages", "remaining"}, {"truncated"});

  EXPECT_THROW(decodeScanResponse(inList("classes", with(scanRow, {{"day", "0"}}), timetable)), json::DecodingError)
      << "a number as text";
  // Dumping gives a JSON text whose content happens to be JSON. The decoder must refuse it and not
  // parse it a second time.
  EXPECT_THROW(decodeScanResponse(timetable.dump()), json::DecodingError) << "a text instead of an object";
  // A scanned event has no id key of its own; its id is expected to be title, date and start
  // joined by bars.
  EXPECT_EQ(decodeEventScanResponse(inList("events", eventRow, event)).events.front().id(), "Fair|2025-04-02|18:00");
}

}  // namespace
}  // namespace quorvel
