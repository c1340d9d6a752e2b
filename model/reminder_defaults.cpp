/*
 * Converts the default leads to and from JSON, filling gaps and cleaning lists on reading alone,
 * so a stored [60,1440] is read as [1440,60].
 */
#include "model/reminder_defaults.h"

#include "model/json_fields.h"
#include "model/reminder_leads.h"

namespace quorvel {

void to_json(nlohmann::ordered_json& value, const ReminderDefaults& defaults) {
  value = nlohmann::ordered_json::object();
  value["classes"] = defaults.classes;
  value["events"] = defaults.events;
  value["exams"] = defaults.exams;
  value["meetups"] = defaults.meetups;
}

void from_json(const nlohmann::ordered_json& value, ReminderDefaults& defaults) {
  json::requireObject(value, "the reminder defaults");
  // Absent keys take their lists from this fresh object, not from what the caller's held before.
  // An empty list is present, so it stays empty.
  const ReminderDefaults fallback;
  ReminderDefaults read;
  read.classes = normalizedLeads(json::optionalIntegers(value, "classes").value_or(fallback.classes));
  read.events = normalizedLeads(json::optionalIntegers(value, "events").value_or(fallback.events));
  read.exams = normalizedLeads(json::optionalIntegers(value, "exams").value_or(fallback.exams));
  read.meetups = normalizedLeads(json::optionalIntegers(value, "meetups").value_or(fallback.meetups));
  defaults = std::move(read);
}

}  // namespace quorvel
