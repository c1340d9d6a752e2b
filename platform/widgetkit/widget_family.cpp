/*
 * Answers questions about widget families from one constant table that ties each family to its
 * stored name and its drawn size. Lookups scan the table from either side, by family or by name,
 * and the list of families is taken from it too, so table order is list order. Only the accessory
 * test is written out separately.
 */
#include "platform/widgetkit/widget_family.h"

#include <algorithm>
#include <array>
#include <utility>

namespace quorvel {

namespace {

struct FamilyFacts {
  WidgetFamily family;
  std::string_view name;
  Size size;
};

// The phone's sizes: a small widget is a quarter of a medium one's grid, a large one two
// medium rows; the accessories are those of the lock screen.
constexpr std::array<FamilyFacts, 6> families{{
    {WidgetFamily::systemSmall, "systemSmall", {170, 170}},
    {WidgetFamily::systemMedium, "systemMedium", {364, 170}},
    {WidgetFamily::systemLarge, "systemLarge", {364, 382}},
    {WidgetFamily::accessoryCircular, "accessoryCircular", {76, 76}},
    {WidgetFamily::accessoryRectangular, "accessoryRectangular", {172, 76}},
    {WidgetFamily::accessoryInline, "accessoryInline", {257, 26}},
}};

// The search result is dereferenced directly, so the family passed in must have a row in the
// table. A new family needs its row before its name or size is asked for.
const FamilyFacts& factsOf(WidgetFamily family) {
  return *std::find_if(families.begin(), families.end(),
                       [&](const FamilyFacts& facts) { return facts.family == family; });
}

}  // namespace

const std::vector<WidgetFamily>& allWidgetFamilies() {
  // Built once, on the first call, and shared by later callers through the reference.
  static const std::vector<WidgetFamily> all = [] {
    std::vector<WidgetFamily> list;
    for (const FamilyFacts& facts : families) list.push_back(facts.family);
    return list;
  }();
  return all;
}

std::string_view familyName(WidgetFamily family) { return factsOf(family).name; }

// The match is exact, including case: "systemSmall" is found, "SystemSmall" is not.
std::optional<WidgetFamily> familyNamed(std::string_view name) {
  const auto found =
      std::find_if(families.begin(), families.end(), [&](const FamilyFacts& facts) { return facts.name == name; });
  if (found == families.end()) return std::nullopt;
  return found->family;
}

// Does not consult the table, so a new lock-screen family has to be added here as well as there.
bool isAccessoryFamily(WidgetFamily family) {
  return family == WidgetFamily::accessoryCircular || family == WidgetFamily::accessoryRectangular ||
         family == WidgetFamily::accessoryInline;
}

Size familySize(WidgetFamily family) { return factsOf(family).size; }

}  // namespace quorvel
