#pragma once
// The state of the widget board, the page that stands in for the home screen, the lock
// screen and the control centre: the widgets placed (kept in the container, where the
// app reads them), their live timelines, and how the page draws them. A save in the app
// reaches it through the reload requests it watches. Main queue.
//
//   WidgetBoard board(settings.systemVersion, &runningClock);
//   board.start();
//   board.place("Quorvel.Now", WidgetFamily::systemSmall);

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/observation/observed.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/task.h"
#include "platform/runtime/task_set.h"
#include "platform/ui/view/environment.h"
#include "platform/widgetkit/reload_watcher.h"
#include "platform/widgetkit/timeline_runner.h"
#include "platform/widgetkit/widget_center.h"
#include "platform/widgetkit/widget_registry.h"
#include "widgets/board/widget_settings.h"

namespace quorvel {

class WidgetBoard {
public:
  // `ownClock`: the clock the board runs on when its start was set, which it can skip to a
  // widget's next entry; none on the system clock.
  explicit WidgetBoard(int systemVersion, RunningClock* ownClock = nullptr);
  ~WidgetBoard();
  WidgetBoard(const WidgetBoard&) = delete;
  WidgetBoard& operator=(const WidgetBoard&) = delete;

  // Takes the placements recorded in the container and watches the app's requests.
  // Throws `WidgetConfigurationError` or `ReloadWatchError` when it cannot.
  void start();

  const WidgetRegistry& registry() const { return kinds; }
  const TimelineRunner& timelines() const { return runner; }
  int systemVersion() const { return version; }

  // Observed reads.
  const std::vector<WidgetInfo>& placements() const { return placed.get(); }
  WidgetRenderingMode renderingMode() const { return mode.get(); }
  const std::optional<std::string>& inspected() const { return inspectedID.get(); }
  // What went wrong with the last change of the placements; empty when it was kept.
  const std::string& problem() const { return lastProblem.get(); }
  // The settings form open now, once it is built; none while closed or being built.
  const std::optional<SettingsForm>& settings() const { return form.get(); }
  // Bumped whenever the controls are to be drawn again.
  std::uint64_t controlsRevision() const { return controlsDrawn.get(); }

  // Places a new widget of `kind` in `family` (one the kind supports) and records it.
  void place(const std::string& kind, WidgetFamily family);
  void remove(const std::string& placementID);
  void setRenderingMode(WidgetRenderingMode newMode) { mode.set(newMode); }
  void inspect(std::optional<std::string> placementID) { inspectedID.set(std::move(placementID)); }
  // Opens the settings form of a placed widget that has settings; none closes it.
  void editSettings(std::optional<std::string> placementID);
  // Keeps one setting of a placed widget, whose timeline is then planned with it.
  void setSetting(const std::string& placementID, const std::string& name, const std::string& value);
  // What the app's request asks for: every timeline again from what the suite holds now.
  void reloadAllTimelines();
  // Whether the board runs on a clock of its own, which `skipToNextEntry` moves.
  bool canSkipAhead() const { return ownClock != nullptr; }
  // Moves the board's own clock to the date of the next entry of a placed widget's
  // timeline, so the switch to it comes now instead of at that time.
  void skipToNextEntry(const std::string& placementID);

private:
  // Returns false, with the problem set, when the placements could not be kept.
  bool record(std::vector<WidgetInfo> placements);
  // Builds the form of the widget being edited from its placement as it is now.
  void buildSettings();

  int version;
  RunningClock* ownClock;
  WidgetRegistry kinds;
  TimelineRunner runner{kinds};
  Observed<std::vector<WidgetInfo>> placed;
  Observed<WidgetRenderingMode> mode{WidgetRenderingMode::fullColor};
  Observed<std::optional<std::string>> inspectedID;
  Observed<std::string> lastProblem;
  Observed<std::uint64_t> controlsDrawn{0};
  std::optional<std::string> editedID;
  Observed<std::optional<SettingsForm>> form;
  // Tells a form built for an older state, or for a board gone, from the current one.
  std::shared_ptr<std::uint64_t> formGeneration = std::make_shared<std::uint64_t>(0);
  Task formBuild;
  // Gone with the board: an answer to the app's request still reading the suite then does nothing.
  std::shared_ptr<const bool> alive = std::make_shared<const bool>(true);
  std::unique_ptr<ReloadWatcher> timelineRequests;
  std::unique_ptr<ReloadWatcher> controlRequests;
  // The answers to those requests, cancelled with the board.
  TaskSet requestAnswers;
};

}  // namespace quorvel
