/*
 * Keeps the plan in four observed values and writes each change to shared storage. A single edit
 * runs in a fixed order: check the queue, change the observed value, save it, then call the
 * callback, so a callback finds memory and storage in agreement. The whole-value setters stop
 * after the save, and the constructor and the pruning go through them. Overrides are found by
 * class and day without regard to case, events and ranges by exact id.
 */
#include "model/overrides_store.h"

#include <algorithm>

#include "model/day_key.h"
#include "model/shared_storage.h"
#include "platform/foundation/uuid.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/main_queue.h"
#include "platform/text/case_mapping.h"
#include "platform/time/calendar.h"

namespace quorvel {

namespace {

// These names are the link to data already on the device. If one changes, the constructor finds
// nothing under the new name and starts that part empty.
constexpr std::string_view overridesKey = "quorvel.overrides.v1";
constexpr std::string_view eventsKey = "quorvel.events.v1";
constexpr std::string_view rangesKey = "quorvel.ranges.v1";
constexpr std::string_view termKey = "quorvel.term.v1";

// Overrides older than this many days are dropped whenever classes are removed.
constexpr int overrideRetentionDays = 90;

// Replaces the first element with the record's id in place, else appends it.
template <class Record>
void upsertByID(std::vector<Record>& list, const Record& record) {
  // Ids are compared exactly, so "E1" and "e1" are two records. Replacing in place keeps the
  // stored order, which also decides ties between events that start together.
  const auto existing =
      std::find_if(list.begin(), list.end(), [&](const Record& element) { return element.id == record.id; });
  if (existing != list.end()) *existing = record;
  else list.push_back(record);
}

// Removes every element with the id, and does nothing when there is none.
template <class Record>
void removeByID(std::vector<Record>& list, std::string_view id) {
  std::erase_if(list, [&](const Record& element) { return element.id == id; });
}

}  // namespace

std::optional<std::size_t> positionOfOverride(const std::vector<ClassOverride>& items, std::string_view classID,
                                              std::string_view dayKey) {
  const ClassOverride* found = DayOverrides(items, dayKey).overrideFor(classID);
  if (!found) return std::nullopt;
  // The subtraction needs `found` to point into `items` itself. An index is returned because it
  // serves both the read-only list and the mutable one inside `mutate`.
  return static_cast<std::size_t>(found - items.data());
}

// Going through the setters writes the decoded form back, so defaults filled in while decoding
// reach storage as well.
OverridesStore::OverridesStore() {
  setItems(loadStoredArray<ClassOverride>(overridesKey).value_or(std::vector<ClassOverride>{}));
  setEvents(loadStoredArray<CalendarEvent>(eventsKey).value_or(std::vector<CalendarEvent>{}));
  setRanges(loadStoredArray<DayOffRange>(rangesKey).value_or(std::vector<DayOffRange>{}));
  setTerm(loadStored<Term>(termKey).value_or(Term{}));
}

void OverridesStore::setItems(std::vector<ClassOverride> items) {
  assertOnMainQueue();
  storedItems.set(std::move(items));
  saveItems();
}

void OverridesStore::setEvents(std::vector<CalendarEvent> events) {
  assertOnMainQueue();
  storedEvents.set(std::move(events));
  saveEvents();
}

void OverridesStore::setRanges(std::vector<DayOffRange> ranges) {
  assertOnMainQueue();
  storedRanges.set(std::move(ranges));
  saveRanges();
}

void OverridesStore::setTerm(Term term) {
  assertOnMainQueue();
  storedTerm.set(std::move(term));
  saveStored(storedTerm.get(), termKey);
}

// The time of `date` is dropped by the day format. The empty start, end and room wipe an earlier
// modification of that day, and the new id is used only if no override exists yet.
void OverridesStore::setOverride(std::string_view classID, Date date, std::string_view kind) {
  writeOverride(ClassOverride{makeUUID(), text::lowercased(classID), dayFormatter().format(date), std::string(kind),
                              std::nullopt, std::nullopt, std::nullopt});
}

void OverridesStore::setModified(std::string_view classID, Date date, std::optional<std::string> start,
                                 std::optional<std::string> end, std::optional<std::string> room) {
  writeOverride(ClassOverride{makeUUID(), text::lowercased(classID), dayFormatter().format(date), "modified",
                              std::move(start), std::move(end), std::move(room)});
}

// `change` is a copy that the lambda captures by reference, so an id taken over inside `mutate` is
// also the one reported afterwards.
void OverridesStore::writeOverride(ClassOverride change) {
  assertOnMainQueue();
  storedItems.mutate([&](std::vector<ClassOverride>& items) {
    if (const std::optional<std::size_t> position = positionOfOverride(items, change.classID, change.date)) {
      // Keeps the identity of the override: marking a modified class as skipped reports the same
      // id again with the new kind.
      change.id = items[*position].id;
      items[*position] = change;
    } else {
      items.push_back(change);
    }
  });
  saveItems();
  if (onOverride) onOverride(change);
}

void OverridesStore::removeOverride(std::string_view classID, Date date) {
  assertOnMainQueue();
  const std::optional<std::size_t> position =
      positionOfOverride(storedItems.get(), classID, dayFormatter().format(date));
  // Returns before `mutate`, so a miss neither notifies observers nor saves.
  if (!position) return;
  // Copied because the erase below destroys the element, and the callback still needs its id,
  // class and date.
  const ClassOverride removed = storedItems.get()[*position];
  storedItems.mutate(
      [&](std::vector<ClassOverride>& items) { items.erase(items.begin() + static_cast<std::ptrdiff_t>(*position)); });
  saveItems();
  if (onOverrideRemoved) onOverrideRemoved(removed);
}

void OverridesStore::pruneOverrides(const std::set<std::string>& classIDs) {
  assertOnMainQueue();
  std::set<std::string> kept;
  for (const std::string& id : classIDs) kept.insert(text::lowercased(id));
  const Date now = Clock::shared().now();
  // Day keys are written year first with fixed width, so comparing them as text compares the
  // dates. On 2025-03-10 the cutoff is 2024-12-10: that day is kept and 2024-12-09 goes.
  const std::string cutoff = dayFormatter().format(Calendar::current().addingDays(-overrideRetentionDays, now));

  const std::vector<ClassOverride>& current = storedItems.get();
  std::vector<ClassOverride> retained;
  for (const ClassOverride& change : current)
    if (kept.contains(text::lowercased(change.classID)) && !(change.date < cutoff)) retained.push_back(change);
  // Elements are only left out, so a smaller size is enough to detect a change. `setItems` saves
  // without calling `onOverrideRemoved`, so pruning is not reported.
  if (retained.size() < current.size()) setItems(std::move(retained));
}

void OverridesStore::upsertEvent(const CalendarEvent& event) {
  assertOnMainQueue();
  storedEvents.mutate([&](std::vector<CalendarEvent>& events) { upsertByID(events, event); });
  saveEvents();
  if (onEvent) onEvent(event);
}

void OverridesStore::setEventStatus(std::string_view eventID, std::string_view status) {
  const std::vector<CalendarEvent>& current = storedEvents.get();
  const auto existing =
      std::find_if(current.begin(), current.end(), [&](const CalendarEvent& event) { return event.id == eventID; });
  if (existing == current.end() || existing->status == status) return;
  // Works on a copy because observers must see the change through `upsertEvent`, which also saves
  // and reports it.
  CalendarEvent changed = *existing;
  changed.status = std::string(status);
  upsertEvent(changed);
}

void OverridesStore::removeEvent(std::string eventID) {
  assertOnMainQueue();
  storedEvents.mutate([&](std::vector<CalendarEvent>& events) { removeByID(events, eventID); });
  saveEvents();
  if (onEventRemoved) onEventRemoved(eventID);
}

void OverridesStore::upsertRange(const DayOffRange& range) {
  assertOnMainQueue();
  storedRanges.mutate([&](std::vector<DayOffRange>& ranges) { upsertByID(ranges, range); });
  saveRanges();
  if (onRange) onRange(range);
}

// As with events, an unknown id is still saved and reported, and the copy of the id outlives the
// element it may have come from.
void OverridesStore::removeRange(std::string rangeID) {
  assertOnMainQueue();
  storedRanges.mutate([&](std::vector<DayOffRange>& ranges) { removeByID(ranges, rangeID); });
  saveRanges();
  if (onRangeRemoved) onRangeRemoved(rangeID);
}

void OverridesStore::saveItems() const { saveStoredArray(storedItems.get(), overridesKey); }
void OverridesStore::saveEvents() const { saveStoredArray(storedEvents.get(), eventsKey); }
void OverridesStore::saveRanges() const { saveStoredArray(storedRanges.get(), rangesKey); }

}  // namespace quorvel
