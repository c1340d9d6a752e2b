#pragma once
// The student's weekly timetable, saved under "quorvel.schedule.v1" on every change,
// with the overrides store that holds the rest of the plan. Answers what takes place on
// a date through the occurrence engine. Edits report themselves through the callbacks
// (which the app model turns into backend writes); assigning the whole list reports
// nothing, so downloaded data is not echoed back. Main queue only.
//
//   ScheduleStore schedule;
//   schedule.onUpsert = [weak](const std::vector<ClassItem>& changed) { ... };
//   for (const ClassItem& item : schedule.classesOn(today)) ...

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/class_item.h"
#include "model/overrides_store.h"
#include "model/slot.h"
#include "platform/foundation/date.h"
#include "platform/observation/observed.h"

namespace quorvel {

enum class ImportMode { add, replace };

class ScheduleStore final {
public:
  // Creates the overrides store, then loads the timetable; a loaded list is saved back at once.
  ScheduleStore();
  ScheduleStore(const ScheduleStore&) = delete;
  ScheduleStore& operator=(const ScheduleStore&) = delete;

  // Observed read, in the order the list was built.
  const std::vector<ClassItem>& classes() const { return storedClasses.get(); }
  // Observers are told only of a difference; the list is saved either way; no callback.
  void setClasses(std::vector<ClassItem> classes);
  // Grows with every write of the list, so what is derived from it can tell it is stale.
  std::uint64_t classesRevision() const { return revision; }

  // Replaces the first class with the item's id in place, else appends it.
  void upsert(const ClassItem& item);
  // Removes every class with the id, then drops the overrides of classes that no longer exist.
  void remove(std::string id);
  // Replace: the list becomes the timetable. Add: appends the classes whose day, start and
  // subject are not already in the timetable (as stored, letter case included).
  void importClasses(const std::vector<ClassItem>& list, ImportMode mode);

  std::vector<ClassItem> flaggedClasses() const;
  // Monday to Friday, plus Saturday or the whole weekend when a class is on it.
  std::vector<int> visibleWeekdays() const;
  // The items of the occurrences that take place that day, in start order.
  std::vector<ClassItem> classesOn(Date date) const;
  // The same day as friends-model slots.
  std::vector<Slot> slotsOn(Date date) const;

  std::function<void(const std::vector<ClassItem>&)> onUpsert;
  std::function<void(const std::string&)> onRemove;
  std::function<void(const std::vector<ClassItem>&)> onReplace;

  OverridesStore overrides;

private:
  void save() const;
  void pruneOverridesToCurrentClasses();

  Observed<std::vector<ClassItem>> storedClasses;
  std::uint64_t revision = 0;
};

}  // namespace quorvel
