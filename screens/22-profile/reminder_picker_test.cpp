/*
 * Drives the picker and the exam switch through view testers and checks the optional list they
 * write, since that list is the only record of the chosen mode.
 */
#include "screens/22-profile/reminder_picker.h"

#include <gtest/gtest.h>

#include "platform/observation/observed.h"
#include "platform/ui/testing/view_tester.h"

namespace quorvel {
namespace {

class ReminderPickerTest : public ::testing::Test {
protected:
  Observed<LeadList> leads;
  // Kept in ascending order, unlike normal form, so a test can tell a list copied as given from a
  // sorted one. It is observed so that tests can change the defaults under a mounted view.
  Observed<std::vector<std::int64_t>> defaults{std::vector<std::int64_t>{60, 1440}};
  ViewTester tester{[this](ViewContext&) {
    return ReminderPicker(Binding<LeadList>([this] { return leads.get(); }, [this](LeadList list) { leads.set(list); }),
                          defaults.get());
  }};
  void choose(const char* mode) { tester.select(ViewTester::label("Reminder"), mode); }
};

TEST_F(ReminderPickerTest, DefaultShowsTheDefaultsSummary) {
  // The summary puts the longest lead first, although the defaults are given as 60, 1440.
  EXPECT_TRUE(tester.shows("1 day before, 1 h before"));
  defaults.set({});
  tester.settle();
  EXPECT_TRUE(tester.shows("None"));
}

TEST_F(ReminderPickerTest, CustomStartsFromTheDefaultsAsGivenAndKeepsAnEditedList) {
  choose("custom");
  EXPECT_EQ(leads.get(), (std::vector<std::int64_t>{60, 1440}));
  EXPECT_EQ(tester.findAll(ViewTester::label("Reminder: 1 h before")).size(), 1u);
  // Stands for an edit made in the lead editor; choosing "custom" once more has to leave it alone.
  leads.set(std::vector<std::int64_t>{15});
  tester.settle();
  choose("custom");
  EXPECT_EQ(leads.get(), std::vector<std::int64_t>{15});
  // Going back to the defaults drops the custom leads, so the next "custom" starts over from 60
  // and 1440.
  choose("standard");
  EXPECT_EQ(leads.get(), std::nullopt);
  choose("custom");
  EXPECT_EQ(leads.get(), (std::vector<std::int64_t>{60, 1440})) << "the edited list is gone";
  // With no defaults to copy, the custom list falls back to a single lead of 10 minutes.
  defaults.set({});
  leads.set(std::nullopt);
  tester.settle();
  choose("custom");
  EXPECT_EQ(leads.get(), std::vector<std::int64_t>{10});
}

TEST_F(ReminderPickerTest, NoneStoresAnEmptyListAndShowsNothingMore) {
  choose("none");
  // The list is present but empty, which is different from the absent one behind "Default".
  EXPECT_EQ(leads.get(), std::vector<std::int64_t>{});
  EXPECT_FALSE(tester.shows("1 day before, 1 h before"));
  EXPECT_FALSE(tester.exists(ViewTester::text("Add another reminder")));
}

TEST(AutomaticExamRemindersTest, OnlyTurnsTheFixedRemindersOff) {
  // Starts with a lead of its own to show that the switch reads it as on and that a round trip
  // ends with an absent list, not with {60}.
  LeadList leads = std::vector<std::int64_t>{60};
  ViewTester tester([&](ViewContext&) {
    return AutomaticExamReminders(Binding<LeadList>([&] { return leads; }, [&](LeadList list) { leads = list; }));
  });
  tester.toggle(ViewTester::text("Automatic reminders"), SwitchTo::off);
  EXPECT_EQ(leads, std::vector<std::int64_t>{});
  tester.toggle(ViewTester::text("Automatic reminders"), SwitchTo::on);
  EXPECT_EQ(leads, std::nullopt);
}

}  // namespace
}  // namespace quorvel
