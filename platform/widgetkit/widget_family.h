#pragma once
// The sizes a widget comes in (`WidgetFamily`, an environment value of the view layer):
// the names the placements are stored under and the size in points each is drawn at.
//
//   const WidgetFamily family = context.environment().widgetFamily;
//   const Size size = familySize(family);   // 170 x 170 for systemSmall

#include <optional>
#include <string_view>
#include <vector>

#include "platform/graphics/geometry.h"
#include "platform/ui/view/environment.h"

namespace quorvel {

// Every family in the order the board lists them.
const std::vector<WidgetFamily>& allWidgetFamilies();
std::string_view familyName(WidgetFamily family);
// None for a name that is no family.
std::optional<WidgetFamily> familyNamed(std::string_view name);
// The lock-screen families.
bool isAccessoryFamily(WidgetFamily family);
// The size the family is drawn at on a phone, in points.
Size familySize(WidgetFamily family);

}  // namespace quorvel
