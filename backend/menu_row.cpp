/*
 * Turns one JSON row of the cafeteria menu into a MenuRow.
 */
#include "backend/menu_row.h"

#include "model/json_fields.h"

namespace quorvel {

MenuRow decodeMenuRow(const json::Json& row) {
  json::requireObject(row, "the menu row");
  // The values are positional, so they must follow the member order of MenuRow.
  return {json::requireText(row, "date"), json::requireText(row, "kind"), json::requireInteger(row, "position"),
          json::requireText(row, "name_pt"), json::optionalText(row, "name_en")};
}

}  // namespace quorvel
