#pragma once
// The Day widget: today, or tomorrow once today's last timed item is over, as a list of
// items with the free time between them fitted to the widget, or on an hour scale. The
// shown day, its items, the rows that fit and the next day with plans are worked out
// afresh for every entry; nothing is kept.
//
//   DayWidgetView{.family = WidgetFamily::systemMedium, .entry = entry, .config = config}.body()

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "intents/planning_configurations.h"
#include "platform/ui/view/views.h"
#include "widgets/data/quor_entry.h"

namespace quorvel {

struct DayWidgetView {
  // An item of the list, or the free time from `start` to `end` between two.
  struct Gap {
    int start = 0;
    int end = 0;
    friend bool operator==(const Gap&, const Gap&) = default;
  };
  using Row = std::variant<WItem, Gap>;
  struct FittedRows {
    std::vector<Row> rows;
    int hidden = 0;
  };
  struct PlannedDay {
    Date date;
    int offset = 0;
    std::vector<WItem> items;
  };
  // The hours at the top and bottom of the large timeline.
  struct HourRange {
    int lo = 8;
    int hi = 18;
    friend bool operator==(const HourRange&, const HourRange&) = default;
  };

  WidgetFamily family = WidgetFamily::systemSmall;
  QuorEntry entry;
  DayConfig config;

  static WContentFlags contentFlags(const DayConfig& config);
  static std::string rowID(const Row& row);

  // 0 for today, 1 for tomorrow.
  int shownOffset() const;
  // The entry's minute while today is shown.
  std::optional<int> nowMinute() const;
  std::vector<WItem> dayItems() const;
  std::vector<WItem> liveItems() const;
  std::string dayTitle() const;
  // "3 classes · 2 more", "1 class", "2 things"; empty without live items.
  std::string countSummary() const;
  FittedRows fittedRows(double itemHeight, double gapHeight, double available) const;
  // The first day after the shown one, up to 14 days after the selected day, with live items.
  std::optional<PlannedDay> nextPlannedDay() const;
  // The one or two items of the small widget.
  std::vector<WItem> smallItems() const;
  // The item the medium timeline describes: the first one not over, else the first.
  std::optional<WItem> timelineFocus() const;
  HourRange largeHours() const;

  View body() const;

private:
  View smallLayout() const;
  View smallNextPanel() const;
  View mediumList(const FittedRows& fitted) const;
  View lookAheadBlock(const std::optional<PlannedDay>& day) const;
  View mediumTimeline() const;
  View focusRow(const WItem& item) const;
  View largeTimeline() const;
  View largeHeader() const;
  View largeList() const;
  View largeListBody(double height) const;
  View largeFooter() const;
  View invite() const;
};

}  // namespace quorvel
