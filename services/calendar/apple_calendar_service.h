#pragma once
// The app's one gateway to the device calendar: the access status, the calendars the
// student may show, a per-day cache of their events around the shown month, the
// settings, the widgets' digest of the next 35 days, and the export of the planner
// into a calendar of the app's own ("Quorvel"), each exported event marked with
// "quorvel://calendar?ref=<key>&v=<signature>" so a later export updates instead of
// duplicating it. Main queue only; failures of the device calendar are dropped.
//
// The store reads on the worker pool, and the events read are cut into days and made
// into the digest there too, so what a change starts (a reload after the store or the
// settings changed, a month loaded) is the service's own work; the newest read decides
// what is shown, and exports run one after another, each on what the one before
// it wrote.
//
//   AppleCalendarService service(std::make_unique<EventStore>(calendarRoot(), accessFile), accent);
//   service.load(firstOfMonth);
//   for (const ExternalEvent& piece : service.events(day)) draw(piece);
//   co_await service.exportItems(items);

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/calendar/event_store.h"
#include "platform/graphics/color.h"
#include "platform/observation/observed.h"
#include "platform/runtime/awaitable.h"
#include "platform/runtime/lifetime.h"
#include "platform/runtime/task.h"
#include "platform/runtime/task_set.h"
#include "services/calendar/apple_calendar_settings.h"
#include "services/calendar/export_item.h"

namespace quorvel {

// One device-calendar event as it falls on one day; every day of one event shares `event`.
struct ExternalEvent {
  std::shared_ptr<const StoreEvent> event;
  std::string id;  // event identifier "|" start second "|" day key
  std::string title;
  std::string calendarName;
  Color color;
  std::string location;
  int sortMinute = -1;  // start minute on the start day of a timed event, else −1
  Date start;
  Date end;
  friend bool operator==(const ExternalEvent&, const ExternalEvent&) = default;
};

struct CalendarMarker {
  std::string ref;
  std::string v;
  friend bool operator==(const CalendarMarker&, const CalendarMarker&) = default;
};

class AppleCalendarService final {
public:
  // `accentColor` gives the colour of the app's own calendar when it is made.
  AppleCalendarService(std::unique_ptr<EventStore> store, std::function<Color()> accentColor);
  AppleCalendarService(const AppleCalendarService&) = delete;
  AppleCalendarService& operator=(const AppleCalendarService&) = delete;

  EventStore& store() { return *eventStore; }

  // Observed.
  EventAuthorizationStatus access() const { return accessStatus.get(); }
  const std::map<std::string, std::vector<ExternalEvent>>& byDay() const { return cache.get(); }
  const std::vector<EventCalendar>& calendars() const { return shownCalendars.get(); }
  const AppleCalendarSettings& settings() const { return currentSettings.get(); }
  // Stored every time, also when equal; observers hear only of a different value. A change
  // of what the widgets show starts their digest's update.
  void setSettings(AppleCalendarSettings settings);
  // An in-place change: always notifies, and is stored.
  void mutateSettings(const std::function<void(AppleCalendarSettings&)>& change);

  // The store's access answer at once; with full access, the calendars read again.
  Awaitable<void> refreshAccess();
  // True when full access is granted after the request.
  Awaitable<bool> requestAccess();
  Awaitable<std::vector<EventCalendar>> fetchCalendars() const;
  bool isShown(const EventCalendar& calendar) const;
  // Starts the reload of the shown events.
  void setCalendarShown(const EventCalendar& calendar, bool shown);
  // Reads from 7 days before `monthStart` to 42 days after it, as work of the service's own.
  void load(Date monthStart);
  Awaitable<void> reload();
  std::vector<ExternalEvent> events(Date day) const;
  Awaitable<void> updateWidgetFeed();
  // The service's own work (reloads, digests, exports) that has not ended.
  std::size_t workRunning() const { return work.running(); }
  // The days the event covers (midnight, and the event as it falls that day), at most 31.
  static std::vector<std::pair<Date, ExternalEvent>> dayPieces(const std::shared_ptr<const StoreEvent>& event);

  static std::optional<std::string> markerURL(const std::string& key, const std::string& version);
  static std::optional<CalendarMarker> parseMarker(const std::optional<std::string>& url);
  bool isExportOn(const std::string& key) const;
  void setExportOverride(const std::string& key, bool on);
  Awaitable<std::optional<EventCalendar>> ownCalendar() const;
  Awaitable<std::optional<EventCalendar>> createOwnCalendar();
  // Removes the event of these occurrences from its earliest one on, uncommitted.
  void removeEvent(const std::vector<StoreEvent>& occurrences);
  // The reconciliation of the own calendar with `items` from today on (the system
  // calls it `export`, which C++ reserves), after the exports asked for before it. It is
  // the service's own work: it goes on when its awaiter goes.
  Awaitable<void> exportItems(std::vector<ExportItem> items);

private:
  void settingsDidChange(bool previousShowApple, const std::map<std::string, bool>& previousCalendarChoices);
  Awaitable<void> storeDidChange();
  Awaitable<void> rereadCalendars();
  Awaitable<void> exportAfter(Task previous, std::vector<ExportItem> items);
  Awaitable<void> reconcile(std::vector<ExportItem> items);
  void clearEvents();
  std::vector<std::string> shownCalendarIdentifiers() const;

  std::unique_ptr<EventStore> eventStore;
  std::function<Color()> accentColor;
  Subscription observer;
  std::optional<std::pair<Date, Date>> loadedRange;
  Observed<EventAuthorizationStatus> accessStatus{EventAuthorizationStatus::notDetermined};
  Observed<std::map<std::string, std::vector<ExternalEvent>>> cache{{}, NotifyPolicy::always};
  Observed<std::vector<EventCalendar>> shownCalendars;
  Observed<AppleCalendarSettings> currentSettings;
  // Each read takes the next number; an older read's answer is dropped.
  std::uint64_t calendarReads = 0;
  std::uint64_t eventReads = 0;
  std::uint64_t digestReads = 0;
  Task lastExport;
  Lifetime lifetime;
  // Last: cancelled before anything its work reads goes.
  TaskSet work;
};

}  // namespace quorvel
