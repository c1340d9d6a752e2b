/*
 * Writes a term as an object holding just the bounds it has, and reads it back.
 */
#include "model/term.h"

#include "model/json_fields.h"

namespace quorvel {

void to_json(nlohmann::ordered_json& value, const Term& term) {
  value = nlohmann::ordered_json::object();
  json::putIfPresent(value, "start", term.start);
  json::putIfPresent(value, "end", term.end);
}

void from_json(const nlohmann::ordered_json& value, Term& term) {
  json::requireObject(value, "a term");
  // Both bounds are read before the assignment, so one that throws leaves `term` unchanged.
  term = Term{json::optionalText(value, "start"), json::optionalText(value, "end")};
}

}  // namespace quorvel
