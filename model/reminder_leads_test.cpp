/*
 * Runs lead cleaning and its two text forms through inputs with known results, including values at
 * the bounds and the extremes of the 64-bit range.
 */
#include "model/reminder_leads.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace quorvel {
namespace {

TEST(NormalizedLeads, ClampsDropsRepeatsSortsAndKeepsTheSixLargest) {
  // In the list of eight, 1 and 2 are cut because sorting puts them last. Of the extreme values,
  // the two large ones both clamp to 10079 and merge, and the smallest becomes 0.
  const struct {
    std::vector<std::int64_t> leads;
    std::vector<std::int64_t> expected;
  } cases[] = {
      {{}, {}},
      {{30, 10, 30, -5, 20000}, {10079, 30, 10, 0}},
      {{1, 2, 3, 4, 5, 6, 7, 8}, {8, 7, 6, 5, 4, 3}},
      {{60, 1440}, {1440, 60}},
      {{-1, -7, 0}, {0}},  // negative leads and 0 are all "at the start"
      {{10079, 10080}, {10079}},
      {{std::numeric_limits<std::int64_t>::max(), 3000000000, std::numeric_limits<std::int64_t>::min()}, {10079, 0}},
  };
  for (const auto& [leads, expected] : cases) EXPECT_EQ(normalizedLeads(leads), expected);
}

TEST(LeadText, NamesOnlyTheNonZeroParts) {
  EXPECT_EQ(leadText(1, 0, 0), "1 day");
  EXPECT_EQ(leadText(2, 3, 15), "2 days 3 h 15 min");
  EXPECT_EQ(leadText(0, 1, 0), "1 h");
  EXPECT_EQ(leadText(0, 0, 1), "1 min");
  EXPECT_EQ(leadText(0, 0, 0), "");
  // Numbers below 1 are left out, so negative parts print nothing, not a minus sign.
  EXPECT_EQ(leadText(-1, -2, -3), "");
}

TEST(LeadsSummary, DescribesTheCleanedList) {
  // 10079 is 6 * 1440 + 23 * 60 + 59, hence "6 days 23 h 59 min"; 50000 is clamped to it and reads
  // the same.
  const struct {
    std::vector<std::int64_t> leads;
    const char* expected;
  } cases[] = {
      {{}, "None"},
      {{0}, "At the start"},
      {{60, 1440}, "1 day before, 1 h before"},
      {{90}, "1 h 30 min before"},
      {{10079}, "6 days 23 h 59 min before"},
      {{0, 2880}, "2 days before, At the start"},
      {{-10}, "At the start"},
      {{50000}, "6 days 23 h 59 min before"},
      {{std::numeric_limits<std::int64_t>::max()}, "6 days 23 h 59 min before"},
  };
  for (const auto& [leads, expected] : cases) EXPECT_EQ(leadsSummary(leads), expected);
}

}  // namespace
}  // namespace quorvel
