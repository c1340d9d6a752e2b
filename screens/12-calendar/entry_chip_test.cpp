// The entry chip's looks by kind and attendance, and the mark that stays out of the
// accessibility tree.
#include "screens/12-calendar/entry_chip.h"

#include <gtest/gtest.h>

#include "platform/ui/testing/view_tester.h"
#include "ui/theme/theme.h"

namespace quorvel {
namespace {

// Names the attendance state at the call site, so a case reads as words and not as a bare true or
// false.
enum class Held { asPlanned, off };

// Besides the colour, only the kind, title and off flag reach the chip's drawing code; the id and
// the times are there to complete the entry.
DayEntry chipEntry(DayEntry::Kind kind, Held held, std::string title = "Algebra") {
  return DayEntry{.id = "e",
                  .kind = kind,
                  .title = std::move(title),
                  .color = Color::hex(0x3366CC),
                  .startMin = 540,
                  .endMin = 600,
                  .off = held == Held::off};
}

// The builder captures the entry by value, so it does not depend on the caller's reference.
std::string page(const DayEntry& entry) {
  return ViewTester([entry](ViewContext&) { return EntryChip(entry); }).page().app;
}

// Struck and faded are separate columns because a day off is faded but not struck, while a skipped
// lesson is both.
TEST(EntryChipTest, DrawsEachKindAndAttendanceItsOwnWay) {
  const struct {
    const char* name;
    DayEntry entry;
    bool struck, faded;
  } cases[] = {
      {"lesson", chipEntry(DayEntry::Kind::lesson, Held::asPlanned), false, false},
      {"skipped lesson", chipEntry(DayEntry::Kind::lesson, Held::off), true, true},
      {"day off", chipEntry(DayEntry::Kind::dayOff, Held::off), false, true},
      {"exam", chipEntry(DayEntry::Kind::exam, Held::asPlanned), false, false},
      {"device event", chipEntry(DayEntry::Kind::apple, Held::asPlanned), false, false},
  };
  for (const auto& check : cases) {
    const std::string html = page(check.entry);
    EXPECT_EQ(html.find("line-through") != std::string::npos, check.struck) << check.name << html;
    // A planned chip is given an opacity of 1, so this exact value marks only the faded ones.
    EXPECT_EQ(html.find("opacity:0.55") != std::string::npos, check.faded) << check.name << html;
    EXPECT_NE(html.find("height:15px"), std::string::npos) << check.name;
  }
}

// An empty title must not collapse the chip: its height comes from the frame's equal minimum and
// maximum, not from the text.
TEST(EntryChipTest, AnEmptyTitleKeepsItsBackgroundAndTheMarkIsHidden) {
  EXPECT_NE(page(chipEntry(DayEntry::Kind::lesson, Held::asPlanned, "")).find("height:15px"), std::string::npos);
  ViewTester mark([](ViewContext&) { return ConflictMark(8, Theme::destructiveColor()); });
  EXPECT_TRUE(mark.shownTexts().empty());
  EXPECT_NE(mark.page().app.find("aria-hidden"), std::string::npos) << mark.page().app;
}

}  // namespace
}  // namespace quorvel
