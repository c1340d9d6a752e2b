/*
 * Gives each kind of planner change its four behaviours: the queue it waits in, the backend call
 * that sends it, its effect on a PlannerState in memory, and its JSON form. Sending, applying and
 * writing JSON each visit the variant with one handler per alternative, so a new alternative does
 * not compile until all three handle it. Reading JSON and choosing the queue are plain conditions
 * that the compiler does not check, so they must be extended by hand.
 */
#include "app/model/planner_change.h"

#include <algorithm>

#include "backend/auth_service.h"
#include "model/overrides_store.h"
#include "platform/foundation/json.h"
#include "platform/foundation/overloaded.h"
#include "platform/text/case_mapping.h"

namespace quorvel {

namespace {

// Ids made here are upper case and the backend may answer in lower case: one record either way.
bool sameID(std::string_view first, std::string_view second) {
  // Only the comparison ignores case; the ids stored in the records keep their spelling.
  return text::lowercased(std::string(first)) == text::lowercased(std::string(second));
}

// Replaces a match in place, so the record keeps its position in the list, and appends otherwise.
// With "ab1" in the list, upserting "AB1" leaves one record, now spelled "AB1".
template <class Record>
void upsertMatching(std::vector<Record>& list, const Record& record) {
  const auto existing =
      std::find_if(list.begin(), list.end(), [&](const Record& element) { return sameID(element.id, record.id); });
  if (existing != list.end()) *existing = record;
  else list.push_back(record);
}

// Removes every match; an id that is not in the list changes nothing, so a deletion can be applied
// to a state that never held the item.
template <class Record>
void removeMatching(std::vector<Record>& list, std::string_view id) {
  std::erase_if(list, [&](const Record& element) { return sameID(element.id, id); });
}

// Names the variant alternative in the JSON. The writer and the reader below share this key, but
// each spells out the kind names and payload keys itself, so a change to one must be made in the
// other.
constexpr const char* kindKey = "kind";

// Throws a JSON exception when the key is absent or its value is not an array, rather than
// returning an empty list that would pass for a real change.
template <class Record>
std::vector<Record> listOf(const nlohmann::ordered_json& value, const char* key) {
  return value.at(key).get<std::vector<Record>>();
}

}  // namespace

WriteQueueKind PlannerChange::queue() const {
  // Only the two exam changes go to the exams queue. An alternative added later lands in the
  // schedule queue unless it is named here.
  const bool isExam = std::holds_alternative<UpsertExams>(value) || std::holds_alternative<DeleteExams>(value);
  return isExam ? WriteQueueKind::exams : WriteQueueKind::schedule;
}

// Not a coroutine itself: it picks one backend call and hands back that call's awaitable, so
// waiting for it and dealing with its failure are left to the caller. The change is taken by
// reference and is not copied here.
Awaitable<void> sendChange(const PlannerChange& change, AuthService& auth) {
  return std::visit(
      Overloaded{
          [&](const PlannerChange::UpsertClasses& write) { return auth.upsertClasses(write.classes); },
          [&](const PlannerChange::DeleteClass& write) { return auth.deleteClass(write.id); },
          [&](const PlannerChange::ReplaceSchedule& write) { return auth.replaceSchedule(write.classes); },
          [&](const PlannerChange::UpsertOverride& write) { return auth.upsertOverride(write.change); },
          [&](const PlannerChange::DeleteOverride& write) {
            // The change carries the whole override, but class id and date are enough to identify
            // it, the same pair applyChange looks it up by.
            return auth.deleteOverride(write.change.classID, write.change.date);
          },
          [&](const PlannerChange::UpsertEvent& write) { return auth.upsertEvent(write.event); },
          [&](const PlannerChange::DeleteEvent& write) { return auth.deleteEvent(write.id); },
          [&](const PlannerChange::UpsertRange& write) { return auth.upsertRange(write.range); },
          [&](const PlannerChange::DeleteRange& write) { return auth.deleteRange(write.id); },
          [&](const PlannerChange::SaveTerm& write) { return auth.saveTerm(write.term); },
          [&](const PlannerChange::UpsertExams& write) { return auth.upsertExams(write.exams); },
          [&](const PlannerChange::DeleteExams& write) { return auth.deleteExams(write.ids); },
      },
      change.value);
}

// Edits only the state passed in and calls no store or backend, so it can be replayed over any
// base. The result depends on order: DeleteClass then UpsertClasses of the same id leaves the
// class present, the reverse leaves it absent. ReplaceSchedule swaps the classes alone and leaves
// the overrides as they are.
void applyChange(const PlannerChange& change, PlannerState& state) {
  const auto removeOverridesOf = [&](std::string_view classID) {
    std::erase_if(state.overrides, [&](const ClassOverride& item) { return sameID(item.classID, classID); });
  };
  std::visit(Overloaded{
                 [&](const PlannerChange::UpsertClasses& write) {
                   // Applied one by one, so if the same id occurs twice in a change the later item
                   // wins.
                   for (const ClassItem& item : write.classes) upsertMatching(state.classes, item);
                 },
                 [&](const PlannerChange::DeleteClass& write) {
                   removeMatching(state.classes, write.id);
                   // An override refers to its class by id, so it goes with the class; otherwise
                   // it would stay in the state with nothing to apply to.
                   removeOverridesOf(write.id);
                 },
                 [&](const PlannerChange::ReplaceSchedule& write) { state.classes = write.classes; },
                 [&](const PlannerChange::UpsertOverride& write) {
                   // Class id and date together find an existing override: a second change for the
                   // same class and day replaces the first, while another day adds an entry.
                   if (const std::optional<std::size_t> position =
                           positionOfOverride(state.overrides, write.change.classID, write.change.date))
                     state.overrides[*position] = write.change;
                   else state.overrides.push_back(write.change);
                 },
                 [&](const PlannerChange::DeleteOverride& write) {
                   // With no override for that class and day there is nothing to erase, and the
                   // state stays as it is.
                   if (const std::optional<std::size_t> position =
                           positionOfOverride(state.overrides, write.change.classID, write.change.date))
                     state.overrides.erase(state.overrides.begin() + static_cast<std::ptrdiff_t>(*position));
                 },
                 [&](const PlannerChange::UpsertEvent& write) { upsertMatching(state.events, write.event); },
                 [&](const PlannerChange::DeleteEvent& write) { removeMatching(state.events, write.id); },
                 [&](const PlannerChange::UpsertRange& write) { upsertMatching(state.ranges, write.range); },
                 [&](const PlannerChange::DeleteRange& write) { removeMatching(state.ranges, write.id); },
                 [&](const PlannerChange::SaveTerm& write) { state.term = write.term; },
                 [&](const PlannerChange::UpsertExams& write) {
                   for (const Exam& exam : write.exams) upsertMatching(state.exams, exam);
                 },
                 [&](const PlannerChange::DeleteExams& write) {
                   // Each id is removed on its own, so ids the state does not hold are passed over
                   // and the rest still go.
                   for (const std::string& id : write.ids) removeMatching(state.exams, id);
                 },
             },
             change.value);
}

// Each handler assigns a list of key and value pairs, which the library turns into an object:
// deleting class "ab1" gives {"kind":"deleteClass","id":"ab1"}.
void to_json(nlohmann::ordered_json& value, const PlannerChange& change) {
  std::visit(
      Overloaded{
          [&](const PlannerChange::UpsertClasses& write) {
            value = {{kindKey, "upsertClasses"}, {"classes", write.classes}};
          },
          [&](const PlannerChange::DeleteClass& write) { value = {{kindKey, "deleteClass"}, {"id", write.id}}; },
          [&](const PlannerChange::ReplaceSchedule& write) {
            // The payload has the same shape as that of upsertClasses; the kind alone tells a full
            // replacement from a merge.
            value = {{kindKey, "replaceSchedule"}, {"classes", write.classes}};
          },
          [&](const PlannerChange::UpsertOverride& write) {
            value = {{kindKey, "upsertOverride"}, {"override", write.change}};
          },
          [&](const PlannerChange::DeleteOverride& write) {
            // Stores the whole override rather than its class id and date, so that the reader can
            // rebuild it as a ClassOverride.
            value = {{kindKey, "deleteOverride"}, {"override", write.change}};
          },
          [&](const PlannerChange::UpsertEvent& write) { value = {{kindKey, "upsertEvent"}, {"event", write.event}}; },
          [&](const PlannerChange::DeleteEvent& write) { value = {{kindKey, "deleteEvent"}, {"id", write.id}}; },
          [&](const PlannerChange::UpsertRange& write) { value = {{kindKey, "upsertRange"}, {"range", write.range}}; },
          [&](const PlannerChange::DeleteRange& write) { value = {{kindKey, "deleteRange"}, {"id", write.id}}; },
          [&](const PlannerChange::SaveTerm& write) { value = {{kindKey, "saveTerm"}, {"term", write.term}}; },
          [&](const PlannerChange::UpsertExams& write) { value = {{kindKey, "upsertExams"}, {"exams", write.exams}}; },
          [&](const PlannerChange::DeleteExams& write) { value = {{kindKey, "deleteExams"}, {"ids", write.ids}}; },
      },
      change.value);
}

// The inverse of to_json. It either returns a complete change or throws: a missing key, a value of
// the wrong type and an unknown kind all end in an exception derived from the library's own base
// class, so a caller can catch them together.
PlannerChange plannerChangeFromJson(const nlohmann::ordered_json& value) {
  const std::string kind = value.at(kindKey).get<std::string>();
  if (kind == "upsertClasses") return PlannerChange::UpsertClasses{listOf<ClassItem>(value, "classes")};
  if (kind == "deleteClass") return PlannerChange::DeleteClass{value.at("id").get<std::string>()};
  if (kind == "replaceSchedule") return PlannerChange::ReplaceSchedule{listOf<ClassItem>(value, "classes")};
  if (kind == "upsertOverride") return PlannerChange::UpsertOverride{value.at("override").get<ClassOverride>()};
  if (kind == "deleteOverride") return PlannerChange::DeleteOverride{value.at("override").get<ClassOverride>()};
  if (kind == "upsertEvent") return PlannerChange::UpsertEvent{value.at("event").get<CalendarEvent>()};
  if (kind == "deleteEvent") return PlannerChange::DeleteEvent{value.at("id").get<std::string>()};
  if (kind == "upsertRange") return PlannerChange::UpsertRange{value.at("range").get<DayOffRange>()};
  if (kind == "deleteRange") return PlannerChange::DeleteRange{value.at("id").get<std::string>()};
  if (kind == "saveTerm") return PlannerChange::SaveTerm{value.at("term").get<Term>()};
  if (kind == "upsertExams") return PlannerChange::UpsertExams{listOf<Exam>(value, "exams")};
  if (kind == "deleteExams") return PlannerChange::DeleteExams{value.at("ids").get<std::vector<std::string>>()};
  // Reached by a kind that no line above names. The message carries the kind, and no default
  // change is made up in its place.
  throw nlohmann::json::other_error::create(501, "not a planner change: " + kind, &value);
}

}  // namespace quorvel
