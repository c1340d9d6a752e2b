/*
 * Turns a width into columns and measured heights into row counts, keeping no state. The fit takes
 * the estimated rows of the current plan out of each measured column, then adds rows back while
 * the estimate stays within the room.
 */
#include "screens/10-today/wide_dashboard_fitting.h"

#include <algorithm>

namespace quorvel {

namespace {

constexpr double examRowHeight = 67;
constexpr double notificationRowHeight = 85;
constexpr double moreRowHeight = 57;
constexpr double planRowHeight = 57;
constexpr double dayCardRowHeight = 61;
constexpr double dayCardChrome = 63;
// Top padding 34, header spacing 4, columns top padding 28, bottom padding 24 and an 8 pt margin.
constexpr double fixedChrome = 98;
constexpr double mainColumnMinimum = 472;

constexpr int examCap = 6;
constexpr int notificationCap = 3;
constexpr int planCap = 5;

}  // namespace

DashboardColumns dashboardColumns(double macWidth) {
  const double side = macWidth >= 1250 ? 420 : macWidth >= 950 ? 360 : 320;
  // Only the 320 side can stack: 360 needs 832 and 420 needs 892, both less than the widths that
  // choose them.
  return {.sideWidth = side, .stacked = macWidth < side + mainColumnMinimum};
}

double sideEstimate(const DashboardCounts& counts, int exams, int notifications, int plans) {
  // With 5 unread and 3 allowed, the notifications take 3 * 85 + 57 = 312. The extra row goes once
  // all unread items show, so growing from 1 to 2 of 2 adds only 28.
  return std::min(counts.exams, exams) * examRowHeight +
         std::min(counts.unread, notifications) * notificationRowHeight +
         (counts.unread > notifications ? moreRowHeight : 0) + std::min(counts.plans, plans) * planRowHeight;
}

double dayCardsEstimate(int cards, const std::vector<int>& classCounts) {
  double height = 0;
  // A negative count must become 0 before the cast, or it would turn into a huge size.
  const std::size_t shown = std::min(static_cast<std::size_t>(std::max(cards, 0)), classCounts.size());
  for (std::size_t index = 0; index < shown; ++index) height += dayCardRowHeight * classCounts[index] + dayCardChrome;
  return height;
}

std::optional<MacHomePlan> fittedMacPlan(const DashboardMeasurements& measured, const MacHomePlan& current,
                                         const DashboardCounts& counts, const std::vector<int>& dayClassCounts) {
  if (measured.viewport <= 0 || measured.main <= 0 || measured.side <= 0) return std::nullopt;
  const double available = measured.viewport - measured.header - fixedChrome;
  // The current plan must be the one on screen when the side was measured, or this remainder is
  // wrong.
  const double sideWithoutRows =
      measured.side - sideEstimate(counts, current.exams, current.notifications, current.plans);

  // Starting from the base lets a refit shrink as well as grow; the base stays even when it does
  // not fit.
  MacHomePlan plan = stackedMacPlan;
  const auto estimate = [&](const MacHomePlan& candidate) {
    return sideEstimate(counts, candidate.exams, candidate.notifications, candidate.plans);
  };
  struct Kind {
    int MacHomePlan::* count;
    int cap;
  };
  const Kind kinds[] = {
      {&MacHomePlan::exams, examCap}, {&MacHomePlan::notifications, notificationCap}, {&MacHomePlan::plans, planCap}};
  // Each pass offers every kind at most one more row, so no kind takes all the room first. The
  // caps guarantee an end.
  for (bool accepted = true; accepted;) {
    accepted = false;
    for (const Kind& kind : kinds) {
      if (plan.*kind.count >= kind.cap) continue;
      MacHomePlan grown = plan;
      ++(grown.*kind.count);
      // Only a count that shows one more row, and only while the column still fits.
      if (estimate(grown) > estimate(plan) && sideWithoutRows + estimate(grown) <= available) {
        plan = grown;
        accepted = true;
      }
    }
  }

  // A main column of 746 with one three-class card leaves 500 without it; that card's 246 fits
  // again in 802.
  const double mainWithoutCards = measured.main - dayCardsEstimate(current.days, dayClassCounts);
  for (int cards = 1; cards <= static_cast<int>(dayClassCounts.size()); ++cards) {
    if (mainWithoutCards + dayCardsEstimate(cards, dayClassCounts) > available) break;
    plan.days = cards;
  }
  return plan;
}

}  // namespace quorvel
