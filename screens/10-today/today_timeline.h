#pragma once
// The day list of the Today screen: a heading, then one card with the day's classes and
// calendar events in time order and a dashed free-time row wherever 30 minutes or more
// lie between one item and the next. An empty today shows the first of the coming seven
// days that holds something, under its name. A tap on an item opens its editor; the
// first free row has the identity "free-gap", which the screen scrolls to. It reads the
// app model and `isWide` from the environment and keeps nothing.
//
//   VStack(0, HorizontalAlignment::center, {TodayTimeline{}.body()})

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "model/class_item.h"
#include "platform/ui/view/view.h"

namespace quorvel {

class AppModel;

struct TodayTimeline {
  // One entry of the list: an item of the day, or the free time between two items.
  struct Row {
    struct Gap {
      int start = 0;  // minutes since midnight
      int end = 0;
      bool first = false;
      friend bool operator==(const Gap&, const Gap&) = default;
    };
    std::variant<ClassItem, Gap> value;

    // The item's id, or "gap-" and the start minute.
    std::string id() const;
    friend bool operator==(const Row&, const Row&) = default;
  };

  struct Day {
    std::string title;
    std::vector<ClassItem> items;
  };

  // The day `offset` days after today under "Tomorrow" or its weekday name; none when
  // nothing takes place that day.
  static std::optional<Day> upcomingDay(const AppModel& model, int offset);
  // The items in the order given, with a gap row between two counted items 30 or more
  // minutes apart; middle days of multi-day events are listed but never counted.
  static std::vector<Row> rows(const std::vector<ClassItem>& items);

  View body() const;
};

}  // namespace quorvel
