/*
 * Writes configuration texts step by step and reads them back as DayConfig, then checks which ids
 * selectedFriendIDs takes from a list of friends.
 */
#include "widgets/provider/widget_configuration.h"

#include <gtest/gtest.h>

#include "intents/planning_configurations.h"

namespace quorvel {
namespace {

TEST(WidgetConfigurationTest, AConfigurationHoldsItsTextsAndGivesTheRestTheirDefaults) {
  std::string configuration = configurationWith("", "day", "tomorrow");
  configuration = configurationWith(configuration, "off", "hide");
  // The second write to day replaces the first, so today is expected below and not tomorrow.
  configuration = configurationWith(configuration, "day", "today");
  // A value the intent cannot take keeps the default, as one never written does.
  configuration = configurationWith(configuration, "style", "sideways");
  const DayConfig config = configurationOf<DayConfig>(configuration);
  EXPECT_EQ(config.day.value, WDayChoice::today);
  EXPECT_EQ(config.off.value, WOffStyle::hide);
  EXPECT_EQ(config.style.value, WDayStyle::list);
  EXPECT_EQ(config.content.value, WContent::everything);
  // The last two parse as JSON but hold no usable text: an array is not an object, and the number
  // 3 is not a string, so both leave day at automatic.
  for (const char* unreadable : {"", "not json", "[1, 2]", R"({"day": 3})"})
    EXPECT_EQ(configurationOf<DayConfig>(unreadable).day.value, WDayChoice::automatic) << unreadable;
}

TEST(WidgetConfigurationTest, ChosenFriendsAreTheirIdsInTheChosenOrderAndNoneMeansAll) {
  // In the last case b-2 stands before a-1, so a result sorted by id or name would fail.
  const struct Case {
    const char* name;
    std::optional<std::vector<FriendEntity>> people;
    std::optional<std::vector<std::string>> ids;
  } cases[] = {
      {"never set", std::nullopt, std::nullopt},
      {"set, then emptied", std::vector<FriendEntity>{}, std::nullopt},
      {"two chosen", std::vector<FriendEntity>{{.id = "b-2", .name = "Bea"}, {.id = "a-1", .name = "Ana"}},
       std::vector<std::string>{"b-2", "a-1"}},
  };
  for (const Case& testCase : cases) EXPECT_EQ(selectedFriendIDs(testCase.people), testCase.ids) << testCase.name;
}

}  // namespace
}  // namespace quorvel
