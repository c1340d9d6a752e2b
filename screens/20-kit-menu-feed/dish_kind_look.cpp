/*
 * Turns a dish kind into its display label, symbol and system colour through one switch, building
 * a fresh value on each call.
 */
#include "screens/20-kit-menu-feed/dish_kind_look.h"

namespace quorvel {

DishKindLook dishKindLook(MenuDish::Kind kind) {
  switch (kind) {
    case MenuDish::Kind::soup: return {"Soup", "cup.and.heat.waves.fill", Color::systemOrange()};
    case MenuDish::Kind::main: return {"Meat or fish", "fork.knife", Color::systemRed()};
    case MenuDish::Kind::vegetarian: return {"Vegetarian", "leaf.fill", Color::systemGreen()};
    case MenuDish::Kind::nomad: return {"Nomad", "globe.europe.africa.fill", Color::systemIndigo()};
  }
  // Reached by a value that no case above handles.
  return {};
}

}  // namespace quorvel
