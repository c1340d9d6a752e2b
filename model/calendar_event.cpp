/*
 * Works out how many days an event spans and converts it to and from JSON.
 */
#include "model/calendar_event.h"

#include "model/day_key.h"
#include "model/json_fields.h"
#include "platform/time/calendar.h"

namespace quorvel {

// Comparing text gives date order because day keys are year first and of fixed width. The result
// refers to a member, so it must not outlive the event or a change to that field.
const std::string& CalendarEvent::lastDay() const { return endDate && date < *endDate ? *endDate : date; }

int CalendarEvent::extraDays() const {
  if (lastDay() == date) return 0;
  const std::optional<Date> first = dayFormatter().parse(date);
  // endDate has a value here, since lastDay() differs from `date` only when it returned *endDate.
  const std::optional<Date> last = dayFormatter().parse(*endDate);
  if (!first || !last) return 0;
  return Calendar::current().daysBetween(*first, *last);
}

void to_json(nlohmann::ordered_json& value, const CalendarEvent& event) {
  value =
      nlohmann::ordered_json{{"id", event.id},   {"date", event.date}, {"title", event.title}, {"start", event.start},
                             {"end", event.end}, {"room", event.room}, {"color", event.color}};
  // Placed between "color" and "notes" because the order of insertion is the order of the stored
  // keys.
  json::putIfPresent(value, "customHex", event.customHex);
  value["notes"] = event.notes;
  value["status"] = event.status;
  json::putIfPresent(value, "reminderLeads", event.reminderLeads);
  json::putIfPresent(value, "endDate", event.endDate);
}

void from_json(const nlohmann::ordered_json& value, CalendarEvent& event) {
  json::requireObject(value, "an event");
  CalendarEvent read;
  read.id = json::requireText(value, "id");
  read.date = json::requireText(value, "date");
  read.title = json::requireText(value, "title");
  read.start = json::requireText(value, "start");
  read.end = json::requireText(value, "end");
  read.room = json::requireText(value, "room");
  read.color = json::requireMember(value, "color").get<SubjectColor>();
  read.customHex = json::optionalText(value, "customHex");
  // Absent notes and status get defaults, and to_json then writes them out, so a record without
  // them gains both keys when saved again.
  read.notes = json::optionalText(value, "notes").value_or("");
  read.status = json::optionalText(value, "status").value_or("planned");
  read.reminderLeads = json::optionalIntegers(value, "reminderLeads");
  read.endDate = json::optionalText(value, "endDate");
  event = std::move(read);
}

}  // namespace quorvel
