/*
 * Checks the phrase for a lead on its own, then drives the list editor through a view tester bound
 * to an observed list. The list tests look at the stored leads at two moments, while a popover is
 * open and after it has closed, because sorting and merging happen only at the second.
 */
#include "screens/22-profile/reminder_lead_editor.h"

#include <gtest/gtest.h>

#include "platform/observation/observed.h"
#include "platform/ui/testing/view_tester.h"

namespace quorvel {
namespace {

TEST(LeadPhraseTest, SaysHowLongBeforeTheStart) {
  // The cases cover both sides of the clamp, and 2885 shows that a zero part, here the hours, is
  // left out.
  const std::pair<std::int64_t, const char*> cases[] = {{0, "At the start"},
                                                        {-5, "At the start"},
                                                        {10, "10 min before"},
                                                        {90, "1 h 30 min before"},
                                                        {1440, "1 day before"},
                                                        {2885, "2 days 5 min before"},
                                                        {10079, "6 days 23 h 59 min before"},
                                                        {20000, "6 days 23 h 59 min before"}};
  for (const auto& [lead, phrase] : cases) EXPECT_EQ(leadPhrase(lead), phrase) << lead;
}

// The list is declared before the tester because the view reads it through the binding. The
// minimum is one lead.
class ReminderLeadsListTest : public ::testing::Test {
protected:
  Observed<std::vector<std::int64_t>> leads;
  ViewTester tester{[this](ViewContext&) {
    return ReminderLeadsList(
        Binding<std::vector<std::int64_t>>([this] { return leads.get(); },
                                           [this](std::vector<std::int64_t> list) { leads.set(list); }),
        1);
  }};

  // Replaces the list from outside the editor, so it can hold orders and values that the editor
  // itself would not leave behind.
  void show(std::vector<std::int64_t> list) {
    leads.set(std::move(list));
    tester.settle();
  }
  void turn(const std::string& wheel, int value) { tester.select(ViewTester::label(wheel), std::to_string(value)); }
};

TEST_F(ReminderLeadsListTest, AddingTakesTheFirstFreeLeadInItsSortedPlace) {
  // The added lead is chosen by the order of the offers but placed by size: with 120, 60, 30, 10
  // and 5 taken, 1440 is next and goes to the front.
  const std::pair<std::vector<std::int64_t>, std::vector<std::int64_t>> cases[] = {
      {{}, {10}}, {{30, 10}, {60, 30, 10}}, {{120, 60, 30, 10, 5}, {1440, 120, 60, 30, 10, 5}}};
  for (const auto& [before, after] : cases) {
    show(before);
    tester.tap(ViewTester::text("Add another reminder"));
    EXPECT_EQ(leads.get(), after);
  }
  EXPECT_FALSE(tester.exists(ViewTester::text("Add another reminder"))) << "six leads are the most";
  // A list already over the limit is shown in full and not cut; it just gets no add button.
  show({1, 2, 3, 4, 5, 6, 7});
  EXPECT_EQ(tester.findAll(ViewTester::label("Reminder: 1 min before")).size(), 1u);
  EXPECT_FALSE(tester.exists(ViewTester::text("Add another reminder")));
}

TEST_F(ReminderLeadsListTest, TheWheelsWriteAtOnceAndClosingNormalises) {
  show({60, 30});
  tester.tap(ViewTester::label("Reminder: 30 min before"));
  EXPECT_TRUE(tester.shows("Remind me"));
  // 30 minutes become 90 with the first turn, and setting the minutes to 30 keeps them there. The
  // list stays at {60, 90}, unsorted, until "Done".
  turn("hours", 1);
  turn("min", 30);
  EXPECT_EQ(leads.get(), (std::vector<std::int64_t>{60, 90})) << "while the popover is open";
  tester.tap(ViewTester::text("Done"));
  EXPECT_EQ(leads.get(), (std::vector<std::int64_t>{90, 60}));

  // A lead turned into another one's value merges with it when the popover closes.
  tester.tap(ViewTester::label("Reminder: 1 h before"));
  turn("hours", 1);
  turn("min", 30);
  // Dismissing the popover without "Done" commits as well: 60 has become a second 90, and the two
  // are merged.
  tester.dismissPresentation();
  EXPECT_EQ(leads.get(), (std::vector<std::int64_t>{90}));
}

TEST_F(ReminderLeadsListTest, TheWheelsNeverGoPastAWeekLessAMinute) {
  show({20000});
  tester.tap(ViewTester::label("Reminder: 6 days 23 h 59 min before"));
  // The days wheel already shows 6, but choosing it writes the clamped lead back, so the stored
  // 20000 becomes 10079.
  turn("days", 6);
  EXPECT_EQ(leads.get(), (std::vector<std::int64_t>{10079}));
  tester.tap(ViewTester::text("Done"));
  // A negative lead opens with every wheel at 0, so 5 minutes give 5 and not 0.
  show({-5});
  tester.tap(ViewTester::label("Reminder: At the start"));
  turn("min", 5);
  EXPECT_EQ(leads.get(), (std::vector<std::int64_t>{5}));
}

TEST_F(ReminderLeadsListTest, RemoveWaitsForThePopoverAndKeepsTheOrder) {
  show({30});
  tester.tap(ViewTester::label("Reminder: 30 min before"));
  EXPECT_FALSE(tester.exists(ViewTester::text("Remove"))) << "the minimum of one lead stays";
  tester.tap(ViewTester::text("Done"));

  // The list is unsorted on purpose. {10, 30} after the removal shows that the order was left
  // alone, as normal form would be {30, 10}.
  show({10, 60, 30});
  tester.tap(ViewTester::label("Reminder: 1 h before"));
  tester.tap(ViewTester::text("Remove"));
  EXPECT_EQ(leads.get(), (std::vector<std::int64_t>{10, 30}));
  EXPECT_FALSE(tester.shows("Remind me"));
}

}  // namespace
}  // namespace quorvel
