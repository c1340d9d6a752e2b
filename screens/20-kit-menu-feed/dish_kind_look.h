#pragma once
// How each kind of dish is shown wherever the cafeteria menu appears: its label,
// symbol and fixed system colour (not a theme colour).
//
//   const DishKindLook look = dishKindLook(MenuDish::Kind::soup);   // "Soup", orange

#include <string>

#include "platform/graphics/color.h"
#include "stores/menu_dish.h"

namespace quorvel {

struct DishKindLook {
  std::string label;
  std::string symbol;
  Color color;
};

DishKindLook dishKindLook(MenuDish::Kind kind);

}  // namespace quorvel
