#pragma once
// Side-by-side placement of overlapping blocks in one day column: each item gets a
// lane and the lane count of its cluster of overlapping items, so a view gives it the
// column width divided by the count, offset by the lane.
//
//   std::map<std::string, ClassLane> lanes = assignLanes(dayItems, 30);
//   const ClassLane& lane = lanes.at(item.id);

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/class_item.h"

namespace quorvel {

struct ClassLane {
  int index = 0;  // 0-based lane of the item
  int count = 1;  // lanes of the item's cluster, at least 1

  friend bool operator==(const ClassLane&, const ClassLane&) = default;
};

// Items count as lasting at least `minimumMinutes`; one that starts when another ends
// does not overlap it. When two items share an id, the later one in start order wins.
// The widgets and the calendar views call it `layoutLanes`.
std::map<std::string, ClassLane> assignLanes(const std::vector<ClassItem>& items, std::int64_t minimumMinutes);

}  // namespace quorvel
