/*
 * Answers day queries from a fresh copy on each call, leaving the stored list in its own order.
 */
#include "stores/menu_store.h"

#include <algorithm>

namespace quorvel {

std::vector<MenuDish> MenuStore::dishesOn(std::string_view dayKey) const {
  std::vector<MenuDish> day;
  const std::vector<MenuDish>& all = dishes();
  std::copy_if(all.begin(), all.end(), std::back_inserter(day),
               [&](const MenuDish& dish) { return dish.date == dayKey; });
  // Stable, so dishes with equal kind and position keep their stored order.
  std::stable_sort(day.begin(), day.end(), [](const MenuDish& first, const MenuDish& second) {
    if (first.kind != second.kind) return first.kind < second.kind;
    return first.position < second.position;
  });
  return day;
}

std::vector<std::string> MenuStore::availableDates() const {
  std::vector<std::string> dates;
  for (const MenuDish& dish : dishes()) dates.push_back(dish.date);
  std::sort(dates.begin(), dates.end());
  // unique drops only adjacent repeats, hence the sort before it.
  dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
  return dates;
}

}  // namespace quorvel
