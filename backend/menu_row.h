#pragma once
// One dish of one day of the cafeteria menu, as `cafeteria_menu` carries it.

#include <optional>
#include <string>

#include "model/json_value.h"

namespace quorvel {

struct MenuRow {
  std::string date;  // "yyyy-MM-dd"
  std::string kind;
  int position = 0;
  std::string namePT;
  std::optional<std::string> nameEN;  // none when the row has none; an empty one is kept

  friend bool operator==(const MenuRow&, const MenuRow&) = default;
};

MenuRow decodeMenuRow(const json::Json& row);

}  // namespace quorvel
