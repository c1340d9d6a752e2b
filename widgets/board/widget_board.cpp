/*
 * Keeps the list of placed widgets and the state of the page around it: the inspected widget, the
 * settings form and the last problem. Edits copy the list, change the copy and pass it to record,
 * which stores it and then updates the timeline runner and the page. Settings forms are built in
 * an asynchronous task, with a generation counter telling a current result from an outdated one.
 * After construction, start loads the recorded placements and begins watching for reload requests.
 */
#include "widgets/board/widget_board.h"

#include <algorithm>
#include <utility>

#include "model/friend_directory.h"
#include "model/shared_storage.h"
#include "platform/foundation/uuid.h"
#include "platform/intents/intent_registry.h"
#include "platform/runtime/main_queue.h"
#include "platform/widgetkit/control_center.h"
#include "widgets/bundle/quorvel_widgets_bundle.h"

namespace quorvel {

// The clock is a plain pointer that may be null; skipToNextEntry then does nothing.
WidgetBoard::WidgetBoard(int systemVersion, RunningClock* ownClock) : version(systemVersion), ownClock(ownClock) {
  registerQuorvelWidgetsBundle(kinds, systemVersion);
}

// Raising the generation before cancelling makes a build that still reports back at this point
// count as outdated, so its callback does not touch the members.
WidgetBoard::~WidgetBoard() {
  ++*formGeneration;
  formBuild.cancel();
}

namespace {

// What the app wrote before it asked is read off the main queue first; the board may be gone by then.
Awaitable<void> answerOnceReread(std::weak_ptr<const bool> boardAlive, std::function<void()> answer) {
  // Both parameters are taken by value and so live in the coroutine across this wait. The weak
  // pointer is tested only afterwards, because the answer uses the board, which may have been
  // destroyed meanwhile.
  co_await sharedDefaults().reread();
  if (boardAlive.lock()) answer();
}

// Off the board: the form's queries may wait, and the board may be gone by their end.
Awaitable<void> buildForm(WidgetInfo placement, IntentDefinition intent, std::function<void(SettingsForm)> built) {
  // The placement and the intent are copies of its own, so changes to the board's list during the
  // wait do not affect them. Whether the result is still wanted is decided by the callback.
  built(co_await settingsForm(std::move(placement), intent));
}

}  // namespace

void WidgetBoard::start() {
  assertOnMainQueue();
  FriendDirectory::shared().reloadFromShared();
  std::vector<WidgetInfo> recorded = WidgetCenter::shared().currentConfigurations();
  // A placement recorded without an id (by an older board) gets one now, so it can be told apart.
  bool named = false;
  // The id is what remove, setSetting and the inspector use to find a widget; with empty ids two
  // placements could not be addressed separately.
  for (WidgetInfo& widget : recorded)
    if (widget.id.empty()) {
      widget.id = makeUUID();
      named = true;
    }
  // Written back only if an id was added, so that the same ids are found at the next start.
  if (named) WidgetCenter::shared().setCurrentConfigurations(recorded);
  placed.set(recorded);
  runner.setPlacements(recorded);
  timelineRequests = std::make_unique<ReloadWatcher>(WidgetCenter::shared().reloadRequestFile(), [this] {
    requestAnswers.start(answerOnceReread(alive, [this] { reloadAllTimelines(); }));
  });
  timelineRequests->start();
  // Requests for controls do not touch the timelines: raising the counter is the whole answer,
  // after the shared defaults have been read again.
  controlRequests = std::make_unique<ReloadWatcher>(ControlCenter::shared().reloadRequestFile(), [this] {
    requestAnswers.start(answerOnceReread(alive, [this] { controlsDrawn.set(controlsDrawn.get() + 1); }));
  });
  controlRequests->start();
}

// Checks the kind and family before changing the list. An unknown kind and an unsupported family
// both end in the same message, with the placements left as they were.
void WidgetBoard::place(const std::string& kind, WidgetFamily family) {
  const WidgetKindDescription* description = kinds.widget(kind);
  if (!description || std::find(description->supportedFamilies.begin(), description->supportedFamilies.end(), family) ==
                          description->supportedFamilies.end()) {
    lastProblem.set("A " + kind + " widget does not come in " + std::string(familyName(family)) + ".");
    return;
  }
  std::vector<WidgetInfo> next = placed.get();
  next.push_back({.kind = kind, .family = family, .id = makeUUID()});
  record(std::move(next));
}

// An id that is not in the list erases nothing. The settings close only after record has
// succeeded: if the widgets could not be stored, the placement is still there and its form stays
// open.
void WidgetBoard::remove(const std::string& placementID) {
  std::vector<WidgetInfo> next = placed.get();
  std::erase_if(next, [&](const WidgetInfo& widget) { return widget.id == placementID; });
  if (inspectedID.get() == placementID) inspectedID.set(std::nullopt);
  if (record(std::move(next)) && editedID == placementID) editSettings(std::nullopt);
}

// Clearing the form first keeps the previous widget's fields from showing while the new form is
// built. With no id, buildSettings finds no match and stops after cancelling the running build,
// which is how the form is closed.
void WidgetBoard::editSettings(std::optional<std::string> placementID) {
  editedID = std::move(placementID);
  form.set(std::nullopt);
  buildSettings();
}

// Unlike editSettings this leaves the present form in place until the rebuilt one arrives, so the
// fields do not vanish after each change. The rebuild is needed only if this placement is the one
// being edited.
void WidgetBoard::setSetting(const std::string& placementID, const std::string& name, const std::string& value) {
  std::vector<WidgetInfo> next = placed.get();
  const auto placement =
      std::find_if(next.begin(), next.end(), [&](const WidgetInfo& widget) { return widget.id == placementID; });
  if (placement == next.end()) return;
  placement->configuration = configurationWith(placement->configuration, name, value);
  if (record(std::move(next)) && editedID == placementID) buildSettings();
}

void WidgetBoard::buildSettings() {
  // Each call takes a new number, even one that only closes the form. If build 4 is still waiting
  // when build 5 starts, the late result of 4 no longer equals the counter and is dropped.
  const std::uint64_t generation = ++*formGeneration;
  formBuild.cancel();
  const auto placement = std::find_if(placed.get().begin(), placed.get().end(),
                                      [&](const WidgetInfo& widget) { return widget.id == editedID; });
  if (placement == placed.get().end()) return;
  const WidgetKindDescription* kind = kinds.widget(placement->kind);
  // An unknown kind also leaves the intent null, so both cases end in the problem text below.
  const IntentDefinition* intent = kind ? IntentRegistry::shared().find(kind->configurationIntent) : nullptr;
  if (!intent) {
    lastProblem.set("A " + (kind ? kind->displayName : placement->kind) + " widget has no settings.");
    return;
  }
  // Held weakly so that the callbacks can tell that the board is gone; only after a successful
  // lock may they use the captured this.
  std::weak_ptr<std::uint64_t> current = formGeneration;
  formBuild = Task::start(buildForm(*placement, *intent,
                                    [this, current, generation](SettingsForm built) {
                                      const std::shared_ptr<std::uint64_t> alive = current.lock();
                                      if (alive && *alive == generation) form.set(std::move(built));
                                    }),
                          [this, current, generation](std::exception_ptr error) {
                            const std::shared_ptr<std::uint64_t> alive = current.lock();
                            // Silent when the task ended without an error, was cancelled, or
                            // belongs to an older build: a message then would concern a form
                            // nobody is waiting for.
                            if (!error || !alive || *alive != generation || isCancellation(error)) return;
                            try {
                              std::rethrow_exception(error);
                            } catch (const std::exception& failure) {
                              lastProblem.set(std::string("The settings could not be shown: ") + failure.what());
                            }
                          });
}

// Stores first and updates memory second. If storing fails, the runner and the page keep the old
// list and the caller learns of it from the false result.
bool WidgetBoard::record(std::vector<WidgetInfo> placements) {
  try {
    WidgetCenter::shared().setCurrentConfigurations(placements);
  } catch (const WidgetConfigurationError& failure) {
    lastProblem.set(std::string("The widgets could not be kept: ") + failure.what());
    return false;
  }
  // A successful change clears the earlier problem, and BoardPage leaves out its line for an empty
  // text.
  lastProblem.set("");
  runner.setPlacements(placements);
  // Moved from only here, as the two calls above still need the list.
  placed.set(std::move(placements));
  return true;
}

void WidgetBoard::reloadAllTimelines() {
  // The program lives long: the friends the app saved since are read again too.
  FriendDirectory::shared().reloadFromShared();
  runner.reloadAllTimelines();
  // Raised so that the controls are drawn again along with the timelines.
  controlsDrawn.set(controlsDrawn.get() + 1);
}

// Moves the board's own clock to the date of the following entry; the timeline itself is not
// altered. With entries 0 to 2 and 0 current, the clock goes to the date of entry 1; at entry 2
// the next index is 3, which fails the bound check, and the clock stays put.
void WidgetBoard::skipToNextEntry(const std::string& placementID) {
  const Timeline* timeline = runner.timeline(placementID);
  const std::size_t next = runner.currentIndex(placementID) + 1;
  if (ownClock && timeline && next < timeline->entries.size()) ownClock->skipTo(timeline->entries[next].date);
}

}  // namespace quorvel
