/*
 * Maps dish kinds to raw texts and back through one table, which also supplies the kind in a
 * dish's id.
 */
#include "stores/menu_dish.h"

#include <array>
#include <utility>

namespace quorvel {

namespace {

// rawValue indexes this by the enum's value, so the rows must keep the order of Kind.
constexpr std::array<std::pair<MenuDish::Kind, std::string_view>, 4> kindTexts = {{
    {MenuDish::Kind::soup, "soup"},
    {MenuDish::Kind::main, "main"},
    {MenuDish::Kind::vegetarian, "vegetarian"},
    {MenuDish::Kind::nomad, "nomad"},
}};

}  // namespace

std::string MenuDish::id() const { return date + "-" + std::string(rawValue(kind)) + "-" + std::to_string(position); }

std::string_view rawValue(MenuDish::Kind kind) { return kindTexts[static_cast<std::size_t>(kind)].second; }

std::optional<MenuDish::Kind> menuDishKind(std::string_view text) {
  for (const auto& [kind, raw] : kindTexts)
    if (raw == text) return kind;
  return std::nullopt;
}

}  // namespace quorvel
