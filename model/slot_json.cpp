/*
 * Converts a `Slot` to and from an ordered JSON object. Writing sets the five required keys first
 * and adds the optional ones after them; reading checks the shape and then takes the members one
 * at a time.
 */
#include "model/slot_json.h"

#include "model/json_fields.h"

namespace quorvel {

void to_json(nlohmann::ordered_json& value, const Slot& slot) {
  value = nlohmann::ordered_json::object();
  value["day"] = slot.day;
  value["start"] = slot.start;
  value["end"] = slot.end;
  value["subject"] = slot.subject;
  value["color"] = slot.color;
  json::putIfPresent(value, "room", slot.room);
  json::putIfPresent(value, "type", slot.type);
  json::putIfPresent(value, "customHex", slot.customHex);
  json::putIfPresent(value, "classID", slot.classID);
}

void from_json(const nlohmann::ordered_json& value, Slot& slot) {
  json::requireObject(value, "a slot");
  // Filled apart from `slot`, so a member that throws halfway leaves the caller's object as it
  // was.
  Slot read;
  read.day = json::requireInteger(value, "day");
  read.start = json::requireText(value, "start");
  read.end = json::requireText(value, "end");
  read.subject = json::requireText(value, "subject");
  // `get` runs the `from_json` of `SubjectColor`, which throws for a text outside the palette.
  read.color = json::requireMember(value, "color").get<SubjectColor>();
  read.room = json::optionalText(value, "room");
  read.type = json::optionalText(value, "type");
  read.customHex = json::optionalText(value, "customHex");
  read.classID = json::optionalText(value, "classID");
  slot = std::move(read);
}

}  // namespace quorvel
