#pragma once
// The arithmetic of the calendar's timelines, recomputed at every drawing: which hours
// the grid spans, which entries overlap (for the banner and the marks), how
// overlapping entries share the width in lanes, where a card sits and how tall it is,
// and which hour row a day opens at. The full-month, list and week views reuse the
// overlap set and the lanes.
//
//   const HourRange hours = hourRange(entries);
//   std::map<std::string, ClassLane> lanes = dayEntryLanes(timed, minimumBlock(64, 36));
//   if (overlappingEntryIds(entries).contains(entry.id)) mark();

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/lane_layout.h"
#include "screens/12-calendar/calendar_entries.h"

namespace quorvel {

struct HourRange {
  int first = 8;
  int last = 19;
  int hours() const { return last - first; }
  friend bool operator==(const HourRange&, const HourRange&) = default;
};

// 08:00 to 19:00 at least, grown to whole hours around earlier or later timed entries.
HourRange hourRange(const std::vector<DayEntry>& entries);

// Two entries overlap when each starts before the other ends; entries that are off or
// without a time never do.
std::set<std::string> overlappingEntryIds(const std::vector<DayEntry>& entries);
// Every overlapping pair, the entries in calendar entry order: the banner's lines.
std::vector<std::pair<DayEntry, DayEntry>> overlapPairs(const std::vector<DayEntry>& entries);

// The minutes a card's smallest height covers: the fraction dropped.
int minimumBlock(double cardHeight, double hourPx);
// Lanes of the timed entries (off ones included): each entry blocks its lane for at
// least `minimumBlock` minutes, and every member of a cluster shares its lane count.
std::map<std::string, ClassLane> dayEntryLanes(const std::vector<DayEntry>& entries, int minimumBlock);

// The frame of one timed card of the day timeline, from the top of the first hour row.
struct CardFrame {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  friend bool operator==(const CardFrame&, const CardFrame&) = default;
};

// The day timeline: 2 pt free above and below the span, never below `minCard` − 4.
CardFrame dayCardFrame(const DayEntry& entry, const ClassLane& lane, const HourRange& hours, double hourPx,
                       double minCard, double gridWidth);

// The hour row the day timeline opens at: one hour above now on today (`minutesNowToday`,
// none on another day), else above the first attended entry (or the first entry, or the
// grid's start).
int scrollToStart(const std::vector<DayEntry>& entries, const HourRange& hours, std::optional<int> minutesNowToday);

// Whether the current-time marker shows: on today, within the grid's hours (ends included).
bool showsNowLine(const HourRange& hours, std::optional<int> minutesNowToday);

}  // namespace quorvel
