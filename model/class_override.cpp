/*
 * Stores an override as JSON with its absent times and room left out, and reads it back with
 * "skipped" for a missing kind.
 */
#include "model/class_override.h"

#include "model/json_fields.h"

namespace quorvel {

void to_json(nlohmann::ordered_json& value, const ClassOverride& change) {
  value = nlohmann::ordered_json{
      {"id", change.id}, {"classID", change.classID}, {"date", change.date}, {"kind", change.kind}};
  json::putIfPresent(value, "start", change.start);
  json::putIfPresent(value, "end", change.end);
  json::putIfPresent(value, "room", change.room);
}

void from_json(const nlohmann::ordered_json& value, ClassOverride& change) {
  json::requireObject(value, "an override");
  // The initialisers go by position and must follow the member order, since swapped texts would
  // still compile. A throwing reader leaves `change` untouched, because the assignment comes last.
  change = ClassOverride{json::requireText(value, "id"),     json::requireText(value, "classID"),
                         json::requireText(value, "date"),   json::optionalText(value, "kind").value_or("skipped"),
                         json::optionalText(value, "start"), json::optionalText(value, "end"),
                         json::optionalText(value, "room")};
}

}  // namespace quorvel
