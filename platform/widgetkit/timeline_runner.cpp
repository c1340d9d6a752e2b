/*
 * Runs each placed widget through one cycle: `plan` asks the provider for a timeline,
 * `showCurrent` picks the entry for the present time, and `scheduleNext` books the one piece of
 * work that follows, either the next entry or a new plan. Bumping `shown` tells observers that the
 * entry or the timeline changed, and the read methods record a read of it. Placing and reloading
 * must happen on the main queue.
 */
#include "platform/widgetkit/timeline_runner.h"

#include <algorithm>
#include <utility>

#include "platform/runtime/main_queue.h"

namespace quorvel {

TimelineRunner::~TimelineRunner() {
  *alive = false;
  for (auto& [id, widget] : live) widget->next.cancel();
}

void TimelineRunner::setPlacements(const std::vector<WidgetInfo>& placements) {
  assertOnMainQueue();
  for (auto it = live.begin(); it != live.end();) {
    const bool kept = std::any_of(placements.begin(), placements.end(),
                                  [&](const WidgetInfo& placed) { return placed.id == it->first; });
    if (kept) {
      ++it;
      continue;
    }
    it->second->next.cancel();
    it = live.erase(it);
  }
  for (const WidgetInfo& placed : placements) {
    auto found = live.find(placed.id);
    // An unchanged placement keeps its timeline and its scheduled work, so repeating the same list
    // asks no provider.
    if (found != live.end() && found->second->placement == placed) continue;
    if (found == live.end()) found = live.emplace(placed.id, std::make_unique<Live>()).first;
    found->second->placement = placed;
    plan(*found->second);
  }
}

void TimelineRunner::reloadAllTimelines() {
  assertOnMainQueue();
  for (auto& [id, widget] : live) plan(*widget);
}

void TimelineRunner::plan(Live& widget) {
  // Drops the work booked for the old timeline, so a reload never leaves two cycles running for
  // one widget.
  widget.next.cancel();
  const WidgetKindDescription* kind = registry.widget(widget.placement.kind);
  // A kind that is not registered keeps this empty timeline. Its default policy is `atEnd`, so the
  // kind is looked up again after `minimumReloadSeconds`.
  widget.timeline = {};
  if (kind && kind->provider.timeline) {
    ++requests;
    widget.timeline =
        kind->provider.timeline({.family = widget.placement.family, .configuration = widget.placement.configuration});
  }
  std::vector<TimelineEntry>& entries = widget.timeline.entries;
  // Entries are shown in order of date whatever order the provider gave.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const TimelineEntry& one, const TimelineEntry& other) { return one.date < other.date; });
  // Cut after sorting, so the entries that go are the latest ones.
  if (entries.size() > Timeline::maximumEntries) entries.resize(Timeline::maximumEntries);
  widget.plannedAt = Clock::shared().now();
  showCurrent(widget);
}

void TimelineRunner::showCurrent(Live& widget) {
  const Date now = Clock::shared().now();
  const std::vector<TimelineEntry>& entries = widget.timeline.entries;
  // Starts at the first entry even if its date is still to come. With dates 0, 300 and 600 and a
  // time of 300, the loop stops at index 1, as an entry counts from its exact date.
  std::size_t current = 0;
  while (current + 1 < entries.size() && !(now < entries[current + 1].date)) ++current;
  widget.current = current;
  widget.shown.set(widget.shown.get() + 1);
  scheduleNext(widget);
}

void TimelineRunner::scheduleNext(Live& widget) {
  const Date now = Clock::shared().now();
  const std::vector<TimelineEntry>& entries = widget.timeline.entries;
  const std::string id = widget.placement.id;
  // The work looks the widget up by id when it runs, since the widget may have been removed by
  // then. It checks its own copy of `alive` first, because `this` may be gone too.
  const auto later = [this, id, alive = alive](double delay, void (TimelineRunner::*step)(Live&)) {
    return Clock::shared().schedule(std::max(0.0, delay), [this, id, alive, step] {
      if (!*alive) return;
      const auto found = live.find(id);
      if (found == live.end()) return;
      (this->*step)(*found->second);
    });
  };
  if (widget.current + 1 < entries.size()) {
    widget.next = later(entries[widget.current + 1].date - now, &TimelineRunner::showCurrent);
    return;
  }
  switch (widget.timeline.policy) {
    case TimelinePolicy::never: return;
    case TimelinePolicy::after:
      // Without a reload date nothing is booked, and the last entry stays as under `never`.
      if (widget.timeline.reloadDate) widget.next = later(*widget.timeline.reloadDate - now, &TimelineRunner::plan);
      return;
    case TimelinePolicy::atEnd:
      // The last entry became current: a new timeline now, unless this one just came.
      widget.next = later(widget.plannedAt + minimumReloadSeconds - now, &TimelineRunner::plan);
      return;
  }
}

// The pointer is valid until the widget is planned again or removed.
const TimelineEntry* TimelineRunner::currentEntry(std::string_view placementID) const {
  const auto found = live.find(placementID);
  if (found == live.end()) return nullptr;
  // The value is not needed; reading it records the dependency for observers.
  found->second->shown.get();
  const std::vector<TimelineEntry>& entries = found->second->timeline.entries;
  return entries.empty() ? nullptr : &entries[found->second->current];
}

const Timeline* TimelineRunner::timeline(std::string_view placementID) const {
  const auto found = live.find(placementID);
  if (found == live.end()) return nullptr;
  found->second->shown.get();
  return &found->second->timeline;
}

// Gives 0 for an id that is not placed as well as for the first entry; `timeline` tells the two
// apart.
std::size_t TimelineRunner::currentIndex(std::string_view placementID) const {
  const auto found = live.find(placementID);
  if (found == live.end()) return 0;
  found->second->shown.get();
  return found->second->current;
}

}  // namespace quorvel
