#pragma once
// The cafeteria menu as the widgets see it, under "quorvel.menucache.v1": whether the
// student may see it, the school, and every dish the app holds. The app writes it (only
// when it changed); the widget extension reads it and orders a day's dishes.
//
//   std::optional<WMenuCache> cache = loadStored<WMenuCache>(WMenuCache::storageKey);
//   for (const WDish& dish : cache->dishes(dayKey)) ...

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace quorvel {

struct WDish {
  std::string kind;  // "soup", "main", "vegetarian", "nomad" as the app writes; readers take any text
  int position = 0;
  std::string title;
  std::string namePT;
  std::string date;  // "yyyy-MM-dd"

  // Date, kind and position: "2025-03-14-soup-3".
  std::string id() const;
  friend bool operator==(const WDish&, const WDish&) = default;
};

struct WMenuCache {
  static constexpr std::string_view storageKey = "quorvel.menucache.v1";
  enum class Access { available, unverified, unavailable };

  Access access = Access::unavailable;
  std::string schoolName;
  std::string schoolSlug;
  std::vector<WDish> dishes;  // empty unless available

  // The dishes of the day, soup first, then by position; ties keep their stored order.
  std::vector<WDish> dishesOn(std::string_view day) const;
  friend bool operator==(const WMenuCache&, const WMenuCache&) = default;
};

// The kind order of the widgets.
inline constexpr std::array<std::string_view, 4> dishKindOrder = {"soup", "main", "vegetarian", "nomad"};

// By the rank of the kind in `order` (a kind not in it ranks after all), then by position.
bool dishSortsBefore(const WDish& first, const WDish& second, const std::array<std::string_view, 4>& order);

void to_json(nlohmann::ordered_json& value, const WDish& dish);
void from_json(const nlohmann::ordered_json& value, WDish& dish);
void to_json(nlohmann::ordered_json& value, const WMenuCache& cache);
void from_json(const nlohmann::ordered_json& value, WMenuCache& cache);

}  // namespace quorvel
