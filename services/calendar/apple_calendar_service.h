#pragma once
// The app's one gateway to the device calendar: the access status, the calendars the
// student may show, a per-day cache of their events around the shown month, the
// settings, the widgets' digest of the next 35 days, and the export of the planner
// into a calendar of the app's own ("Quorvel"), each exported event marked with
// "quorvel://calendar?ref=<key>&v=<signature>" so a later export updates instead of
// duplicating it. Main queue only; failures of the device calendar are dropped.
//
//   AppleCalendarService service(std::make_unique<EventStore>(calendarRoot(), accessFile), accent);
//   service.load(firstOfMonth);
//   for (const ExternalEvent& piece : service.events(day)) draw(piece);
//   service.exportItems(items);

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
  // Stored every time, also when equal; observers hear only of a different value.
  void setSettings(AppleCalendarSettings settings);
  // An in-place change: always notifies, and is stored.
  void mutateSettings(const std::function<void(AppleCalendarSettings&)>& change);

  void refreshAccess();
  // True when full access is granted after the request.
  Awaitable<bool> requestAccess();
  std::vector<EventCalendar> fetchCalendars() const;
  bool isShown(const EventCalendar& calendar) const;
  void setCalendarShown(const EventCalendar& calendar, bool shown);
  // Reads from 7 days before `monthStart` to 42 days after it.
  void load(Date monthStart);
  void reload();
  std::vector<ExternalEvent> events(Date day) const;
  void updateWidgetFeed();
  // The days the event covers (midnight, and the event as it falls that day), at most 31.
  static std::vector<std::pair<Date, ExternalEvent>> dayPieces(const std::shared_ptr<const StoreEvent>& event);

  static std::optional<std::string> markerURL(const std::string& key, const std::string& version);
  static std::optional<CalendarMarker> parseMarker(const std::optional<std::string>& url);
  bool isExportOn(const std::string& key) const;
  void setExportOverride(const std::string& key, bool on);
  std::optional<EventCalendar> ownCalendar() const;
  std::optional<EventCalendar> createOwnCalendar();
  // Removes the event of these occurrences from its earliest one on, uncommitted.
  void removeEvent(const std::vector<StoreEvent>& occurrences);
  // The reconciliation of the own calendar with `items` from today on (the system
  // calls it `export`, which C++ reserves).
  void exportItems(const std::vector<ExportItem>& items);

private:
  void settingsDidChange(bool previousShowApple, const std::map<std::string, bool>& previousCalendarChoices);
  void storeDidChange();
  std::vector<std::string> shownCalendarIdentifiers() const;

  std::unique_ptr<EventStore> eventStore;
  std::function<Color()> accentColor;
  Subscription observer;
  std::optional<std::pair<Date, Date>> loadedRange;
  Observed<EventAuthorizationStatus> accessStatus{EventAuthorizationStatus::notDetermined};
  Observed<std::map<std::string, std::vector<ExternalEvent>>> cache{{}, NotifyPolicy::always};
  Observed<std::vector<EventCalendar>> shownCalendars;
  Observed<AppleCalendarSettings> currentSettings;
};

}  // namespace quorvel
