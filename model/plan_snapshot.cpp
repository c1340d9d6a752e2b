/*
 * Answers lookups on a plan and converts it to and from JSON and shared storage. Day keys are
 * compared as text, which gives date order for zero-padded keys such as "2025-04-14". An override
 * lookup first narrows the list to one day, then compares class ids. Results point into the plan's
 * own lists, or are null when nothing matches, so they hold only while the plan lives and those
 * lists stay unchanged.
 */
#include "model/plan_snapshot.h"

#include <algorithm>

#include "model/json_fields.h"
#include "model/shared_storage.h"
#include "platform/text/case_mapping.h"

namespace quorvel {

const DayOffRange* PlanSnapshot::rangeContaining(std::string_view dayKey) const {
  for (const DayOffRange& range : ranges)
    if (range.start <= dayKey && dayKey <= range.end) return &range;
  return nullptr;
}

namespace {

// Plain equality; day keys mostly differ in their last digit, so that is looked at first.
bool isSameDay(std::string_view first, std::string_view second) {
  // The empty test has to come before back(), which is undefined on an empty view; two empty keys
  // are equal.
  return first.size() == second.size() && (first.empty() || first.back() == second.back()) && first == second;
}

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Class ids compared without regard to case. ASCII ids, nearly all of them, are compared
// in place; from the first non-ASCII character on, Unicode's lower-casing decides.
bool isSameClass(std::string_view first, std::string_view second) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  const auto unicodeRules = [&] { return text::lowercased(first) == text::lowercased(second); };
  const std::size_t common = std::min(first.size(), second.size());
  for (std::size_t index = 0; index < common; ++index) {
    // Lower-casing can change the byte length of a non-ASCII letter, so the whole ids are compared
    // instead of going on byte by byte.
    if ((first[index] | second[index]) & 0x80) return unicodeRules();
    if (lower(first[index]) != lower(second[index])) return false;
  }
  if (first.size() == second.size()) return true;
  // The shared bytes are equal and one id is longer. An ASCII remainder cannot vanish by
  // lower-casing, so "ab" and "abc" differ at once.
  return isAscii(first.size() > common ? first.substr(common) : second.substr(common)) ? false : unicodeRules();
}

}  // namespace

// Stores addresses of elements, so the list passed in must outlive this object and keep its
// elements in place.
DayOverrides::DayOverrides(const std::vector<ClassOverride>& overrides, std::string_view dayKey) {
  for (const ClassOverride& change : overrides)
    if (isSameDay(change.date, dayKey)) ofTheDay.push_back(&change);
}

const ClassOverride* DayOverrides::overrideFor(std::string_view classID) const {
  for (const ClassOverride* change : ofTheDay)
    if (isSameClass(change->classID, classID)) return change;
  return nullptr;
}

const ClassOverride* PlanSnapshot::overrideFor(std::string_view classID, std::string_view dayKey) const {
  // The temporary ends with this statement, but the pointer it returns refers to the plan's own
  // list.
  return DayOverrides(overrides, dayKey).overrideFor(classID);
}

void to_json(nlohmann::ordered_json& value, const PlanSnapshot& plan) {
  value = nlohmann::ordered_json::object();
  value["overrides"] = plan.overrides;
  value["events"] = plan.events;
  value["ranges"] = plan.ranges;
  value["term"] = plan.term;
}

void from_json(const nlohmann::ordered_json& value, PlanSnapshot& plan) {
  json::requireObject(value, "a plan");
  // Filled apart and moved at the end, so a throw halfway leaves the caller's plan as it was.
  PlanSnapshot read;
  read.overrides = json::requireMember(value, "overrides").get<std::vector<ClassOverride>>();
  read.events = json::requireMember(value, "events").get<std::vector<CalendarEvent>>();
  read.ranges = json::requireMember(value, "ranges").get<std::vector<DayOffRange>>();
  read.term = json::requireMember(value, "term").get<Term>();
  plan = std::move(read);
}

PlanSnapshot PlanSnapshot::loadShared() {
  return {
      .overrides = loadStoredArray<ClassOverride>("quorvel.overrides.v1").value_or(std::vector<ClassOverride>{}),
      .events = loadStoredArray<CalendarEvent>("quorvel.events.v1").value_or(std::vector<CalendarEvent>{}),
      .ranges = loadStoredArray<DayOffRange>("quorvel.ranges.v1").value_or(std::vector<DayOffRange>{}),
      .term = loadStored<Term>("quorvel.term.v1").value_or(Term{}),
  };
}

}  // namespace quorvel
