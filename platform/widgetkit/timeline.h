#pragma once
// A widget's timeline: the entries a provider plans, each shown from its date on until
// the next one's, how relevant each is in a stack of widgets, and what happens after the
// last one. Each entry draws itself only when it is shown.
//
//   Timeline timeline{.entries = {{.date = now, .relevance = {.score = 80}, .view = draw}}, .policy =
//   TimelinePolicy::atEnd};

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "platform/foundation/date.h"
#include "platform/ui/view/view.h"

namespace quorvel {

// How a stack of widgets ranks the entry: the higher score is shown; it holds for `duration` seconds (0: until the next
// entry).
struct TimelineEntryRelevance {
  float score = 0;
  double duration = 0;
  friend bool operator==(const TimelineEntryRelevance&, const TimelineEntryRelevance&) = default;
};

struct TimelineEntry {
  Date date;
  std::optional<TimelineEntryRelevance> relevance{};
  // Draws the entry; called on the main queue while the entry is current.
  std::function<View()> view;
};

// What the widget asks for once its last entry is current.
enum class TimelinePolicy {
  // A new timeline from the provider.
  atEnd,
  // Nothing: the last entry stays until a reload.
  never,
  // A new timeline at `Timeline::reloadDate`.
  after,
};

struct Timeline {
  // The runner keeps at most this many entries of a timeline, the earliest.
  static constexpr std::size_t maximumEntries = 90;

  std::vector<TimelineEntry> entries;
  TimelinePolicy policy = TimelinePolicy::atEnd;
  std::optional<Date> reloadDate{};
};

}  // namespace quorvel
