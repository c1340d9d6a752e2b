#include "model/comeback_notification.h"

#include <gtest/gtest.h>

#include "platform/time/device_settings.h"

namespace quorvel {
namespace {

TEST(ComebackFireDate, AWeekLaterOnAWorkingDayAtQuarterPastEight) {
  const struct {
    const char* locale;
    int day;
    int hour;
    int minute;
    int expectedDay;
  } cases[] = {
      // March 2025 in Berlin: Monday the 3rd ... Sunday the 9th.
      {"en_US", 3, 14, 0, 10},   // Monday afternoon: next Monday
      {"en_US", 3, 7, 0, 10},    // Monday morning: still next Monday, 7 days and 1 h 15 min later
      {"en_US", 7, 23, 30, 14},  // Friday night: next Friday
      {"en_US", 8, 10, 0, 17},   // Saturday: the Monday 9 days later
      {"en_US", 9, 10, 0, 17},   // Sunday: the Monday 8 days later
      {"he_IL", 7, 10, 0, 16},   // Friday with a Friday-Saturday weekend: the Sunday 9 days later
      {"he_IL", 6, 10, 0, 13},   // Thursday: next Thursday
  };
  for (const auto& [locale, day, hour, minute, expectedDay] : cases) {
    const Calendar calendar = Calendar::named("Europe/Berlin", locale);
    const Date fire = comebackFireDate(*calendar.date(2025, 3, day, hour, minute), calendar);
    EXPECT_EQ(fire, *calendar.date(2025, 3, expectedDay, 8, 15)) << locale << " " << day;
  }
}

TEST(ComebackFireDate, KeepsQuarterPastEightAcrossDaylightSavingChanges) {
  const Calendar calendar = Calendar::named("Europe/Berlin", "en_US");
  // The Mondays after the last Sundays of March and October 2025.
  EXPECT_EQ(comebackFireDate(*calendar.date(2025, 3, 24, 14), calendar), *calendar.date(2025, 3, 31, 8, 15));
  EXPECT_EQ(comebackFireDate(*calendar.date(2025, 10, 20, 14), calendar), *calendar.date(2025, 10, 27, 8, 15));
  EXPECT_EQ(calendar.components(*calendar.date(2025, 3, 31, 8, 15)).hour, 8);
}

TEST(ScheduleComebackNotification, BuildsTheRequestOnTheLocalWallClock) {
  const Calendar calendar = Calendar::current();
  // Thursday 23 October 2025, before the October change: the trigger still names 08:15.
  const ComebackRequest request = scheduleComebackNotification(*calendar.date(2025, 10, 23, 9, 0));
  EXPECT_EQ(ComebackRequest::identifier, "quorvel.comeback");
  EXPECT_EQ(request.title, "Hey, how are your studies going? \U0001F4DA");
  EXPECT_EQ(request.body, "Don't forget to keep your classes and exams organized. We're here whenever you need us!");
  EXPECT_EQ(request.trigger, (ComebackTrigger{2025, 10, 30, 8, 15}));
}

}  // namespace
}  // namespace quorvel
