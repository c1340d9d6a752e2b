#pragma once
// How a widget is coloured: the app's colours light or dark like the device, always
// light, always dark, or the system's own look. The last setting of most widget
// configurations, declared the same way by each through `appearanceParameter()`.
//
//   IntentParameter<WAppearance> appearance = appearanceParameter();

#include <array>
#include <string_view>

#include "platform/intents/intent_parameter.h"

namespace quorvel {

// `auto` is a keyword here; its raw value stays "auto".
enum class WAppearance { automatic, light, dark, native };

template <>
struct AppEnum<WAppearance> {
  static constexpr std::string_view typeTitle = "Appearance";
  static constexpr std::array<EnumCase<WAppearance>, 4> cases = {{
      {.value = WAppearance::automatic,
       .rawValue = "auto",
       .title = "Automatic",
       .subtitle = "App colours, light or dark like your iPhone"},
      {.value = WAppearance::light, .rawValue = "light", .title = "Light"},
      {.value = WAppearance::dark, .rawValue = "dark", .title = "Dark"},
      {.value = WAppearance::native, .rawValue = "native", .title = "Native", .subtitle = "The system's own look"},
  }};
};

inline IntentParameter<WAppearance> appearanceParameter() {
  return {.name = "appearance", .title = "Appearance", .value = WAppearance::automatic};
}

}  // namespace quorvel
