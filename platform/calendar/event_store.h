#pragma once
// The device calendar: a folder of calendars in the form Linux calendar programs share
// (one subfolder per calendar with `displayname` and `color` files, one `.ics` file
// per event), read with recurrences expanded, written through staged saves and
// removals that one `commit` makes visible together. Changes by this store and by
// other programs (inotify on the folders) reach `observeChanges` observers on the main
// queue. The user's answer to the access prompt is kept in a file of its own, and the
// settings page changes it afterwards. Main queue only.
//
// The files are read and written on the worker pool, never in the main queue's work: each
// read, commit and new calendar is handed over when it is called, and they run one at a
// time in that order, so a read asked for after a commit sees what it wrote. A commit or a
// new calendar is written even when nobody awaits it any more; the program's end waits
// for it. Only the access answer is read where the store is made, at the app's start.
//
//   EventStore store(calendarRoot(), container::appGroupContainer() / "calendar-access.json");
//   for (const StoreEvent& event : co_await store.events(monthStart, monthEnd, {"personal"})) show(event);
//   store.save({.calendarIdentifier = "Quorvel", .title = "Algebra", .start = s, .end = e});
//   const bool written = co_await store.commit();

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/date.h"
#include "platform/graphics/color.h"
#include "platform/observation/observed.h"
#include "platform/runtime/awaitable.h"
#include "platform/runtime/latest_writes.h"
#include "platform/settings/permission_page.h"

namespace quorvel {

enum class EventAuthorizationStatus { notDetermined = 0, restricted = 1, denied = 2, fullAccess = 3, writeOnly = 4 };

// What a calendar holds: the device's own events, an account's synced ones, a subscribed
// feed, or the birthdays of the address book. A calendar folder says which beside its
// name, in a `type` file: "subscription" or "birthdays" (as khal names that kind);
// otherwise it is an account's calendar when it names its `source`, else a local one.
enum class EventCalendarType { local, calDAV, subscription, birthday };

// Where a calendar comes from: the account a sync program keeps it for (the calendar
// folder's `source` file), or this computer.
struct EventSource {
  std::string title;
  friend bool operator==(const EventSource&, const EventSource&) = default;
};

inline constexpr const char* localSourceTitle = "On My Computer";

struct EventCalendar {
  std::string calendarIdentifier;  // the folder's name
  std::string title;               // `displayname`, else the folder's name
  Color color;
  // False for a folder this process may not write to (a calendar synced read-only).
  bool allowsContentModifications = true;
  EventCalendarType type = EventCalendarType::local;
  EventSource source{localSourceTitle};
  friend bool operator==(const EventCalendar&, const EventCalendar&) = default;
};

// One event, or one occurrence of a repeating one: every occurrence of a series is its
// own value with the series' `eventIdentifier` and its own start and end.
struct StoreEvent {
  std::optional<std::string> eventIdentifier{};  // the event's UID
  std::string calendarItemIdentifier{};          // calendar folder "/" file name
  std::string title{};
  std::string location{};
  std::string notes{};
  std::optional<Date> startDate{};
  // For an all-day event, midnight after its last day.
  std::optional<Date> endDate{};
  bool isAllDay = false;
  EventCalendar calendar{};
  std::optional<std::string> url{};
  bool hasRecurrenceRules = false;
  friend bool operator==(const StoreEvent&, const StoreEvent&) = default;
};

// An event to write: timed, in the device's time zone, repeating weekly up to and
// including `weeklyUntil` when that is present. A weekly event may leave occurrences out
// (EXDATE) and hold occurrences that take place otherwise (events of the series with a
// RECURRENCE-ID, in the same file), as other calendar programs read them.
struct NewStoreEvent {
  struct Instance {
    Date original;  // the start of the occurrence it replaces
    Date start;
    Date end;
    std::optional<std::string> location{};
  };

  std::string calendarIdentifier;
  std::string title;
  std::optional<std::string> location{};
  std::optional<std::string> notes{};
  Date start;
  Date end;
  std::optional<std::string> url{};
  std::optional<Date> weeklyUntil{};
  std::vector<Date> excludedStarts{};
  std::vector<Instance> instances{};
};

// What a removal of one occurrence takes: that occurrence alone, or it and every later one.
enum class RemovalSpan { thisEvent, futureEvents };

// The calendar folder: `$QUORVEL_CALENDARS`, else `$XDG_DATA_HOME/calendars`, else
// `~/.local/share/calendars`. Read on every call.
std::filesystem::path calendarRoot();

class EventStore {
public:
  // Watches `root` (created when missing) and reads the stored access answer of
  // `accessFile` (none stored: not determined).
  EventStore(std::filesystem::path root, std::filesystem::path accessFile);
  ~EventStore();
  EventStore(const EventStore&) = delete;
  EventStore& operator=(const EventStore&) = delete;

  // Observed.
  EventAuthorizationStatus authorizationStatus() const { return status.get(); }
  // Stored; the prompt's answer, and tests.
  void setAuthorizationStatus(EventAuthorizationStatus newStatus);
  // While the status is not determined, asks the user through the page's prompt and
  // waits for the answer; afterwards returns at once. Asking again for full access
  // from write-only shows the prompt as well.
  Awaitable<void> requestFullAccessToEvents();
  // Observed: the page shows the prompt while this is true.
  bool isAskingForAccess() const { return asking.get(); }
  void answerAccessPrompt(bool allow);

  // The app's own page of the calendar settings, where the system's settings app has
  // one: a panel in the page with the switch that grants full access or takes it back,
  // the one way back from "Don't Allow". Observed.
  bool isShowingSettingsPage() const { return settingsPage.isShowing(); }
  void openSettingsPage() { settingsPage.open(); }
  void closeSettingsPage() { settingsPage.close(); }
  PermissionPage& permissionPage() { return settingsPage; }

  // Every calendar folder of the root, by folder name.
  Awaitable<std::vector<EventCalendar>> calendars() const;
  // Makes a calendar folder titled `title` and commits it at once; none when the
  // folder cannot be made.
  Awaitable<std::optional<EventCalendar>> saveCalendar(const std::string& title, const Color& color);

  // The events and occurrences of the calendars named that overlap [start, end),
  // ordered by calendar, then file, then start. Unreadable files are skipped (and
  // logged once each).
  Awaitable<std::vector<StoreEvent>> events(Date start, Date end,
                                            const std::vector<std::string>& calendarIdentifiers) const;

  // Staged until `commit`, in memory.
  void save(const NewStoreEvent& event);
  // The title and location of an event read from the store, written into its own file
  // in place (for a repeating event, into the whole series): it keeps its identifiers
  // and everything else the file holds.
  void save(const StoreEvent& edited);
  void remove(const StoreEvent& occurrence, RemovalSpan span);
  // Writes every change staged before the call; false when one could not be written (the
  // others are).
  Awaitable<bool> commit();

  // Called on the main queue after a commit and after another program changed a calendar.
  Subscription observeChanges(std::function<void()> observer) const { return changed->observe(std::move(observer)); }

  // The folders and the work on them, shared with the worker pool (defined with the store).
  struct Files;

private:
  struct Staged;
  struct Watch;
  void saveAccess();
  void folderChanged();

  std::filesystem::path accessFile;
  LatestWrites accessWrites{"writing the calendar access answer"};
  Observed<EventAuthorizationStatus> status{EventAuthorizationStatus::notDetermined};
  Observed<bool> asking{false};
  PermissionPage settingsPage;
  std::vector<std::unique_ptr<Staged>> staged;
  std::shared_ptr<Observable> changed = std::make_shared<Observable>();
  std::shared_ptr<Files> files;
  std::unique_ptr<Watch> watch;
};

}  // namespace quorvel
