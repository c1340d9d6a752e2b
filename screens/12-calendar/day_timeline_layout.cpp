/*
 * Turns entries, timed in minutes since midnight, into the numbers a timeline is drawn from; no
 * state is kept between calls. The hour range comes first, as it sets the zero line for card
 * frames and the limits for the opening row and the now line. The minimum block turns a card
 * height into minutes for the lanes, and an entry's lane then gives its frame a column. A negative
 * start means no time, and such entries are left out of range, overlaps, lanes and opening row;
 * entries that are off count for all but the overlaps.
 */
#include "screens/12-calendar/day_timeline_layout.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace quorvel {
namespace {

// Strict on both sides, so 09:00–10:00 and 10:00–11:00 only touch.
bool overlaps(const DayEntry& first, const DayEntry& second) {
  return first.startMin < second.endMin && second.startMin < first.endMin;
}

// The pointers lead into `entries`, so they hold only while that vector lives unchanged.
std::vector<const DayEntry*> overlapCandidates(const std::vector<DayEntry>& entries) {
  std::vector<const DayEntry*> candidates;
  for (const DayEntry& entry : entries)
    if (!entry.off && entry.startMin >= 0) candidates.push_back(&entry);
  return candidates;
}

}  // namespace

HourRange hourRange(const std::vector<DayEntry>& entries) {
  int earliest = 480, latest = 1140;
  bool anyTimed = false;
  for (const DayEntry& entry : entries) {
    if (entry.startMin < 0) continue;
    // The first timed entry replaces the defaults; the 8 and 19 limits are applied again below.
    earliest = anyTimed ? std::min(earliest, entry.startMin) : entry.startMin;
    latest = anyTimed ? std::max(latest, entry.endMin) : entry.endMin;
    anyTimed = true;
  }
  HourRange range;
  range.first = earliest >= 480 ? 8 : earliest / 60;
  // Adding 59 rounds the end up to a whole hour: 19:01 is 1141, and 1200 / 60 gives 20. An end
  // past midnight stops at 24.
  range.last = latest + 59 < 1140 ? 19 : std::min((latest + 59) / 60, 24);
  return range;
}

std::set<std::string> overlappingEntryIds(const std::vector<DayEntry>& entries) {
  const std::vector<const DayEntry*> candidates = overlapCandidates(entries);
  std::set<std::string> ids;
  for (std::size_t i = 0; i < candidates.size(); ++i)
    for (std::size_t j = i + 1; j < candidates.size(); ++j)
      if (overlaps(*candidates[i], *candidates[j])) {
        ids.insert(candidates[i]->id);
        ids.insert(candidates[j]->id);
      }
  return ids;
}

std::vector<std::pair<DayEntry, DayEntry>> overlapPairs(const std::vector<DayEntry>& entries) {
  std::vector<DayEntry> candidates;
  for (const DayEntry* entry : overlapCandidates(entries)) candidates.push_back(*entry);
  // Sorting copies first fixes the order within and between pairs, and the returned pairs do not
  // depend on the caller's vector.
  sortDayEntries(candidates);
  std::vector<std::pair<DayEntry, DayEntry>> pairs;
  for (std::size_t i = 0; i < candidates.size(); ++i)
    for (std::size_t j = i + 1; j < candidates.size(); ++j)
      if (overlaps(candidates[i], candidates[j])) pairs.emplace_back(candidates[i], candidates[j]);
  return pairs;
}

// 36 pt at 64 pt an hour is 33.75 minutes, returned as 33. `hourPx` must be above zero.
int minimumBlock(double cardHeight, double hourPx) { return static_cast<int>(cardHeight / hourPx * 60); }

std::map<std::string, ClassLane> dayEntryLanes(const std::vector<DayEntry>& entries, int minimumBlock) {
  std::vector<const DayEntry*> timed;
  for (const DayEntry& entry : entries)
    if (entry.startMin >= 0) timed.push_back(&entry);
  // Placing entries greedily needs them by start time. The stable sort keeps input order for equal
  // times, so the lanes stay put between drawings.
  std::stable_sort(timed.begin(), timed.end(), [](const DayEntry* first, const DayEntry* second) {
    if (first->startMin != second->startMin) return first->startMin < second->startMin;
    return first->endMin < second->endMin;
  });

  std::map<std::string, ClassLane> lanes;
  std::vector<int> laneEnds;
  std::vector<std::pair<std::string, int>> members;
  int clusterEnd = INT_MIN;
  // A lane count is known only once the cluster is complete, so members wait here and get it
  // together. Closing an empty cluster writes nothing.
  const auto closeCluster = [&] {
    const int count = std::max(static_cast<int>(laneEnds.size()), 1);
    for (const auto& [id, lane] : members) lanes[id] = ClassLane{.index = lane, .count = count};
    laneEnds.clear();
    members.clear();
    clusterEnd = INT_MIN;
  };
  for (const DayEntry* entry : timed) {
    const int start = entry->startMin;
    const int blockEnd = std::max(entry->endMin, start + minimumBlock);
    // Must come before the lane search: it clears the lanes of a cluster that has ended. An entry
    // starting exactly at the cluster's end opens a new one.
    if (start >= clusterEnd) closeCluster();
    // Takes the leftmost free lane. With a 33-minute block, 540–720 holds lane 0 and 570–600 holds
    // lane 1 until 603, so an entry at 630 reuses lane 1.
    const auto freeLane = std::find_if(laneEnds.begin(), laneEnds.end(), [start](int end) { return start >= end; });
    // Worked out before `push_back`, which may invalidate the iterator.
    int lane = static_cast<int>(freeLane - laneEnds.begin());
    if (freeLane == laneEnds.end()) laneEnds.push_back(blockEnd);
    else *freeLane = blockEnd;
    members.emplace_back(entry->id, lane);
    clusterEnd = std::max(clusterEnd, blockEnd);
  }
  // The last cluster has no following entry to close it.
  closeCluster();
  return lanes;
}

// Expects a timed entry and a lane count of at least 1, as `dayEntryLanes` gives.
CardFrame dayCardFrame(const DayEntry& entry, const ClassLane& lane, const HourRange& hours, double hourPx,
                       double minCard, double gridWidth) {
  const auto y = [&](int minute) { return (minute - hours.first * 60) / 60.0 * hourPx; };
  const double columnWidth = gridWidth / lane.count;
  return CardFrame{.x = lane.index * columnWidth,
                   .y = y(entry.startMin) + 2,
                   .width = columnWidth,
                   .height = std::max(y(entry.endMin) - y(entry.startMin) - 4, minCard - 4)};
}

int scrollToStart(const std::vector<DayEntry>& entries, const HourRange& hours, std::optional<int> minutesNowToday) {
  int target = hours.first * 60;
  if (minutesNowToday) {
    target = std::max(0, *minutesNowToday);
  } else {
    std::optional<int> attended, any;
    for (const DayEntry& entry : entries) {
      if (entry.startMin < 0) continue;
      any = std::min(any.value_or(entry.startMin), entry.startMin);
      if (!entry.off) attended = std::min(attended.value_or(entry.startMin), entry.startMin);
    }
    // An attended entry wins even when one that is off starts earlier.
    target = attended.value_or(any.value_or(target));
  }
  // 13:20 is 800 minutes: 13 - 1 - 8 opens row 4 of a grid from 08:00. Times near or before the
  // grid's start are raised to row 0.
  const int row = std::max(target / 60 - 1 - hours.first, 0);
  return std::min(row, std::max(hours.last - hours.first - 1, 0));
}

bool showsNowLine(const HourRange& hours, std::optional<int> minutesNowToday) {
  return minutesNowToday && hours.first * 60 <= *minutesNowToday && *minutesNowToday <= hours.last * 60;
}

}  // namespace quorvel
