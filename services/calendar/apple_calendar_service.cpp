/*
 * Reads the device calendar for the planner and the widgets, and writes the planner's own items
 * into a calendar of its own. Access, settings and the list of calendars decide which events are
 * read; these are cut into one piece per day, kept for the month on view and stored as a digest
 * for the widgets. Exported events carry a marker URL with a key and a version, by which a later
 * export recognises them and the reading side leaves them out. Reads may overlap, so each kind has
 * a counter and a result is dropped once a newer request has raised it. Exports run strictly one
 * after another.
 */
#include "services/calendar/apple_calendar_service.h"

#include <algorithm>
#include <set>

#include "model/day_key.h"
#include "model/hex_color.h"
#include "model/shared_storage.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/task_join.h"
#include "platform/runtime/worker_pool.h"
#include "platform/time/calendar.h"
#include "platform/url/url.h"
#include "services/calendar/export_item.h"
#include "services/calendar/w_external.h"

namespace quorvel {

namespace {

constexpr const char* settingsKey = "quorvel.applecal.v1";
constexpr const char* digestKey = "quorvel.applecache.v1";
// The own calendar is recognised by this title together with being writable. With another title
// here, the next export would no longer find the existing calendar and would create a second one.
constexpr const char* ownCalendarTitle = "Quorvel";
// Caps the days one event is cut into, counted from its first day: an event of 40 days gets pieces
// for the first 31.
constexpr int maximumPieces = 31;
constexpr int digestDays = 35;
constexpr std::size_t maximumDigestRecords = 400;

// The occurrences of a series can share this identifier, so code that needs to tell them apart
// adds the start.
std::string identifierOf(const StoreEvent& event) {
  return event.eventIdentifier.value_or(event.calendarItemIdentifier);
}

// The app's clock, which the exported items are made with too: under a pinned clock the
// window must find the events that an earlier export wrote.
Date now() { return Clock::shared().now(); }

// The events as the calendar shows them: each day's pieces, timed ones by start, then by title.
std::map<std::string, std::vector<ExternalEvent>> daysOf(std::vector<StoreEvent> read) {
  std::map<std::string, std::vector<ExternalEvent>> days;
  for (StoreEvent& event : read) {
    // The planner shows its own items itself, so an exported copy would appear twice. The marker
    // has to be read before the event is moved away in the next statement.
    if (AppleCalendarService::parseMarker(event.url)) continue;
    // The pieces of one event share a single `StoreEvent` through the pointer instead of copying
    // it for every day.
    for (auto& [day, piece] : AppleCalendarService::dayPieces(std::make_shared<const StoreEvent>(std::move(event))))
      days[dayFormatter().format(day)].push_back(std::move(piece));
  }
  for (auto& [key, pieces] : days)
    std::stable_sort(pieces.begin(), pieces.end(), [](const ExternalEvent& a, const ExternalEvent& b) {
      // All-day events and later days of a longer event have minute -1 and so come before the
      // timed ones.
      return a.sortMinute != b.sortMinute ? a.sortMinute < b.sortMinute : a.title < b.title;
    });
  return days;
}

// The widgets' digest of the events for the days from `today` to before `horizon`: each
// day's pieces, by day, start and title, at most `maximumDigestRecords`.
std::vector<WExternal> digestOf(std::vector<StoreEvent> read, Date today, Date horizon) {
  const Calendar calendar = Calendar::current();
  std::vector<WExternal> records;
  for (StoreEvent& event : read) {
    if (AppleCalendarService::parseMarker(event.url)) continue;
    for (const auto& [day, piece] :
         AppleCalendarService::dayPieces(std::make_shared<const StoreEvent>(std::move(event)))) {
      // An event that began before today or runs past the horizon also yields pieces outside the
      // range, and these are dropped.
      if (day < today || day >= horizon) continue;
      // `piece.end` is the end of the whole event, not of the piece. For an event from 22:00 to
      // 01:00 the first day gets start 1320 and end 1440, as it ends on another day; the second
      // day has start -1 and therefore end -1.
      const bool endsThatDay = calendar.isSameDay(piece.end, day);
      const DateComponents endTime = calendar.components(piece.end);
      records.push_back({.id = piece.id,
                         .date = dayFormatter().format(day),
                         .title = piece.title,
                         .calendar = piece.calendarName,
                         .colorHex = hexString(piece.color),
                         .location = piece.location,
                         .start = piece.sortMinute,
                         .end = piece.sortMinute < 0 ? -1
                                : endsThatDay        ? endTime.hour * 60 + endTime.minute
                                                     : 1440});
    }
  }
  std::stable_sort(records.begin(), records.end(), [](const WExternal& a, const WExternal& b) {
    if (a.date != b.date) return a.date < b.date;
    if (a.start != b.start) return a.start < b.start;
    return a.title < b.title;
  });
  // Cutting after the sort means that the records furthest ahead are the ones lost.
  if (records.size() > maximumDigestRecords) records.resize(maximumDigestRecords);
  return records;
}

// The digest as stored, when it differs from the one stored now. Decoding the stored one,
// comparing and encoding hold a thread for milliseconds: this runs on the worker pool.
std::optional<std::string> changedDigest(const std::vector<WExternal>& records) {
  // A missing digest counts as an empty one, so having no events does not cause a write when
  // nothing was stored.
  if (loadStoredArray<WExternal>(digestKey).value_or(std::vector<WExternal>{}) == records) return std::nullopt;
  return storedBytes(records);
}

}  // namespace

// The settings are loaded before the refresh starts, because the refresh ends in
// `updateWidgetFeed()`, which asks whether calendar events are to be shown. Setting them directly
// here, without `settingsDidChange()`, avoids saving back what was just loaded.
AppleCalendarService::AppleCalendarService(std::unique_ptr<EventStore> store, std::function<Color()> accentColor)
    : eventStore(std::move(store)), accentColor(std::move(accentColor)) {
  accessStatus.set(eventStore->authorizationStatus());
  currentSettings.set(loadStored<AppleCalendarSettings>(settingsKey).value_or(AppleCalendarSettings{}));
  work.start(refreshAccess());
  // The subscription goes with the service, so a late notification finds no one.
  observer = eventStore->observeChanges([this] { work.start(storeDidChange()); });
}

void AppleCalendarService::setSettings(AppleCalendarSettings settings) {
  const AppleCalendarSettings previous = currentSettings.get();
  currentSettings.set(std::move(settings));
  settingsDidChange(previous.showApple, previous.calendarChoices);
}

void AppleCalendarService::mutateSettings(const std::function<void(AppleCalendarSettings&)>& change) {
  const AppleCalendarSettings previous = currentSettings.get();
  currentSettings.mutate(change);
  settingsDidChange(previous.showApple, previous.calendarChoices);
}

// Saves on every change but renews the digest only when one of the two settings it depends on
// differs. The callers copy the previous settings before changing them, since afterwards there is
// nothing left to compare with.
void AppleCalendarService::settingsDidChange(bool previousShowApple,
                                             const std::map<std::string, bool>& previousCalendarChoices) {
  saveStored(currentSettings.get(), settingsKey);
  if (currentSettings.get().showApple != previousShowApple ||
      currentSettings.get().calendarChoices != previousCalendarChoices)
    work.start(updateWidgetFeed());
}

Awaitable<void> AppleCalendarService::refreshAccess() {
  // The service can be destroyed while a coroutine waits. The watch is taken before the first wait
  // and checked after it, before any member is touched; the other coroutines here follow the same
  // pattern.
  const LifetimeWatch alive = lifetime.watch();
  accessStatus.set(eventStore->authorizationStatus());
  if (accessStatus.get() != EventAuthorizationStatus::fullAccess) {
    // Raising both counters makes reads that are still under way drop their results, which would
    // otherwise bring back calendars and events after access was lost.
    ++calendarReads;
    shownCalendars.set({});
    ++eventReads;
    cache.set({});
  } else {
    co_await rereadCalendars();
    if (!alive) co_return;
  }
  co_await updateWidgetFeed();
}

Awaitable<bool> AppleCalendarService::requestAccess() {
  const LifetimeWatch alive = lifetime.watch();
  // The outcome of the request is not used here; `refreshAccess()` reads the resulting status from
  // the store, and the answer comes from that.
  co_await eventStore->requestFullAccessToEvents();
  if (!alive) co_return false;
  co_await refreshAccess();
  if (!alive) co_return false;
  co_return accessStatus.get() == EventAuthorizationStatus::fullAccess;
}

Awaitable<void> AppleCalendarService::storeDidChange() {
  // The change may be that access was granted, so the status is read again instead of ignoring the
  // notification.
  if (accessStatus.get() != EventAuthorizationStatus::fullAccess) {
    co_await refreshAccess();
    co_return;
  }
  const LifetimeWatch alive = lifetime.watch();
  // The calendars come first because `reload()` takes the identifiers to read from the list this
  // sets.
  co_await rereadCalendars();
  if (alive) co_await reload();
}

Awaitable<void> AppleCalendarService::rereadCalendars() {
  const LifetimeWatch alive = lifetime.watch();
  // With two reads under way holding numbers 5 and 6, the one holding 5 finds the counter at 6 and
  // drops its list, whichever finishes first.
  const std::uint64_t asked = ++calendarReads;
  std::vector<EventCalendar> read = co_await fetchCalendars();
  if (!alive || asked != calendarReads) co_return;
  shownCalendars.set(std::move(read));
}

Awaitable<std::vector<EventCalendar>> AppleCalendarService::fetchCalendars() const {
  std::vector<EventCalendar> list = co_await eventStore->calendars();
  // Hides the own calendar by the same test that `ownCalendar()` uses to find it. A read-only
  // calendar that happens to have this title stays in the list.
  std::erase_if(list, [](const EventCalendar& calendar) {
    return calendar.title == ownCalendarTitle && calendar.allowsContentModifications;
  });
  std::stable_sort(list.begin(), list.end(), [](const EventCalendar& a, const EventCalendar& b) {
    return a.source.title != b.source.title ? a.source.title < b.source.title : a.title < b.title;
  });
  co_return list;
}

// An explicit choice wins for every type of calendar. Without one, birthdays and subscriptions are
// hidden and the rest are shown.
bool AppleCalendarService::isShown(const EventCalendar& calendar) const {
  const auto& choices = currentSettings.get().calendarChoices;
  const auto choice = choices.find(calendar.calendarIdentifier);
  if (choice != choices.end()) return choice->second;
  return calendar.type != EventCalendarType::birthday && calendar.type != EventCalendarType::subscription;
}

// Changing the choice may already start a digest update, and `reload()` ends with another. The
// counter in `updateWidgetFeed()` lets the later request win.
void AppleCalendarService::setCalendarShown(const EventCalendar& calendar, bool shown) {
  mutateSettings(
      [&](AppleCalendarSettings& settings) { settings.calendarChoices[calendar.calendarIdentifier] = shown; });
  work.start(reload());
}

void AppleCalendarService::load(Date monthStart) {
  if (accessStatus.get() == EventAuthorizationStatus::fullAccess && currentSettings.get().showApple) {
    const Calendar calendar = Calendar::current();
    // Covers the week before the month's first day and 42 days from it, so the neighbouring days
    // in a month grid have events too. For 1 March in a common year that is 22 February to 12
    // April.
    loadedRange = {calendar.addingDays(-7, monthStart), calendar.addingDays(42, monthStart)};
    work.start(reload());
    return;
  }
  // Without a range, a later `reload()` after a store change clears the events instead of reading
  // a month again.
  loadedRange.reset();
  clearEvents();
}

void AppleCalendarService::clearEvents() {
  // A read still under way must not bring them back.
  ++eventReads;
  if (!cache.get().empty()) cache.set({});
}

std::vector<std::string> AppleCalendarService::shownCalendarIdentifiers() const {
  std::vector<std::string> identifiers;
  for (const EventCalendar& calendar : shownCalendars.get())
    if (isShown(calendar)) identifiers.push_back(calendar.calendarIdentifier);
  return identifiers;
}

// Reads the month chosen by `load()` again and replaces the cache in one step, so the old events
// stay visible until the new ones are ready. Each path that runs to the end also renews the
// digest, even if the month's result was outdated.
Awaitable<void> AppleCalendarService::reload() {
  const LifetimeWatch alive = lifetime.watch();
  const std::vector<std::string> shown = shownCalendarIdentifiers();
  if (accessStatus.get() != EventAuthorizationStatus::fullAccess || !currentSettings.get().showApple || !loadedRange) {
    clearEvents();
  } else if (shown.empty()) {
    ++eventReads;
    cache.set({});
  } else {
    const std::uint64_t asked = ++eventReads;
    std::vector<StoreEvent> read = co_await eventStore->events(loadedRange->first, loadedRange->second, shown);
    if (!alive) co_return;
    // The number is checked here to spare the cutting of an outdated read, and again after the
    // cutting, during which a newer request may have come in.
    if (asked == eventReads) {
      // Cutting a month of events into days holds a thread for tens of milliseconds.
      std::function<std::map<std::string, std::vector<ExternalEvent>>()> cutting = [read = std::move(read)]() mutable {
        return daysOf(std::move(read));
      };
      std::map<std::string, std::vector<ExternalEvent>> days = co_await WorkerPool::shared().run(std::move(cutting));
      if (!alive) co_return;
      if (asked == eventReads) cache.set(std::move(days));
    }
  }
  co_await updateWidgetFeed();
}

std::vector<ExternalEvent> AppleCalendarService::events(Date day) const {
  const auto& days = cache.get();
  const auto found = days.find(dayFormatter().format(day));
  return found == days.end() ? std::vector<ExternalEvent>{} : found->second;
}

// Cuts an event into one piece for each day it touches, from its first day on. Every piece keeps
// the start and end of the whole event. An event without a start or an end yields none.
std::vector<std::pair<Date, ExternalEvent>> AppleCalendarService::dayPieces(
    const std::shared_ptr<const StoreEvent>& event) {
  if (!event->startDate || !event->endDate) return {};
  const Calendar calendar = Calendar::current();
  const Date start = *event->startDate;
  const Date end = *event->endDate;
  // An end at midnight belongs to the day before: 22:00 to 00:00 gives 23:59:59 as the last moment
  // and thus one piece, not two.
  Date last = end > start ? end - 1.0 : end;
  // A timed event of no length, or with its end before its start, still gets one piece on its
  // starting day. An all-day event whose end lies on an earlier day is not corrected and yields
  // nothing below.
  if (!event->isAllDay && start >= last) last = start;
  const Date startDay = calendar.startOfDay(start);
  const Date endDay = calendar.startOfDay(last);
  if (startDay > endDay) return {};
  const DateComponents startTime = calendar.components(start);
  std::vector<std::pair<Date, ExternalEvent>> pieces;
  Date day = startDay;
  for (int count = 0; count < maximumPieces && day <= endDay; ++count) {
    const bool startsToday = !event->isAllDay && calendar.isSameDay(day, start);
    // The start in the id separates occurrences of a series, and the day separates pieces of one
    // occurrence. The minute is set on the first day of a timed event, such as 870 for 14:30, and
    // is -1 on the following days.
    pieces.emplace_back(
        day, ExternalEvent{.event = event,
                           .id = identifierOf(*event) + "|" + wholeSeconds(start) + "|" + dayFormatter().format(day),
                           .title = event->title.empty() ? "Untitled" : event->title,
                           .calendarName = event->calendar.title,
                           .color = event->calendar.color,
                           .location = event->location,
                           .sortMinute = startsToday ? startTime.hour * 60 + startTime.minute : -1,
                           .start = start,
                           .end = end});
    // Steps by calendar day, because a day on which the clocks change does not have 24 hours.
    day = calendar.addingDays(1, day);
  }
  return pieces;
}

Awaitable<void> AppleCalendarService::updateWidgetFeed() {
  const LifetimeWatch alive = lifetime.watch();
  // This counter is separate from `eventReads`, so loading another month does not discard a digest
  // being made, nor the other way round.
  const std::uint64_t asked = ++digestReads;
  if (accessStatus.get() != EventAuthorizationStatus::fullAccess || !currentSettings.get().showApple) {
    // Removes the digest and reloads the widgets only if one is stored, so repeated calls without
    // access cause no further reloads.
    if (sharedDefaults().data(digestKey)) {
      sharedDefaults().remove(digestKey);
      scheduleWidgetReload();
    }
    co_return;
  }
  const Calendar calendar = Calendar::current();
  const Date today = calendar.startOfDay(now());
  const Date horizon = calendar.addingDays(digestDays, today);
  std::vector<StoreEvent> read;
  const std::vector<std::string> shown = shownCalendarIdentifiers();
  // With no calendar shown, the list stays empty and goes through the same steps, so a stored
  // digest with records is replaced by an empty one.
  if (!shown.empty()) {
    read = co_await eventStore->events(today, horizon, shown);
    if (!alive || asked != digestReads) co_return;
  }
  // As long as cutting the month shown, for the five weeks ahead.
  std::function<std::optional<std::string>()> digesting = [read = std::move(read), today, horizon]() mutable {
    return changedDigest(digestOf(std::move(read), today, horizon));
  };
  const std::optional<std::string> changed = co_await WorkerPool::shared().run(std::move(digesting));
  // No value in `changed` means that the stored digest already matches.
  if (!alive || asked != digestReads || !changed) co_return;
  saveStoredBytes(*changed, digestKey);
}

std::optional<std::string> AppleCalendarService::markerURL(const std::string& key, const std::string& version) {
  return Url::build({.scheme = "quorvel",
                     .host = "calendar",
                     .queryItems = std::vector<QueryItem>{{"ref", key}, {"v", version}}})
      .absoluteString();
}

// Returns a marker only for a URL with the planner's scheme and host and a `ref` that has a value;
// other events count as not exported. A missing version becomes empty text, so the event is still
// recognised and the comparison in `reconcile()` decides whether it is replaced.
std::optional<CalendarMarker> AppleCalendarService::parseMarker(const std::optional<std::string>& url) {
  if (!url) return std::nullopt;
  const std::optional<Url> parsed = Url::parse(*url);
  if (!parsed || parsed->scheme() != "quorvel" || parsed->host() != "calendar") return std::nullopt;
  const std::vector<QueryItem> items = parsed->queryItems();
  const auto named = [&](const char* name) {
    return std::find_if(items.begin(), items.end(), [&](const QueryItem& item) { return item.name == name; });
  };
  const auto ref = named("ref");
  if (ref == items.end() || !ref->value) return std::nullopt;
  const auto v = named("v");
  return CalendarMarker{.ref = *ref->value, .v = v == items.end() ? "" : v->value.value_or("")};
}

bool AppleCalendarService::isExportOn(const std::string& key) const {
  const AppleCalendarSettings& current = currentSettings.get();
  const auto choice = current.eventOverrides.find(key);
  return choice == current.eventOverrides.end() ? current.exportEvents : choice->second;
}

void AppleCalendarService::setExportOverride(const std::string& key, bool on) {
  mutateSettings([&](AppleCalendarSettings& settings) {
    // A choice equal to the general switch is not stored, so that item follows the switch when it
    // changes later. With the switch on, turning an item off stores false, and turning it on again
    // erases the entry.
    if (on == settings.exportEvents) settings.eventOverrides.erase(key);
    else settings.eventOverrides[key] = on;
  });
}

// Asks the store anew, as `shownCalendars` has the own calendar filtered out.
Awaitable<std::optional<EventCalendar>> AppleCalendarService::ownCalendar() const {
  // One source holds every calendar folder, so the first writable one titled so is the own one.
  const std::vector<EventCalendar> calendars = co_await eventStore->calendars();
  for (const EventCalendar& calendar : calendars)
    if (calendar.title == ownCalendarTitle && calendar.allowsContentModifications) co_return calendar;
  co_return std::nullopt;
}

Awaitable<std::optional<EventCalendar>> AppleCalendarService::createOwnCalendar() {
  return eventStore->saveCalendar(ownCalendarTitle, accentColor());
}

// Takes the occurrences of one event. A series is removed from its earliest occurrence given here
// onwards, so lessons before the export window stay in the calendar. The removal is followed by
// the commit at the end of `reconcile()`.
void AppleCalendarService::removeEvent(const std::vector<StoreEvent>& occurrences) {
  if (occurrences.empty()) return;
  const auto earliest =
      std::min_element(occurrences.begin(), occurrences.end(),
                       [](const StoreEvent& a, const StoreEvent& b) { return a.startDate < b.startDate; });
  eventStore->remove(*earliest, earliest->hasRecurrenceRules ? RemovalSpan::futureEvents : RemovalSpan::thisEvent);
}

// Chains the exports: each waits for the one started before it, so with A, B and C, C waits for B
// and B for A. Nothing may wait between reading `lastExport` and replacing it, or two calls could
// follow the same predecessor and run side by side.
Awaitable<void> AppleCalendarService::exportItems(std::vector<ExportItem> items) {
  Task previous = lastExport;
  const Task mine = work.start(exportAfter(std::move(previous), std::move(items)));
  lastExport = mine;
  co_await waitForEnd(mine);
}

Awaitable<void> AppleCalendarService::exportAfter(Task previous, std::vector<ExportItem> items) {
  // Two exports at once would each find the other's events missing and write them again.
  const LifetimeWatch alive = lifetime.watch();
  co_await waitForEnd(std::move(previous));
  if (alive) co_await reconcile(std::move(items));
}

// Brings the own calendar in line with `items`: events no longer wanted and duplicates are
// removed, those with the current signature are left alone, and the rest are written anew. The
// list is taken by value because it has to outlive the waits, and `wanted` points into it.
Awaitable<void> AppleCalendarService::reconcile(std::vector<ExportItem> items) {
  const LifetimeWatch alive = lifetime.watch();
  if (accessStatus.get() != EventAuthorizationStatus::fullAccess) co_return;
  std::optional<EventCalendar> own = co_await ownCalendar();
  if (!alive) co_return;
  if (!own) {
    // With nothing to export, no empty calendar is created.
    if (items.empty()) co_return;
    own = co_await createOwnCalendar();
    if (!alive || !own) co_return;
  }
  const Calendar calendar = Calendar::current();
  // Events before today are not read and so are neither changed nor removed.
  const Date windowStart = calendar.startOfDay(now());
  const Date windowEnd = calendar.addingYears(2, windowStart);

  // ref -> the exported events of that key, each with its occurrences in the order read.
  using Group = std::vector<StoreEvent>;
  std::map<std::string, std::vector<std::pair<std::string, Group>>> exported;
  const std::vector<std::string> ownIdentifier{own->calendarIdentifier};
  std::vector<StoreEvent> read = co_await eventStore->events(windowStart, windowEnd, ownIdentifier);
  if (!alive) co_return;
  for (StoreEvent& occurrence : read) {
    const std::optional<CalendarMarker> marker = parseMarker(occurrence.url);
    if (!marker) continue;
    auto& groups = exported[marker->ref];
    const std::string identifier = identifierOf(occurrence);
    // The store returns a series as one entry per occurrence. Entries with the same identifier
    // form one group, so a weekly class is one group of many lessons, and a second group under the
    // same key is a duplicate.
    const auto group =
        std::find_if(groups.begin(), groups.end(), [&](const auto& entry) { return entry.first == identifier; });
    if (group == groups.end()) groups.emplace_back(identifier, Group{std::move(occurrence)});
    else group->second.push_back(std::move(occurrence));
  }

  std::map<std::string, const ExportItem*> wanted;
  for (const ExportItem& item : items) wanted.try_emplace(item.key, &item);

  std::set<std::string> present;
  for (auto& [ref, groups] : exported) {
    const auto item = wanted.find(ref);
    if (item == wanted.end()) {
      for (const auto& [identifier, occurrences] : groups) removeEvent(occurrences);
      continue;
    }
    // Puts the group that starts first in front, as that one is kept, and groups without a start
    // last. A group is created with its first occurrence, so `front()` is valid.
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) {
      const std::optional<Date>& first = a.second.front().startDate;
      const std::optional<Date>& second = b.second.front().startDate;
      if (!first || !second) return first.has_value() && !second.has_value();
      return *first < *second;
    });
    for (std::size_t index = 1; index < groups.size(); ++index) removeEvent(groups[index].second);
    // The marker is present because occurrences without one were skipped above. A different
    // version means that the item has changed: the event is removed here and, not being in
    // `present`, saved again below.
    if (parseMarker(groups.front().second.front().url)->v == item->second->signature()) present.insert(ref);
    else removeEvent(groups.front().second);
  }

  // Empty text is passed on as no value at all.
  const auto unlessEmpty = [](const std::string& text) { return text.empty() ? std::nullopt : std::optional(text); };
  for (const ExportItem& item : items) {
    if (present.contains(item.key)) continue;
    NewStoreEvent event{.calendarIdentifier = own->calendarIdentifier,
                        .title = item.title,
                        .location = unlessEmpty(item.location),
                        .notes = unlessEmpty(item.notes),
                        .start = item.start,
                        .end = item.end,
                        .url = markerURL(item.key, item.signature()),
                        .weeklyUntil = item.weeklyUntil,
                        .excludedStarts = item.excludedStarts};
    // Each moved occurrence names the original one it stands for, so it remains part of the
    // series.
    for (const ExportInstance& instance : item.instances)
      event.instances.push_back({.original = instance.original,
                                 .start = instance.start,
                                 .end = instance.end,
                                 .location = unlessEmpty(instance.location)});
    eventStore->save(event);
  }
  // One commit follows all removals and saves, so a replaced event's removal and its new version
  // go through together.
  co_await eventStore->commit();
}

}  // namespace quorvel
