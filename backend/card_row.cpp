/*
 * Converts the student card between its C++ structs and the JSON of its table row.
 */
#include "backend/card_row.h"

#include "backend/row_fields.h"

namespace quorvel {

json::Json encode(const CardRow& row) {
  return {{"user_id", row.userId},       {"name", row.name},
          {"number", row.number},        {"expires", json::textOrNull(row.expires)},
          {"front_path", row.frontPath}, {"back_path", json::textOrNull(row.backPath)}};
}

CardRow decodeCardRow(const json::Json& row) {
  json::requireObject(row, "the card row");
  // The fields are filled by position, so this order must follow the declaration of `CardRow`; two
  // swapped texts would still compile.
  return {json::requireUUID(row, "user_id"),    json::requireText(row, "name"),
          json::requireText(row, "number"),     json::optionalText(row, "expires"),
          json::requireText(row, "front_path"), json::optionalText(row, "back_path")};
}

// Leaves out the user and the photo paths, so an update cannot touch them.
json::Json encode(const CardDetailsUpdate& update) {
  return {{"name", update.name}, {"number", update.number}, {"expires", json::textOrNull(update.expires)}};
}

}  // namespace quorvel
