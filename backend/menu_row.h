#pragma once
// One dish of one day of the cafeteria menu, as `cafeteria_menu` carries it.

#include <string>

#include "model/json_fields.h"

namespace quorvel {

struct MenuRow {
  std::string date;  // "yyyy-MM-dd"
  std::string kind;
  int position = 0;
  std::string namePT;
  std::string nameEN;  // empty when the row has none

  friend bool operator==(const MenuRow&, const MenuRow&) = default;
};

MenuRow decodeMenuRow(const json::Json& row);

}  // namespace quorvel
