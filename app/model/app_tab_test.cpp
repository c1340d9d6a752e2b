/*
 * Holds the tab list, the raw texts and the titles against tables written out by hand, in both
 * directions. Because the expected texts are repeated here, renaming a tab's raw value fails a
 * test before it can break the action ids built from it.
 */
#include "app/model/app_tab.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

TEST(AppTabTest, ListsEveryTabInShellOrderWithItsRawValueAndTitle) {
  struct Expected {
    std::string raw;
    std::string title;
  };
  const std::vector<Expected> expected = {
      {"today", "Today"},
      {"schedule", "Schedule"},
      {"friends", "Friends"},
      {"calendar", "Calendar"},
      {"profile", "Profile"},
      {"exams", "Exams"},
      {"notifications", "Notifications"},
      {"card", "Student card"},
      {"menu", "Cafeteria"},
  };
  // An assertion that ends the test, since the loop below uses the expected list's indices on the
  // tab list.
  ASSERT_EQ(allAppTabs.size(), expected.size());
  // One index walks both lists, so a swapped pair of tabs fails even when all nine are present.
  for (std::size_t index = 0; index < expected.size(); ++index) {
    EXPECT_EQ(rawValue(allAppTabs[index]), expected[index].raw);
    EXPECT_EQ(title(allAppTabs[index]), expected[index].title);
    EXPECT_EQ(appTabFromRawValue(expected[index].raw), allAppTabs[index]) << "the raw value reads back";
  }
}

TEST(AppTabTest, ReadsOnlyExactRawValues) {
  // A capital letter or a space at either end is enough to be refused.
  const std::vector<std::pair<std::string, std::optional<AppTab>>> cases = {
      {"menu", AppTab::menu},   {"card", AppTab::card}, {"Today", std::nullopt}, {" today", std::nullopt},
      {"today ", std::nullopt}, {"", std::nullopt},     {"Card", std::nullopt},
  };
  for (const auto& [text, tab] : cases) EXPECT_EQ(appTabFromRawValue(text), tab) << '"' << text << '"';
}

TEST(AppTabTest, CalendarModeReadsOnlyItsTwoRawValues) {
  EXPECT_EQ(rawValue(CalendarMode::month), "month");
  EXPECT_EQ(rawValue(CalendarMode::exams), "exams");
  EXPECT_EQ(calendarModeFromRawValue("month"), CalendarMode::month);
  EXPECT_EQ(calendarModeFromRawValue("exams"), CalendarMode::exams);
  EXPECT_EQ(calendarModeFromRawValue("Month"), std::nullopt);
  EXPECT_EQ(calendarModeFromRawValue(""), std::nullopt);
}

}  // namespace
}  // namespace quorvel
