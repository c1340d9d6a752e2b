/*
 * Keeps the class list in an observed value and writes it to shared storage after each change. A
 * change runs in a fixed order: the revision grows, the list changes and its observers hear of it,
 * the list is saved, overrides without a class are dropped where classes may have gone, and the
 * callback comes last, so it sees a finished state. Queries by date expand the list together with
 * the overrides' snapshot and leave out what is skipped.
 */
#include "model/schedule_store.h"

#include <algorithm>
#include <set>

#include "model/occurrences.h"
#include "model/shared_storage.h"
#include "platform/runtime/main_queue.h"

namespace quorvel {

namespace {

constexpr std::string_view scheduleKey = "quorvel.schedule.v1";

// What makes a scanned class the same as one already in the timetable.
std::string importSignature(const ClassItem& item) {
  return std::to_string(item.day) + "|" + item.start + "|" + item.subject;
}

std::vector<Occurrence> takingPlace(std::vector<Occurrence> occurrences) {
  std::erase_if(occurrences, [](const Occurrence& occurrence) { return occurrence.skipped; });
  return occurrences;
}

}  // namespace

ScheduleStore::ScheduleStore() {
  // There is no list when nothing is stored or the stored text can't be decoded. Nothing is
  // written then, so that text stays until the next change.
  if (std::optional<std::vector<ClassItem>> loaded = loadStoredArray<ClassItem>(scheduleKey))
    setClasses(std::move(*loaded));
}

void ScheduleStore::setClasses(std::vector<ClassItem> classes) {
  assertOnMainQueue();
  // Before the observers are told, so none of them reads a stale derived value.
  ++revision;
  storedClasses.set(std::move(classes));
  save();
}

void ScheduleStore::upsert(const ClassItem& item) {
  assertOnMainQueue();
  // The item may be a reference into the list about to change, so the search and the report use a
  // copy.
  const ClassItem changed = item;
  ++revision;
  storedClasses.mutate([&](std::vector<ClassItem>& classes) {
    const auto existing =
        std::find_if(classes.begin(), classes.end(), [&](const ClassItem& stored) { return stored.id == changed.id; });
    if (existing != classes.end()) *existing = changed;
    else classes.push_back(changed);
  });
  save();
  if (onUpsert) onUpsert({changed});
}

// The id is taken by value because callers may pass one from a class that is removed here; the
// report still needs it afterwards.
void ScheduleStore::remove(std::string id) {
  assertOnMainQueue();
  ++revision;
  storedClasses.mutate([&](std::vector<ClassItem>& classes) {
    std::erase_if(classes, [&](const ClassItem& stored) { return stored.id == id; });
  });
  save();
  pruneOverridesToCurrentClasses();
  if (onRemove) onRemove(id);
}

void ScheduleStore::importClasses(const std::vector<ClassItem>& list, ImportMode mode) {
  assertOnMainQueue();
  if (mode == ImportMode::replace) {
    const std::vector<ClassItem> replacement = list;
    setClasses(replacement);
    pruneOverridesToCurrentClasses();
    if (onReplace) onReplace(replacement);
    return;
  }

  std::set<std::string> existing;
  for (const ClassItem& item : storedClasses.get()) existing.insert(importSignature(item));
  std::vector<ClassItem> added;
  // Compares with the timetable as it was before the import, so two new classes with the same day,
  // start and subject are both added.
  for (const ClassItem& item : list)
    if (!existing.contains(importSignature(item))) added.push_back(item);
  ++revision;
  storedClasses.mutate(
      [&](std::vector<ClassItem>& classes) { classes.insert(classes.end(), added.begin(), added.end()); });
  save();
  // The list was saved even if nothing was added; only the report is left out.
  if (!added.empty() && onUpsert) onUpsert(added);
}

std::vector<ClassItem> ScheduleStore::flaggedClasses() const {
  std::vector<ClassItem> flagged;
  for (const ClassItem& item : classes())
    if (item.flagged) flagged.push_back(item);
  return flagged;
}

std::vector<int> ScheduleStore::visibleWeekdays() const {
  const std::vector<ClassItem>& all = classes();
  int lastDay = 4;
  if (!all.empty())
    lastDay = std::max_element(all.begin(), all.end(), [](const ClassItem& a, const ClassItem& b) {
                return a.day < b.day;
              })->day;
  // Days outside the week can't stretch the result: 9 gives 6, and -3 gives 4.
  lastDay = std::clamp(lastDay, 4, 6);
  std::vector<int> weekdays;
  for (int day = 0; day <= lastDay; ++day) weekdays.push_back(day);
  return weekdays;
}

std::vector<ClassItem> ScheduleStore::classesOn(Date date) const {
  std::vector<ClassItem> items;
  for (Occurrence& occurrence : takingPlace(expandOccurrences(date, classes(), overrides.snapshot())))
    items.push_back(std::move(occurrence.item));
  return items;
}

std::vector<Slot> ScheduleStore::slotsOn(Date date) const {
  std::vector<Slot> slots;
  for (Occurrence& occurrence : takingPlace(expandOccurrences(date, classes(), overrides.snapshot()))) {
    ClassItem& item = occurrence.item;
    slots.push_back(Slot{item.day, std::move(item.start), std::move(item.end), std::move(item.subject), item.color,
                         std::nullopt, std::nullopt, std::nullopt,
                         occurrence.base ? std::optional<std::string>(occurrence.base->id) : std::nullopt});
  }
  return slots;
}

void ScheduleStore::save() const { saveStoredArray(storedClasses.get(), scheduleKey); }

void ScheduleStore::pruneOverridesToCurrentClasses() {
  std::set<std::string> ids;
  for (const ClassItem& item : storedClasses.get()) ids.insert(item.id);
  overrides.pruneOverrides(ids);
}

}  // namespace quorvel
