#pragma once
// How the wide Today dashboard fills the visible height without scrolling: the side
// column's width and whether the columns stack, from the width of the columns area;
// and, from whole-column heights measured while the page is laid out, how many rows
// the side cards show and how many extra next-day cards the main column shows. It
// works on fixed estimates of row heights and never measures single cards.
//
//   const DashboardColumns columns = dashboardColumns(macWidth);
//   if (std::optional<MacHomePlan> plan = fittedMacPlan(measured, current, counts, dayClassCounts)) ...

#include <optional>
#include <vector>

#include "screens/10-today/mac_home.h"

namespace quorvel {

// The plan while stacked, and before the first measurements.
inline constexpr MacHomePlan stackedMacPlan{.exams = 3, .notifications = 1, .plans = 2, .days = 0};

struct DashboardColumns {
  double sideWidth = 320;
  bool stacked = false;
  friend bool operator==(const DashboardColumns&, const DashboardColumns&) = default;
};

// Side 420 from 1250 wide, 360 from 950, else 320; stacked below side + 472 (so below 792).
DashboardColumns dashboardColumns(double macWidth);

// What the side cards could show: coming exams (E), unread feed items (N), plans (P).
struct DashboardCounts {
  int exams = 0;
  int unread = 0;
  int plans = 0;
};

// Estimated height of the side rows that a plan's counts show.
double sideEstimate(const DashboardCounts& counts, int exams, int notifications, int plans);
// Estimated height of the first `cards` next-day cards, from their days' class counts.
double dayCardsEstimate(int cards, const std::vector<int>& classCounts);

struct DashboardMeasurements {
  double viewport = 0;
  double header = 0;
  double main = 0;
  double side = 0;
};

// The plan that fits the measured page, starting every time from the base counts;
// none until every height has been measured.
std::optional<MacHomePlan> fittedMacPlan(const DashboardMeasurements& measured, const MacHomePlan& current,
                                         const DashboardCounts& counts, const std::vector<int>& dayClassCounts);

}  // namespace quorvel
