#pragma once
// One dish of the school's cafeteria menu on one day. Dishes are never stored; the
// app model builds them from the backend's menu rows, dropping rows of other kinds.

#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

struct MenuDish {
  // In display order.
  enum class Kind { soup, main, vegetarian, nomad };

  std::string date;  // day key "yyyy-MM-dd"
  Kind kind = Kind::main;
  int position = 0;  // among the dishes of its day and kind, as published
  std::string namePT;
  std::optional<std::string> nameEN;

  // Day, kind and position: "2025-03-10-main-2".
  std::string id() const;

  friend bool operator==(const MenuDish&, const MenuDish&) = default;
};

std::string_view rawValue(MenuDish::Kind kind);
// Exact match of the raw text; none for any other text.
std::optional<MenuDish::Kind> menuDishKind(std::string_view text);

}  // namespace quorvel
