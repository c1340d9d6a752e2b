/*
 * Turns a class record into the colour and time text that get shown, and moves it to and from
 * JSON. Writing emits the keys in a fixed order and leaves out absent optionals; reading checks
 * members one at a time, throws on a bad one and fills defaults for some that are absent. `span`
 * takes part in neither direction, so a record that has been read back shows its plain start and
 * end.
 */
#include "model/class_item.h"

#include "model/day_key.h"
#include "model/hex_color.h"
#include "model/json_fields.h"
#include "model/weekday.h"
#include "platform/time/calendar.h"

namespace quorvel {

std::string EventSpan::endLabel() const {
  const std::optional<Date> last = dayFormatter().parse(lastDay);
  if (!last) return end;
  // The index counts from Monday as 0, so 2025-03-12 gives 2 and the label starts with "Wed".
  const int index = weekdayIndex(Calendar::current().weekday(*last));
  return std::string(weekdayShortNames[static_cast<std::size_t>(index)]) + " " + end;
}

Color ClassItem::displayColor() const {
  if (customHex)
    if (const std::optional<Color> custom = colorFromHex(*customHex)) return *custom;
  // Also reached when `customHex` is set but does not parse, such as "#34C7ZZ". The qualifier is
  // needed because the member `color` hides the function of the same name here.
  return quorvel::color(color);
}

std::string ClassItem::timeRangeText() const {
  if (span && span->segment == EventSegment::first) return start + " \u2192 " + span->endLabel();
  return start + " \u2013 " + end;
}

void to_json(nlohmann::ordered_json& value, const ClassItem& item) {
  // The ordered JSON type keeps insertion order, so the sequence of assignments below is the
  // stored key order.
  value = nlohmann::ordered_json::object();
  value["id"] = item.id;
  value["subject"] = item.subject;
  value["day"] = item.day;
  value["start"] = item.start;
  value["end"] = item.end;
  value["room"] = item.room;
  value["type"] = item.type;
  value["color"] = item.color;
  json::putIfPresent(value, "customHex", item.customHex);
  value["flagged"] = item.flagged;
  json::putIfPresent(value, "source", item.source);
  json::putIfPresent(value, "scanID", item.scanID);
  value["notes"] = item.notes;
  value["teacher"] = item.teacher;
  value["skipByDefault"] = item.skipByDefault;
  json::putIfPresent(value, "reminderLeads", item.reminderLeads);
}

void from_json(const nlohmann::ordered_json& value, ClassItem& item) {
  json::requireObject(value, "a class");
  // Filled apart from `item`, so a throw halfway leaves the caller's record as it was. The final
  // move also clears any `span` that `item` held.
  ClassItem read;
  read.id = json::requireText(value, "id");
  read.subject = json::requireText(value, "subject");
  read.day = json::requireInteger(value, "day");
  read.start = json::requireText(value, "start");
  read.end = json::requireText(value, "end");
  read.room = json::requireText(value, "room");
  read.type = json::requireText(value, "type");
  read.color = json::requireMember(value, "color").get<SubjectColor>();
  read.customHex = json::optionalText(value, "customHex");
  // The fallback covers a missing key and a null; a value of another kind, such as "yes" or 1,
  // still throws.
  read.flagged = json::optionalBoolean(value, "flagged").value_or(false);
  read.source = json::optionalText(value, "source");
  read.scanID = json::optionalText(value, "scanID");
  read.notes = json::optionalText(value, "notes").value_or("");
  read.teacher = json::optionalText(value, "teacher").value_or("");
  read.skipByDefault = json::optionalBoolean(value, "skipByDefault").value_or(false);
  read.reminderLeads = json::optionalIntegers(value, "reminderLeads");
  item = std::move(read);
}

}  // namespace quorvel
