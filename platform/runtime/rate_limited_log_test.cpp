/*
 * Floods, underfills and abandons a rate-limited log, and checks the lines that come out. A sink
 * collects them in `lines`, and a manual clock ends the windows without waiting.
 */
#include "platform/runtime/rate_limited_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

class RateLimitedLogTest : public testing::Test {
protected:
  void SetUp() override {
    Log::setSink([this](LogLevel, std::string_view, std::string_view message) { lines.emplace_back(message); });
  }
  // The sink points at this fixture, so it is removed before the fixture goes.
  void TearDown() override { Log::setSink({}); }

  ScopedManualClock clock;
  std::vector<std::string> lines;
};

TEST_F(RateLimitedLogTest, AFloodWritesTheWindowsLinesAndThenOneCountOfTheRest) {
  RateLimitedLog refusals({"app.quorvel", "WebHost"}, {.linesPerWindow = 20, .windowSeconds = 10});
  // The first 20 lines are written and the other 200000 - 20 = 199980 are counted, which is the
  // number in the summary.
  for (int index = 0; index < 200'000; ++index) refusals.error("refused: line " + std::to_string(index));
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines.front(), "refused: line 0");
  EXPECT_EQ(lines.back(), "refused: line 19");

  clock->advance(9.9);
  EXPECT_EQ(lines.size(), 20u);
  clock->advance(0.1);
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines.back(), "199980 more lines like these were left out");

  // The closed window set the count back to zero, so this line is written at once.
  refusals.error("refused: a later one");
  EXPECT_EQ(lines.back(), "refused: a later one");
}

TEST_F(RateLimitedLogTest, AQuietWindowClosesWithoutALine) {
  RateLimitedLog refusals({"app.quorvel", "WebHost"}, {.linesPerWindow = 3, .windowSeconds = 1});
  refusals.error("one");
  // One line is under the limit of 3, so nothing was left out and closing adds no summary.
  clock->advance(5);
  EXPECT_EQ(lines, (std::vector<std::string>{"one"}));
}

TEST_F(RateLimitedLogTest, AWindowThatEndsAfterItsLogDoesNothing) {
  {
    RateLimitedLog refusals({"app.quorvel", "WebHost"}, {.linesPerWindow = 1, .windowSeconds = 1});
    refusals.error("one");
    // Over the limit of 1, so it is only counted. The log's destructor then cancels the window,
    // and the count is never written.
    refusals.error("two");
  }
  clock->advance(5);
  EXPECT_EQ(lines, (std::vector<std::string>{"one"}));
}

}  // namespace
}  // namespace quorvel
