#pragma once
// A placed widget's configuration as the placement keeps it and the provider reads it:
// one JSON object of the text forms of its configuration intent's parameters ("true", a
// raw value, entity ids joined by ","); a parameter it does not hold has its default.
//
//   placement.configuration = configurationWith(placement.configuration, "day", "tomorrow");
//   settingValue(entry.config, definition)   // "tomorrow"
//   const DialConfig config = configurationOf<DialConfig>(entry.config);
//   selectedFriendIDs(config.people.value)    // none: all friends

#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "intents/widget_entities.h"
#include "platform/intents/intent_registry.h"

namespace quorvel {

// The values a configuration holds, in its order; anything that is not an object of texts holds none.
IntentArguments configurationArguments(const std::string& configuration);
// The configuration with `name` set to `value`, the other values kept.
std::string configurationWith(const std::string& configuration, const std::string& name, const std::string& value);
// The text form of one parameter in `configuration`, or its default.
std::string settingValue(const std::string& configuration, const ParameterDefinition& definition);

// The ids of the friends a configuration chose, in the chosen order; none when it chose
// none or its list was emptied, which the widgets read as all friends.
std::optional<std::vector<std::string>> selectedFriendIDs(const std::optional<std::vector<FriendEntity>>& people);

namespace configuration_detail {

template <class Value>
void readParameter(IntentParameter<Value>& parameter, const IntentArguments& arguments) {
  if constexpr (std::is_same_v<Value, bool> || std::is_same_v<Value, std::string> || AppEnumeration<Value>) {
    for (const auto& [name, text] : arguments) {
      if (name != parameter.name) continue;
      try {
        parameter.value = intent_detail::scalarFrom<Value>(parameter.name, text);
      } catch (const IntentError&) {
        // A value the intent cannot take (one an older version wrote) keeps the default, as a missing one does.
      }
    }
  }
}

}  // namespace configuration_detail

// The configuration intent with the switches, texts and choices the configuration holds,
// the others at their defaults; entity lists are left at theirs (their ids need a query).
template <class Config>
Config configurationOf(const std::string& configuration) {
  Config config;
  const IntentArguments arguments = configurationArguments(configuration);
  std::apply([&](auto&... parameter) { (configuration_detail::readParameter(parameter, arguments), ...); },
             config.parameters());
  return config;
}

}  // namespace quorvel
