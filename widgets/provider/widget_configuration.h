#pragma once
// A placed widget's configuration as the placement keeps it and the provider reads it:
// one JSON object of the text forms of its configuration intent's parameters ("true", a
// raw value, entity ids joined by ","); a parameter it does not hold has its default.
//
//   placement.configuration = configurationWith(placement.configuration, "day", "tomorrow");
//   settingValue(entry.config, definition)   // "tomorrow"

#include <string>

#include "platform/intents/intent_registry.h"

namespace quorvel {

// The values a configuration holds, in its order; anything that is not an object of texts holds none.
IntentArguments configurationArguments(const std::string& configuration);
// The configuration with `name` set to `value`, the other values kept.
std::string configurationWith(const std::string& configuration, const std::string& name, const std::string& value);
// The text form of one parameter in `configuration`, or its default.
std::string settingValue(const std::string& configuration, const ParameterDefinition& definition);

}  // namespace quorvel
