/*
 * Drives the runner with a manual clock and a provider whose answer each test scripts. Every entry
 * carries its offset as its score, so a score tells which entry is shown, and the request count
 * tells when the provider was asked. Tests advance the clock to just before a switch and then onto
 * it, which pins the exact second.
 */
#include "platform/widgetkit/timeline_runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/clock.h"
#include "platform/ui/view/views.h"

namespace quorvel {
namespace {

// A provider whose timeline is whatever the test sets next, counting the requests.
struct ScriptedProvider {
  std::vector<double> offsets;  // entry dates, seconds after the clock's now at the request
  TimelinePolicy policy = TimelinePolicy::atEnd;
  std::optional<double> reloadAfter;
  int requests = 0;
  std::vector<std::string> configurations;

  // Captures `this`, so later changes to the script apply to the next request without registering
  // the widget again. The script must outlive the registry's use of it.
  WidgetProvider provider() {
    return {.timeline = [this](const TimelineContext& context) {
      ++requests;
      configurations.push_back(context.configuration);
      const Date now = Clock::shared().now();
      Timeline timeline{.policy = policy};
      if (reloadAfter) timeline.reloadDate = now + *reloadAfter;
      for (double offset : offsets)
        timeline.entries.push_back({.date = now + offset,
                                    .relevance = TimelineEntryRelevance{.score = static_cast<float>(offset)},
                                    .view = [offset] { return views::Text(std::to_string(offset)); }});
      return timeline;
    }};
  }
};

struct TimelineRunnerTest : ::testing::Test {
  // Declared first and so destroyed last: the runner, declared at the end, goes first and cancels
  // its work while the clock, the script and the registry still exist.
  ScopedManualClock clock{Date{800'000'000}};
  ScriptedProvider scripted;
  WidgetRegistry registry;
  std::optional<TimelineRunner> runner;

  void SetUp() override {
    registry.registerWidget({.kind = "Quorvel.Now",
                             .displayName = "Now",
                             .supportedFamilies = {WidgetFamily::systemSmall},
                             .provider = scripted.provider()});
    runner.emplace(registry);
  }
  // Gives -1 when no entry is shown; no test here uses that as an offset.
  float shownScore(const std::string& id = "one") {
    const TimelineEntry* entry = runner->currentEntry(id);
    return entry ? entry->relevance->score : -1;
  }
  void place(std::string configuration = "{}") {
    runner->setPlacements(
        {{.kind = "Quorvel.Now", .family = WidgetFamily::systemSmall, .id = "one", .configuration = configuration}});
  }
};

TEST_F(TimelineRunnerTest, EntriesSwitchAtTheirDatesAndTheLastOneAsksForANewTimeline) {
  scripted.offsets = {0, 300, 600};
  place();
  EXPECT_EQ(shownScore(), 0);
  clock->advance(299);
  EXPECT_EQ(shownScore(), 0);
  clock->advance(1);
  EXPECT_EQ(shownScore(), 300);
  EXPECT_EQ(runner->currentIndex("one"), 1u);
  EXPECT_EQ(scripted.requests, 1);
  // At 600 the timeline is older than the minimum of 60 seconds, so the delay is clamped to 0 and
  // the new plan runs within this advance. Its first entry has offset 0 again.
  clock->advance(300);
  // The last entry became current: the provider plans again from that moment on.
  EXPECT_EQ(scripted.requests, 2);
  EXPECT_EQ(shownScore(), 0);
}

TEST_F(TimelineRunnerTest, NeverKeepsTheLastEntryAndAfterAsksAtItsDate) {
  scripted.offsets = {0, 60};
  scripted.policy = TimelinePolicy::never;
  place();
  // A whole day passes, and `never` books nothing after the entry at 60.
  clock->advance(3600 * 24);
  EXPECT_EQ(scripted.requests, 1);
  EXPECT_EQ(shownScore(), 60);

  scripted.policy = TimelinePolicy::after;
  scripted.reloadAfter = 1800;
  // The new policy takes effect only with a new plan, which sets the reload date to 1800 seconds
  // from here.
  runner->reloadAllTimelines();
  EXPECT_EQ(scripted.requests, 2);
  clock->advance(1799);
  EXPECT_EQ(scripted.requests, 2);
  clock->advance(1);
  EXPECT_EQ(scripted.requests, 3);
}

TEST_F(TimelineRunnerTest, AtMostNinetyEntriesInOrderOfDateAndTheEntryOfNowIsTheLatestStarted) {
  // Offsets run from 7050 down to -90, so the provider gives 120 entries in reverse order. Sorted
  // and cut to 90, the last one kept is index 89, at 89 * 60 - 90 = 5250.
  for (int index = 119; index >= 0; --index) scripted.offsets.push_back(index * 60.0 - 90);
  place();
  const Timeline* planned = runner->timeline("one");
  ASSERT_NE(planned, nullptr);
  ASSERT_EQ(planned->entries.size(), Timeline::maximumEntries);
  EXPECT_EQ(planned->entries.front().date, Clock::shared().now() - 90);
  EXPECT_EQ(planned->entries.back().date, Clock::shared().now() + 89 * 60 - 90);
  // -90 and -30 have started; -30 is the latest of them.
  EXPECT_EQ(shownScore(), -30);
}

TEST_F(TimelineRunnerTest, ATimelineOfOnlyNowIsNotAskedForInALoop) {
  scripted.offsets = {0};
  place();
  EXPECT_EQ(scripted.requests, 1);
  // The only entry is the last one at once, so the wait is the full minimum: nothing at 59
  // seconds, a request at 60.
  clock->advance(TimelineRunner::minimumReloadSeconds - 1);
  EXPECT_EQ(scripted.requests, 1);
  clock->advance(1);
  EXPECT_EQ(scripted.requests, 2);
}

TEST_F(TimelineRunnerTest, PlacementsArePlannedOnceAndForgottenWhenRemoved) {
  scripted.offsets = {0, 600};
  place(R"({"style":"list"})");
  // Equal to the placement already held, so no second request is made.
  place(R"({"style":"list"})");
  EXPECT_EQ(scripted.requests, 1);
  // A new configuration is a new timeline.
  place(R"({"style":"timeline"})");
  EXPECT_EQ(scripted.requests, 2);
  EXPECT_EQ(scripted.configurations.back(), R"({"style":"timeline"})");
  runner->setPlacements({});
  EXPECT_EQ(runner->currentEntry("one"), nullptr);
  // Passes the entry at 600 and the plan that would have followed it; the count stays at 2 because
  // removal cancelled the work.
  clock->advance(3600);
  EXPECT_EQ(scripted.requests, 2);
}

TEST_F(TimelineRunnerTest, AnUnknownKindHasNoEntryAndAShownEntryIsObserved) {
  // No such kind is registered, so the widget is placed but has an empty timeline.
  runner->setPlacements({{.kind = "Quorvel.Gone", .family = WidgetFamily::systemSmall, .id = "gone"}});
  EXPECT_EQ(runner->currentEntry("gone"), nullptr);

  // The third entry matters: with only 0 and 120, the entry at 120 would be the last, and a new
  // plan would follow at once and bump `shown` a second time.
  scripted.offsets = {0, 120, 240};
  place();
  TrackingScope reads;
  // Called for the read it records inside the scope; the result is not used.
  runner->currentEntry("one");
  reads.end();
  int changes = 0;
  const std::vector<Subscription> watching = reads.watch([&] { ++changes; });
  clock->advance(120);
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace quorvel
