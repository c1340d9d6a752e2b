#pragma once
// Orders the items of a day list by start minute, ascending; items that start at the
// same minute keep their order.
//
//   std::vector<ClassItem> items = schedule.classes();
//   sortClassItems(items);

#include <algorithm>
#include <vector>

#include "model/class_item.h"
#include "model/clock_time.h"

namespace quorvel {

inline void sortClassItems(std::vector<ClassItem>& items) {
  std::stable_sort(items.begin(), items.end(), [](const ClassItem& first, const ClassItem& second) {
    return minutesSinceMidnight(first.start) < minutesSinceMidnight(second.start);
  });
}

}  // namespace quorvel
