#pragma once
// A placed widget's configuration as the placement keeps it and the provider reads it:
// one JSON object of the text forms of its configuration intent's parameters ("true", a
// raw value, entity ids joined by ","); a parameter it does not hold has its default.
//
//   placement.configuration = configurationWith(placement.configuration, "day", "tomorrow");
//   settingValue(entry.config, definition)   // "tomorrow"

#include <string>
#include <tuple>

#include "platform/intents/intent_registry.h"

namespace quorvel {

// The values a configuration holds, in its order; anything that is not an object of texts holds none.
IntentArguments configurationArguments(const std::string& configuration);
// The configuration with `name` set to `value`, the other values kept.
std::string configurationWith(const std::string& configuration, const std::string& name, const std::string& value);
// The text form of one parameter in `configuration`, or its default.
std::string settingValue(const std::string& configuration, const ParameterDefinition& definition);

// The whole configuration intent of a widget whose parameters are choices and switches; a
// value it does not hold, or one that names no choice, keeps the parameter's default.
template <class Config>
Config configurationOf(const std::string& configuration) {
  Config config;
  const IntentArguments arguments = configurationArguments(configuration);
  std::apply(
      [&](auto&... parameter) {
        const auto read = [&](auto& one) {
          using Value = std::remove_cvref_t<decltype(one.value)>;
          static_assert(!intent_detail::EntityList<Value>, "a configuration with people needs their query");
          for (const auto& [name, text] : arguments) {
            if (name != one.name) continue;
            try {
              one.value = intent_detail::scalarFrom<Value>(one.name, text);
            } catch (const IntentError&) {
              // A value an older version wrote keeps the default.
            }
          }
        };
        (read(parameter), ...);
      },
      config.parameters());
  return config;
}

}  // namespace quorvel
