#pragma once
// The sizes a widget comes in: three on the home screen and three accessory ones on the
// lock screen, with the names the placements are stored under and the size in points
// each is drawn at. A widget's views read their family from the environment.
//
//   const WidgetFamily family = context.environment().value<WidgetFamilyKey>();
//   const Size size = familySize(family);   // 170 x 170 for systemSmall

#include <optional>
#include <string_view>
#include <vector>

#include "platform/graphics/geometry.h"

namespace quorvel {

enum class WidgetFamily { systemSmall, systemMedium, systemLarge, accessoryCircular, accessoryRectangular, accessoryInline };

// Every family in the order the board lists them.
const std::vector<WidgetFamily>& allWidgetFamilies();
std::string_view familyName(WidgetFamily family);
// None for a name that is no family.
std::optional<WidgetFamily> familyNamed(std::string_view name);
// The lock-screen families.
bool isAccessoryFamily(WidgetFamily family);
// The size the family is drawn at on a phone, in points.
Size familySize(WidgetFamily family);

// The family of the widget being drawn.
struct WidgetFamilyKey {
  using Value = WidgetFamily;
  static Value defaultValue() { return WidgetFamily::systemSmall; }
};

}  // namespace quorvel
