/*
 * Checks the palette from outside: order, stored text, label and RGB value of each case, then the
 * strictness of reading. The expected rows are written out again here, so a change to the table or
 * to the declaration order fails.
 */
#include "model/subject_color.h"

#include <gtest/gtest.h>

#include "platform/foundation/json.h"

namespace quorvel {
namespace {

TEST(SubjectColor, HasSixNamedCasesInPickerOrder) {
  const struct {
    const char* text;
    const char* label;
    std::uint32_t rgb;
  } palette[] = {{"coral", "Coral", 0xFF6B4A}, {"amber", "Amber", 0xFFB020}, {"sage", "Sage", 0x34C77B},
                 {"sky", "Sky", 0x3D9BFF},     {"slate", "Teal", 0x2BC7C0},  {"rose", "Rose", 0xFF5C8A}};
  // Stops the test on a difference in size, before the loop indexes both arrays with one counter.
  ASSERT_EQ(std::size(palette), allSubjectColors.size());
  for (std::size_t index = 0; index < allSubjectColors.size(); ++index) {
    const SubjectColor subjectColor = allSubjectColors[index];
    EXPECT_EQ(rawValue(subjectColor), palette[index].text);
    EXPECT_EQ(label(subjectColor), palette[index].label);
    EXPECT_EQ(color(subjectColor), Color::hex(palette[index].rgb));
    EXPECT_EQ(subjectColorFromRawValue(palette[index].text), subjectColor);
  }
  EXPECT_EQ(color(SubjectColor::sky, 0.12), Color::hex(0x3D9BFF).opacity(0.12));
}

TEST(SubjectColor, ReadsOnlyTheExactTexts) {
  // "teal" is a label and not a stored text, so it is refused like the variants in case and
  // spacing.
  for (const char* text : {"teal", "Coral", "CORAL", " coral", ""})
    EXPECT_EQ(subjectColorFromRawValue(text), std::nullopt) << text;
  EXPECT_THROW(nlohmann::ordered_json("teal").get<SubjectColor>(), std::exception);
  EXPECT_THROW(nlohmann::ordered_json(3).get<SubjectColor>(), std::exception);
  EXPECT_EQ(nlohmann::ordered_json(SubjectColor::slate).dump(), R"("slate")");
}

}  // namespace
}  // namespace quorvel
