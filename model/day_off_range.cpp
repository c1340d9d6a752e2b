/*
 * Converts a day-off range to a JSON object with four keys and back.
 */
#include "model/day_off_range.h"

#include "model/json_fields.h"

namespace quorvel {

void to_json(nlohmann::ordered_json& value, const DayOffRange& range) {
  value = nlohmann::ordered_json{{"id", range.id}, {"start", range.start}, {"end", range.end}, {"label", range.label}};
}

void from_json(const nlohmann::ordered_json& value, DayOffRange& range) {
  json::requireObject(value, "a day-off range");
  // The values follow the members' declaration order; all are strings, so a swapped pair would
  // still compile.
  range = DayOffRange{json::requireText(value, "id"), json::requireText(value, "start"),
                      json::requireText(value, "end"), json::requireText(value, "label")};
}

}  // namespace quorvel
