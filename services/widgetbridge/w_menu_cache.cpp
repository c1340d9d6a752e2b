/*
 * Converts the stored menu record to and from JSON and picks out one day's dishes in the widgets'
 * order. Decoding is all or nothing: a missing member, a wrong type or an unknown access text
 * throws, and the target keeps its former value because it is assigned only after the parts have
 * been read. Ordering turns kinds into ranks and compares positions only within equal ranks.
 */
#include "services/widgetbridge/w_menu_cache.h"

#include <algorithm>
#include <stdexcept>

#include "platform/foundation/json.h"

namespace quorvel {

namespace {

// Must stay above the last index of the order array, 3, so that unknown kinds follow the known
// ones. Two different unknown kinds share this rank and are ordered by position alone.
constexpr int unknownKindRank = 9;

int rankOf(std::string_view kind, const std::array<std::string_view, 4>& order) {
  const auto found = std::find(order.begin(), order.end(), kind);
  return found == order.end() ? unknownKindRank : static_cast<int>(found - order.begin());
}

std::string_view rawValue(WMenuCache::Access access) {
  switch (access) {
    case WMenuCache::Access::available: return "available";
    case WMenuCache::Access::unverified: return "unverified";
    case WMenuCache::Access::unavailable: return "unavailable";
  }
  return "unavailable";
}

WMenuCache::Access accessFrom(const std::string& text) {
  // This list has to name every enumerator: one left out could still be written by rawValue but
  // would be refused when read back.
  for (WMenuCache::Access access :
       {WMenuCache::Access::available, WMenuCache::Access::unverified, WMenuCache::Access::unavailable})
    if (rawValue(access) == text) return access;
  throw std::invalid_argument("\"access\" is not a known value");
}

}  // namespace

std::string WDish::id() const { return date + "-" + kind + "-" + std::to_string(position); }

bool dishSortsBefore(const WDish& first, const WDish& second, const std::array<std::string_view, 4>& order) {
  const int firstRank = rankOf(first.kind, order);
  const int secondRank = rankOf(second.kind, order);
  if (firstRank != secondRank) return firstRank < secondRank;
  return first.position < second.position;
}

std::vector<WDish> WMenuCache::dishesOn(std::string_view day) const {
  std::vector<WDish> result;
  for (const WDish& dish : dishes)
    if (dish.date == day) result.push_back(dish);
  // Two dishes with the same rank and position compare as equivalent, and a plain std::sort would
  // be free to reorder them.
  std::stable_sort(result.begin(), result.end(), [](const WDish& first, const WDish& second) {
    return dishSortsBefore(first, second, dishKindOrder);
  });
  return result;
}

void to_json(nlohmann::ordered_json& value, const WDish& dish) {
  value = nlohmann::ordered_json{{"kind", dish.kind},
                                 {"position", dish.position},
                                 {"title", dish.title},
                                 {"namePT", dish.namePT},
                                 {"date", dish.date}};
}

void from_json(const nlohmann::ordered_json& value, WDish& dish) {
  dish = WDish{.kind = value.at("kind").get<std::string>(),
               .position = value.at("position").get<int>(),
               .title = value.at("title").get<std::string>(),
               .namePT = value.at("namePT").get<std::string>(),
               .date = value.at("date").get<std::string>()};
}

void to_json(nlohmann::ordered_json& value, const WMenuCache& cache) {
  value = nlohmann::ordered_json{{"access", rawValue(cache.access)},
                                 {"schoolName", cache.schoolName},
                                 {"schoolSlug", cache.schoolSlug},
                                 {"dishes", cache.dishes}};
}

void from_json(const nlohmann::ordered_json& value, WMenuCache& cache) {
  // A single dish that does not decode throws out of the vector conversion, so it fails the whole
  // cache and not just itself.
  cache = WMenuCache{.access = accessFrom(value.at("access").get<std::string>()),
                     .schoolName = value.at("schoolName").get<std::string>(),
                     .schoolSlug = value.at("schoolSlug").get<std::string>(),
                     .dishes = value.at("dishes").get<std::vector<WDish>>()};
}

}  // namespace quorvel
