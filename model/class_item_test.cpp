/*
 * Pins the stored JSON form of a class and the text and colour derived from it. Two literals feed
 * most cases: one record with every stored key and one with just the required keys, which single
 * tests then alter in one place. The JSON tests go through `get` and the `Json` constructor, which
 * find `from_json` and `to_json` by argument type. The display tests start from a parsed record
 * and set its members directly.
 */
#include "model/class_item.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/foundation/json.h"

namespace quorvel {
namespace {

using Json = nlohmann::ordered_json;

// As the app and the widget extension store a class.
constexpr const char* fullClass =
    R"({"id":"C1F0A2B4-1D2E-4F00-9A8B-0123456789AB","subject":"Linear Algebra","day":2,)"
    R"("start":"09:00","end":"10:30","room":"B 204","type":"Lecture","color":"sage",)"
    R"("customHex":"#34C77B","flagged":true,"source":"scan","scanID":"scan-7",)"
    R"("notes":"Bring notes","teacher":"Dr. Ito","skipByDefault":true,"reminderLeads":[10,60]})";

// An older class, written before the optional fields existed.
constexpr const char* minimalClass =
    R"({"id":"x","subject":"Chemistry","day":0,"start":"8:00","end":"9:00","room":"","type":"Lab","color":"coral"})";

// The values differ from the member defaults, so a key that the reader skipped would show up as a
// failed expectation. `span` has no key and stays empty.
TEST(ClassItemJson, ReadsEveryField) {
  const ClassItem item = Json::parse(fullClass).get<ClassItem>();
  EXPECT_EQ(item.id, "C1F0A2B4-1D2E-4F00-9A8B-0123456789AB");
  EXPECT_EQ(item.subject, "Linear Algebra");
  EXPECT_EQ(item.day, 2);
  EXPECT_EQ(item.start, "09:00");
  EXPECT_EQ(item.end, "10:30");
  EXPECT_EQ(item.room, "B 204");
  EXPECT_EQ(item.type, "Lecture");
  EXPECT_EQ(item.color, SubjectColor::sage);
  EXPECT_EQ(item.customHex, "#34C77B");
  EXPECT_TRUE(item.flagged);
  EXPECT_EQ(item.source, "scan");
  EXPECT_EQ(item.scanID, "scan-7");
  EXPECT_EQ(item.notes, "Bring notes");
  EXPECT_EQ(item.teacher, "Dr. Ito");
  EXPECT_TRUE(item.skipByDefault);
  EXPECT_EQ(item.reminderLeads, (std::vector<std::int64_t>{10, 60}));
  EXPECT_EQ(item.span, std::nullopt);
}

// Compares the dumped text and not the parsed values, so a changed key order fails as well as a
// changed value. This works because `ordered_json` keeps the order in which keys were inserted.
TEST(ClassItemJson, WritesTheSameKeysInTheSameOrder) {
  EXPECT_EQ(Json(Json::parse(fullClass).get<ClassItem>()).dump(), fullClass);
}

// The output is longer than the input: `flagged`, `notes`, `teacher` and `skipByDefault` are
// written even at their defaults, while the empty optionals leave no key. The time "8:00" comes
// back unpadded, since times are kept as text.
TEST(ClassItemJson, FillsDefaultsForAnOlderRecordAndWritesThemBack) {
  const ClassItem item = Json::parse(minimalClass).get<ClassItem>();
  EXPECT_EQ(item.notes, "");
  EXPECT_EQ(item.teacher, "");
  EXPECT_FALSE(item.flagged);
  EXPECT_FALSE(item.skipByDefault);
  EXPECT_EQ(item.customHex, std::nullopt);
  EXPECT_EQ(item.reminderLeads, std::nullopt);
  EXPECT_EQ(Json(item).dump(),
            R"({"id":"x","subject":"Chemistry","day":0,"start":"8:00","end":"9:00","room":"","type":"Lab",)"
            R"("color":"coral","flagged":false,"notes":"","teacher":"","skipByDefault":false})");
}

// Null gives the same result as a missing key, both for members kept as optionals and for those
// that fall back to a plain default.
TEST(ClassItemJson, NullOptionalsReadAsAbsent) {
  Json stored = Json::parse(minimalClass);
  for (const char* key : {"customHex", "source", "scanID", "reminderLeads", "notes", "flagged"}) stored[key] = nullptr;
  const ClassItem item = stored.get<ClassItem>();
  EXPECT_EQ(item.customHex, std::nullopt);
  EXPECT_EQ(item.reminderLeads, std::nullopt);
  EXPECT_EQ(item.notes, "");
  EXPECT_FALSE(item.flagged);
}

// Each row spoils one member of a valid record. Colour names are matched by case, so "Sage" fails
// where "sage" reads. Braces around a single value make a one-element array, so those rows test
// the element and not the list. The last two rows hold 2^63, one more than a signed 64-bit number
// can take, once as a floating-point value and once as an unsigned integer.
TEST(ClassItemJson, RefusesMissingRequiredFieldsAndWrongKinds) {
  const struct {
    const char* key;
    Json value;  // null removes the key
  } breakages[] = {
      {"id", nullptr},
      {"color", nullptr},
      {"room", nullptr},
      {"color", "teal"},
      {"color", "Sage"},
      {"day", "2"},
      {"day", 2.5},
      {"flagged", "yes"},
      {"flagged", 1},
      {"reminderLeads", Json{10, "60"}},
      {"reminderLeads", 10},
      {"notes", 3},
      {"subject", Json::array()},
      {"reminderLeads", Json{10.7}},
      {"reminderLeads", Json{true}},
      {"reminderLeads", Json{9223372036854775808.0}},
      {"reminderLeads", Json{std::uint64_t{9223372036854775808u}}},
  };
  for (const auto& [key, value] : breakages) {
    // Parsed afresh for each row. With a shared record the `id` erased by the first row would make
    // the later rows throw whatever their own value did.
    Json stored = Json::parse(fullClass);
    if (value.is_null()) stored.erase(key);
    else stored[key] = value;
    // Expects just the common base class, so the readers may throw different exception types; the
    // streamed key and value tell which row failed.
    EXPECT_THROW(stored.get<ClassItem>(), std::exception) << key << " = " << value.dump();
  }
  EXPECT_THROW(Json::array().get<ClassItem>(), std::exception);
}

// The second record's empty texts are acceptable; its unknown colour is what throws. The exception
// leaves the vector conversion, so the valid first class is not returned either.
TEST(ClassItemJson, OneBadClassMakesTheListUnreadable) {
  const Json list = Json::parse(std::string("[") + fullClass + "," +
                                R"({"id":"y","subject":"S","day":1,"start":"",)"
                                R"("end":"","room":"","type":"","color":"teal"}])");
  EXPECT_THROW(list.get<std::vector<ClassItem>>(), std::exception);
}

// 3.0 is held as a floating-point number but has an exact integer value, unlike the 2.5 refused
// above.
TEST(ClassItemJson, AcceptsWholeNumbersWrittenWithAFraction) {
  Json stored = Json::parse(minimalClass);
  stored["day"] = 3.0;
  EXPECT_EQ(stored.get<ClassItem>().day, 3);
}

// 3000000000 does not fit in 32 bits, and the next two values are the ends of the signed 64-bit
// range, so a narrower type or a detour through floating point would change them. 60.0 is read as
// an integer and therefore written back as 60.
TEST(ClassItemJson, ReadsLeadsAsSigned64BitNumbers) {
  Json stored = Json::parse(minimalClass);
  stored["reminderLeads"] = Json::parse("[3000000000, -9223372036854775808, 9223372036854775807, 60.0]");
  const std::vector<ClassItem> timetable = Json::array({stored, Json::parse(fullClass)}).get<std::vector<ClassItem>>();
  EXPECT_EQ(timetable[0].reminderLeads, (std::vector<std::int64_t>{3000000000, std::numeric_limits<std::int64_t>::min(),
                                                                   std::numeric_limits<std::int64_t>::max(), 60}));
  EXPECT_EQ(Json(timetable[0])["reminderLeads"].dump(), "[3000000000,-9223372036854775808,9223372036854775807,60]");
}

// The two records differ in `span` alone, so an equality limited to the stored fields would fail
// here.
TEST(ClassItem, EqualityCoversTheSpan) {
  ClassItem first = Json::parse(minimalClass).get<ClassItem>();
  ClassItem second = first;
  EXPECT_EQ(first, second);
  second.span = EventSpan{EventSegment::middle, "2025-03-12", "10:00"};
  EXPECT_NE(first, second);
}

// 0xFF6B4A is the palette value of coral, the colour in the minimal record. It comes back once the
// custom text has digits that are not hexadecimal.
TEST(ClassItem, DisplayColorPrefersAValidCustomHex) {
  ClassItem item = Json::parse(minimalClass).get<ClassItem>();
  EXPECT_EQ(item.displayColor(), Color::hex(0xFF6B4A));
  item.customHex = "#34C77B";
  EXPECT_EQ(item.displayColor(), Color::hex(0x34C77B));
  item.customHex = "#34C7ZZ";
  EXPECT_EQ(item.displayColor(), Color::hex(0xFF6B4A));
}

TEST(ClassItem, TimeRangeTextShowsWhereAMultiDayEventEnds) {
  ClassItem item = Json::parse(minimalClass).get<ClassItem>();
  item.start = "09:00";
  item.end = "10:30";
  EXPECT_EQ(item.timeRangeText(), "09:00 \u2013 10:30");

  item.start = "18:00";
  item.end = "23:59";
  item.span = EventSpan{EventSegment::first, "2025-03-12", "12:00"};  // a Wednesday
  EXPECT_EQ(item.timeRangeText(), "18:00 \u2192 Wed 12:00");

  // The times stay the same and just the segment changes: a later day of the event shows its own
  // range with a dash and ignores the span's end.
  item.span->segment = EventSegment::last;
  EXPECT_EQ(item.timeRangeText(), "18:00 \u2013 23:59");
}

// Sunday and Monday are the two ends of the Monday-based name list, where an index that is off by
// one would show. The dotted date is not a day key, so the time stands alone.
TEST(EventSpan, EndLabelNamesTheLastWeekday) {
  EXPECT_EQ((EventSpan{EventSegment::first, "2025-03-30", "10:00"}).endLabel(), "Sun 10:00");
  EXPECT_EQ((EventSpan{EventSegment::first, "2025-03-31", "10:00"}).endLabel(), "Mon 10:00");
  EXPECT_EQ((EventSpan{EventSegment::first, "31.03.2025", "10:00"}).endLabel(), "10:00");
}

}  // namespace
}  // namespace quorvel
