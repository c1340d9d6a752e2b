#pragma once
// Keeps the timeline of every placed widget and shows each one's current entry: the
// latest whose date is not after the clock's now. It switches to the next entry at that
// entry's date, on the main queue through `Clock`, so a test that advances a manual
// clock sees the switch. After the last entry it follows the timeline's policy: a new
// timeline at once (`atEnd`), at its reload date (`after`), or none (`never`). A reload
// asks every placed widget's provider again.
//
//   TimelineRunner runner(registry);
//   runner.setPlacements(placed);
//   const TimelineEntry* shown = runner.currentEntry(placed[0].id);   // observed read
//   runner.reloadAllTimelines();

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/observation/observed.h"
#include "platform/runtime/clock.h"
#include "platform/widgetkit/timeline.h"
#include "platform/widgetkit/widget_center.h"
#include "platform/widgetkit/widget_registry.h"

namespace quorvel {

class TimelineRunner {
public:
  // A timeline whose last entry is current as soon as it comes is asked for again no
  // sooner than this, so a provider that plans only "now" is not asked in a loop.
  static constexpr double minimumReloadSeconds = 60;

  explicit TimelineRunner(const WidgetRegistry& registry) : registry(registry) {}
  ~TimelineRunner();
  TimelineRunner(const TimelineRunner&) = delete;
  TimelineRunner& operator=(const TimelineRunner&) = delete;

  // Plans a timeline for every placement it did not hold (by id) and forgets the ones no
  // longer placed; a placement whose kind or configuration changed is planned again.
  void setPlacements(const std::vector<WidgetInfo>& placements);
  void reloadAllTimelines();

  // The entry shown now; null for an id that is not placed or a timeline without entries.
  // Recorded as read, so a view that shows it is drawn again when it switches.
  const TimelineEntry* currentEntry(std::string_view placementID) const;
  // The planned timeline (at most `Timeline::maximumEntries` entries), null when not placed.
  const Timeline* timeline(std::string_view placementID) const;
  std::size_t currentIndex(std::string_view placementID) const;
  // How many timelines were asked for so far, all widgets together.
  std::uint64_t timelineRequests() const { return requests; }

private:
  struct Live {
    WidgetInfo placement;
    Timeline timeline;
    std::size_t current = 0;
    ScheduledWork next;
    Date plannedAt;
    Observed<std::uint64_t> shown;
  };

  void plan(Live& live);
  void showCurrent(Live& live);
  void scheduleNext(Live& live);

  const WidgetRegistry& registry;
  std::map<std::string, std::unique_ptr<Live>, std::less<>> live;
  std::uint64_t requests = 0;
  // Work the clock holds checks it before touching a widget the runner no longer has.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace quorvel
