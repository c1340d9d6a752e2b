// The wide dashboard's fitting: columns from the width, counts from measured heights.
#include "screens/10-today/wide_dashboard_fitting.h"

#include <gtest/gtest.h>

#include "model/exam_store.h"
#include "model/schedule_store.h"
#include "screens/10-today/today_screen.h"
#include "screens/10-today/today_test_support.h"
#include "stores/onboarding_store.h"

namespace quorvel {
namespace {

TEST(WideDashboardFittingTest, SideWidthAndStackingFollowTheWidth) {
  struct Case {
    double width;
    DashboardColumns expected;
  };
  const Case cases[] = {{791, {320, true}},   {792, {320, false}},  {949, {320, false}}, {950, {360, false}},
                        {1249, {360, false}}, {1250, {420, false}}, {300, {320, true}}};
  for (const Case& testCase : cases) EXPECT_EQ(dashboardColumns(testCase.width), testCase.expected) << testCase.width;
}

TEST(WideDashboardFittingTest, CountsGrowOnlyWhileTheyShowAnotherRowAndFit) {
  const auto fit = [](const DashboardCounts& counts, double sideHeight, const MacHomePlan& current = stackedMacPlan) {
    // Available height: 1000 - 100 - 98 = 802.
    return fittedMacPlan({.viewport = 1000, .header = 100, .main = 300, .side = sideHeight}, current, counts, {});
  };
  EXPECT_FALSE(fittedMacPlan({.viewport = 0, .header = 0, .main = 0, .side = 0}, stackedMacPlan, {}, {}))
      << "before the measurements";
  EXPECT_FALSE(fittedMacPlan({.viewport = 900, .header = 80, .main = 400, .side = 0}, stackedMacPlan, {}, {}));

  struct Case {
    const char* name;
    DashboardCounts counts;
    double side;
    MacHomePlan expected;
  };
  const Case cases[] = {
      {"nothing unread: notifications never grow", {.exams = 10, .unread = 0, .plans = 0}, 100, {6, 1, 2, 0}},
      {"two exams stay at three", {.exams = 2, .unread = 0, .plans = 0}, 100, {3, 1, 2, 0}},
      {"plans stop at five", {.exams = 0, .unread = 0, .plans = 7}, 100, {3, 1, 5, 0}},
      {"two unread grow to two, not three", {.exams = 0, .unread = 2, .plans = 0}, 100, {3, 2, 2, 0}},
      {"a column taller than the room keeps the base", {.exams = 10, .unread = 10, .plans = 10}, 900, {3, 1, 2, 0}},
      // 802 - 700 = 102 to spare: one exam row (67), then nothing else fits (85, 57 more).
      {"room for one more exam", {.exams = 10, .unread = 10, .plans = 10}, 700, {4, 1, 2, 0}},
  };
  for (const Case& testCase : cases) {
    const std::optional<MacHomePlan> plan = fit(testCase.counts, testCase.side);
    ASSERT_TRUE(plan) << testCase.name;
    EXPECT_EQ(*plan, testCase.expected) << testCase.name;
  }

  // The side height is predicted from the current plan's rows: a grown plan that was
  // measured taller refits to the same plan, so a second refit writes nothing.
  const DashboardCounts many{.exams = 10, .unread = 10, .plans = 10};
  const MacHomePlan grown = *fit(many, 700);
  EXPECT_EQ(fit(many, 700 + 67, grown), grown);
}

TEST(WideDashboardFittingTest, NextDayCardsFillTheMainColumnUpToTwo) {
  const auto days = [](double main, const std::vector<int>& counts, int current = 0) {
    MacHomePlan plan = stackedMacPlan;
    plan.days = current;
    return fittedMacPlan({.viewport = 1000, .header = 100, .main = main, .side = 100}, plan, {}, counts)->days;
  };
  EXPECT_EQ(dayCardsEstimate(2, {3, 1}), 61 * 3 + 63 + 61 + 63);
  EXPECT_EQ(dayCardsEstimate(5, {3}), 61 * 3 + 63);
  EXPECT_EQ(days(300, {}), 0) << "no class day ahead";
  // Room: 802. 200 + 246 + 307 fits both cards.
  EXPECT_EQ(days(200, {3, 4}), 2);
  EXPECT_EQ(days(300, {3, 4}), 1);
  // 802 - 500 = 302: the first card (246) fits, the second (307 more) does not.
  EXPECT_EQ(days(500, {3, 4}), 1);
  EXPECT_EQ(days(800, {3, 4}), 0);
  // Measured with one card already shown: its estimate is taken out first.
  EXPECT_EQ(days(500 + 246, {3, 4}, 1), 1);
}

class WideDashboardScreenTest : public TodayTest {};

TEST_F(WideDashboardScreenTest, MeasurementsRefitThePlanAndANarrowPageStacks) {
  // Today's only class is over at 12:00; Tuesday, Wednesday and Thursday have one each.
  model->schedule.setClasses({weeklyClass("a", 0, "08:00", "09:00"), weeklyClass("t", 1, "10:00", "11:00"),
                              weeklyClass("w", 2, "10:00", "11:00"), weeklyClass("th", 3, "10:00", "11:00")});
  std::vector<Exam> exams;
  for (int index = 0; index < 7; ++index)
    exams.push_back(Exam{.id = "e" + std::to_string(index),
                         .subject = "Exam " + std::to_string(index),
                         .date = "2025-03-2" + std::to_string(index)});
  model->exams.setItems(exams);
  // The tutorial's progress bar measures itself too; without it only the dashboard does.
  OnboardingState hidden = model->onboarding.state();
  hidden.checklistDismissed = true;
  model->onboarding.setState(hidden);
  auto screen = show([] { return TodayScreen{}.body(); }, testing::Layout::wide);
  EXPECT_TRUE(screen->shows("Exam 2"));
  EXPECT_FALSE(screen->shows("Exam 3")) << "three exam rows before the page is measured";
  EXPECT_TRUE(screen->shows("Tomorrow")) << "the next class day replaces today's timeline";
  EXPECT_FALSE(screen->shows("Wednesday"));

  // In document order: the scroll view, the header, the columns area, the main and the side column.
  const auto measuredPaths = [&] {
    std::vector<std::string> paths;
    std::function<void(const ResolvedNode&)> visit = [&](const ResolvedNode& node) {
      if (node.node->handlers && node.node->handlers->geometry) paths.push_back(node.path);
      for (const ResolvedNode& child : node.children) visit(child);
      for (const ResolvedNode& attached : node.attached) visit(attached);
    };
    visit(*screen->viewSession().tree().root);
    return paths;
  };
  const auto report = [&](std::size_t index, Size size) {
    const std::vector<std::string> paths = measuredPaths();
    ASSERT_LT(index, paths.size());
    UiEvent measured;
    measured.kind = UiEventKind::geometry;
    measured.target = paths[index];
    measured.size = size;
    ASSERT_TRUE(screen->viewSession().handle(measured).accepted) << paths[index];
    screen->settle();
  };
  ASSERT_EQ(measuredPaths().size(), 5u);
  report(2, {1240, 600});
  report(0, {1280, 1000});
  report(1, {1240, 80});
  report(3, {800, 300});
  EXPECT_FALSE(screen->shows("Exam 3")) << "no refit before the side column is measured";
  // Room: 1000 - 80 - 98 = 822. The side column grows to six exams, the main column takes
  // two more day cards (63 + 61 each).
  report(4, {420, 500});
  EXPECT_TRUE(screen->shows("Exam 5"));
  EXPECT_FALSE(screen->shows("Exam 6")) << "exams stop at six";
  EXPECT_TRUE(screen->shows("Wednesday"));
  EXPECT_TRUE(screen->shows("Thursday"));

  // Narrower than 792: stacked, on the stacked plan, and the columns are not measured.
  report(2, {780, 900});
  EXPECT_EQ(measuredPaths().size(), 3u);
  EXPECT_FALSE(screen->shows("Exam 3"));
  EXPECT_FALSE(screen->shows("Wednesday"));
  report(2, {1240, 600});
  EXPECT_TRUE(screen->shows("Exam 5")) << "the fitted plan is kept while stacked";
}

}  // namespace
}  // namespace quorvel
