/*
 * Assigns lanes in one sweep over the items in start order. Each item goes into the open cluster,
 * which gives it the lowest lane already free; once an item starts at or after everything in the
 * cluster has ended, the cluster is closed and its results are written. The lane count is known
 * only at that point, so members wait in the cluster until then.
 */
#include "model/lane_layout.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "model/clock_time.h"

namespace quorvel {

namespace {

struct TimedItem {
  const ClassItem* item;
  std::int64_t start;
  std::int64_t end;
};

// The items overlapping one another, with the lanes they opened.
class Cluster {
public:
  // The lowest free lane at `start`, which now runs until `end`.
  void add(const std::string& id, std::int64_t start, std::int64_t end) {
    const auto freeLane =
        std::find_if(laneEnds.begin(), laneEnds.end(), [&](std::int64_t laneEnd) { return laneEnd <= start; });
    int lane = static_cast<int>(freeLane - laneEnds.begin());
    if (freeLane == laneEnds.end()) laneEnds.push_back(end);
    else *freeLane = end;
    // Keeps a pointer to the id, not a copy, so the items passed to assignLanes must stay in place
    // until close.
    members.emplace_back(&id, lane);
    clusterEnd = std::max(clusterEnd, end);
  }

  bool endsBy(std::int64_t start) const { return start >= clusterEnd; }

  void close(std::map<std::string, ClassLane>& result) {
    const int count = std::max<int>(1, static_cast<int>(laneEnds.size()));
    // Assignment overwrites, so a repeated id keeps the lane of its last item.
    for (const auto& [id, lane] : members) result[*id] = ClassLane{lane, count};
    members.clear();
    laneEnds.clear();
    clusterEnd = std::numeric_limits<std::int64_t>::min();
  }

private:
  std::vector<std::pair<const std::string*, int>> members;
  std::vector<std::int64_t> laneEnds;
  std::int64_t clusterEnd = std::numeric_limits<std::int64_t>::min();
};

// A 09:00 to 09:10 item with a minimum of 30 runs from 540 to 570. With a minimum of 0, an end
// before the start is raised to the start.
std::int64_t effectiveEnd(std::int64_t start, std::int64_t end, std::int64_t minimumMinutes) {
  std::int64_t shortest = 0;
  if (__builtin_add_overflow(start, minimumMinutes, &shortest)) shortest = std::numeric_limits<std::int64_t>::max();
  return std::max(end, shortest);
}

}  // namespace

std::map<std::string, ClassLane> assignLanes(const std::vector<ClassItem>& items, std::int64_t minimumMinutes) {
  std::vector<TimedItem> sorted;
  sorted.reserve(items.size());
  for (const ClassItem& item : items)
    sorted.push_back({&item, minutesSinceMidnight(item.start), minutesSinceMidnight(item.end)});
  std::stable_sort(sorted.begin(), sorted.end(), [](const TimedItem& first, const TimedItem& second) {
    return first.start != second.start ? first.start < second.start : first.end < second.end;
  });

  std::map<std::string, ClassLane> result;
  Cluster cluster;
  for (const TimedItem& timed : sorted) {
    // A new cluster's end is the lowest integer, so the first item closes an empty cluster, which
    // writes nothing.
    if (cluster.endsBy(timed.start)) cluster.close(result);
    cluster.add(timed.item->id, timed.start, effectiveEnd(timed.start, timed.end, minimumMinutes));
  }
  // The last cluster has no later item to close it.
  cluster.close(result);
  return result;
}

}  // namespace quorvel
