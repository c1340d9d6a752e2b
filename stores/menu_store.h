#pragma once
// The cafeteria menu of the user's school as last fetched: its dishes and whether a
// fetch has completed. Kept in memory only (the menu widget has its own cache).
// Main queue only.
//
//   for (const MenuDish& dish : menu.dishesOn("2025-03-10")) ...   // soup first

#include <string>
#include <string_view>
#include <vector>

#include "platform/observation/observed.h"
#include "stores/menu_dish.h"

namespace quorvel {

class MenuStore final {
public:
  MenuStore() = default;
  MenuStore(const MenuStore&) = delete;
  MenuStore& operator=(const MenuStore&) = delete;

  // Observed reads.
  const std::vector<MenuDish>& dishes() const { return storedDishes.get(); }
  bool loaded() const { return storedLoaded.get(); }
  // Observers are told only of a difference.
  void setDishes(std::vector<MenuDish> dishes) { storedDishes.set(std::move(dishes)); }
  void setLoaded(bool loaded) { storedLoaded.set(loaded); }

  // The dishes of that exact day key, by kind in display order, then by position.
  std::vector<MenuDish> dishesOn(std::string_view dayKey) const;
  // Every day that has a dish, once, earliest first.
  std::vector<std::string> availableDates() const;

private:
  Observed<std::vector<MenuDish>> storedDishes;
  Observed<bool> storedLoaded{false};
};

}  // namespace quorvel
