/*
 * Checks how rows become coloured classes, first through tables of rows and expected paints, then
 * field by field for a single reply. The parsing, rounding and sorting helpers are also tested
 * directly, so a wrong colour can be traced to the step that caused it. The `row` and `stored`
 * builders fill in what the colours do not depend on.
 */
#include "screens/14-photo-input/scanned_classes.h"

#include <gtest/gtest.h>

#include "platform/foundation/uuid.h"

namespace quorvel {
namespace {

// The end is fixed, even for rows that start later, because neither colouring nor sorting reads
// it.
ScanRow row(std::string subject, int day, std::string start, std::optional<std::string> colorHex = std::nullopt) {
  return ScanRow{.subject = std::move(subject),
                 .room = "",
                 .type = "",
                 .day = day,
                 .start = std::move(start),
                 .end = "10:00",
                 .flagged = false,
                 .colorHex = std::move(colorHex)};
}

ClassItem stored(std::string subject, SubjectColor color, std::optional<std::string> customHex = std::nullopt) {
  return ClassItem{.id = "A",
                   .subject = std::move(subject),
                   .day = 0,
                   .start = "08:00",
                   .end = "09:00",
                   .color = color,
                   .customHex = std::move(customHex)};
}

// Only the two colour fields of a class, since ids are new on every run; the defaulted comparison
// lets whole lists be compared at once.
struct Paint {
  SubjectColor color;
  std::optional<std::string> customHex;
  friend bool operator==(const Paint&, const Paint&) = default;
};

std::vector<Paint> paintsOf(const std::vector<ClassItem>& classes) {
  std::vector<Paint> paints;
  for (const ClassItem& item : classes) paints.push_back({item.color, item.customHex});
  return paints;
}

TEST(ScannedClassesTest, ColoursFollowThePlannerTheReadingAndThePaletteInTimetableOrder) {
  using enum SubjectColor;
  struct Case {
    const char* name;
    std::vector<ScanRow> rows;
    bool hasColors;
    std::vector<ClassItem> existing;
    std::vector<Paint> expected;
  };
  // Expected paints stand in the order of the rows, not of the week: in the first case Physics
  // starts earliest and takes coral, so Maths, listed first, gets amber. With eight subjects the
  // six palette colours run out, and hues 0.05 and 0.431966 supply the last two. Among the
  // softened colours, red drops to brightness 0.95 (242, or F2), #3366CC is already in range, and
  // the grey falls back to the palette, where coral is taken by red.
  const std::vector<Case> cases = {
      {"earliest new subject first",
       {row("Maths", 0, "09:00"), row("Physics", 0, "08:00"), row(" maths", 1, "10:00")},
       false,
       {},
       {{amber, {}}, {coral, {}}, {amber, {}}}},
      {"a planner subject keeps its colour and hex",
       {row("MATHS", 2, "09:00")},
       false,
       {stored("Maths", sage, "#123456")},
       {{sage, "#123456"}}},
      {"letters beyond ASCII fold too",
       {row("ÉTICA", 0, "08:00"), row("ética", 1, "08:00")},
       false,
       {stored("Ética", rose)},
       {{rose, {}}, {rose, {}}}},
      {"a parsing custom hex marks its nearest colour as used",
       {row("Art", 0, "09:00")},
       false,
       {stored("Maths", coral, "#FFB121")},
       {{coral, {}}}},
      {"a used palette colour is skipped", {row("Art", 0, "09:00")}, false, {stored("Maths", coral)}, {{amber, {}}}},
      {"seven and eight new subjects get generated colours",
       {row("A", 0, "08:00"), row("B", 0, "09:00"), row("C", 0, "10:00"), row("D", 0, "11:00"), row("E", 0, "12:00"),
        row("F", 0, "13:00"), row("G", 0, "14:00"), row("H", 0, "15:00")},
       false,
       {},
       {{coral, {}},
        {amber, {}},
        {sage, {}},
        {sky, {}},
        {slate, {}},
        {rose, {}},
        {coral, "#EB8559"},
        {slate, "#59EBAF"}}},
      {"reading colours are softened",
       {row("Red", 0, "08:00", "#FF0000"), row("Navy", 0, "09:00", "#202060"), row("Blue", 0, "10:00", "#3366CC"),
        row("Grey", 0, "11:00", "#808080")},
       true,
       {},
       {{coral, "#F20000"}, {sky, "#333399"}, {sky, "#3366CC"}, {amber, {}}}},
      {"the first coloured row of a subject decides",
       {row("Art", 0, "08:00", "#808080"), row("Art", 1, "08:00", "#FF0000")},
       true,
       {},
       {{coral, {}}, {coral, {}}}},
      {"reading colours are ignored without hasColors", {row("Art", 0, "08:00", "#3366CC")}, false, {}, {{coral, {}}}},
      {"no rows", {}, true, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(paintsOf(classesFromScanRows(c.rows, c.hasColors, "scan-1", c.existing)), c.expected);
  }
}

TEST(ScannedClassesTest, EveryRowBecomesANewScannedClassWithItsTextsAsTheyCame) {
  ScanRow flagged = row(" maths", 3, "08:15", "#FF0000");
  flagged.room = "B12";
  flagged.type = "Lab";
  flagged.end = "09:45";
  flagged.flagged = true;
  // The Thursday row comes before the Monday one, so the checks on `classes[0]` also show that the
  // reply's order is kept.
  const ScanResponse reply{.scanID = "scan-7", .classes = {flagged, row("Maths", 0, "09:00")}};
  const std::vector<ClassItem> classes = classesFromScanRows(reply.classes, reply.hasColors, reply.scanID, {});
  ASSERT_EQ(classes.size(), 2u);
  const ClassItem& first = classes[0];
  EXPECT_TRUE(isUUID(first.id));
  EXPECT_NE(first.id, classes[1].id);
  // The leading space survives in the class; trimming and lower-casing serve only to compare
  // subjects.
  EXPECT_EQ(first.subject, " maths");
  EXPECT_EQ(first.day, 3);
  EXPECT_EQ(first.start, "08:15");
  EXPECT_EQ(first.end, "09:45");
  EXPECT_EQ(first.room, "B12");
  EXPECT_EQ(first.type, "Lab");
  EXPECT_TRUE(first.flagged);
  EXPECT_EQ(first.source, "scan");
  EXPECT_EQ(first.scanID, "scan-7");
  EXPECT_FALSE(first.reminderLeads);
  EXPECT_EQ(first.color, classes[1].color) << "one subject, one colour";
}

TEST(ScannedClassesTest, HexTextsParseOnlyAsSixDigits) {
  EXPECT_EQ(hexComponents(" #FF8000\t"), (RgbComponents{1, 128 / 255.0, 0}));
  EXPECT_EQ(hexComponents("ff8000"), (RgbComponents{1, 128 / 255.0, 0}));
  // Too short, too long, not hexadecimal, empty, and a lone "#" with nothing behind it. "-12345"
  // has six characters, but a minus sign is not accepted.
  for (const char* text : {"#FFF", "#FF80001", "#GG0000", "", "#", "-12345"}) EXPECT_FALSE(hexComponents(text)) << text;
  EXPECT_EQ(nearestSubjectColor("#3D9BFF"), SubjectColor::sky);
  EXPECT_FALSE(nearestSubjectColor("blue"));
  // Half of 255 is 127.5, which rounds up to 128, or 80 in hexadecimal.
  EXPECT_EQ(rgbHexString(Color::rgb(1, 0.5, 0)), "#FF8000");
  EXPECT_EQ(adjustedScanHex("#202060"), "#333399");
  // White has saturation 0 and is refused like any grey.
  EXPECT_FALSE(adjustedScanHex("#FFFFFF"));
}

TEST(ScannedClassesTest, SortingIsByDayThenStartAndStable) {
  // A and C start at the same minute, so A stays first as listed; compared as text, "09:30" would
  // come before "9:30" and swap them. B has the earliest start together with D, but its later day
  // puts it last.
  std::vector<ScanRow> rows = {row("B", 1, "08:00"), row("A", 0, "9:30"), row("C", 0, "09:30"), row("D", 0, "08:00")};
  sortScanRows(rows);
  std::string order;
  for (const ScanRow& sorted : rows) order += sorted.subject;
  EXPECT_EQ(order, "DACB");
}

}  // namespace
}  // namespace quorvel
