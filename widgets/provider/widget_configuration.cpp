/*
 * Reads and writes a widget's configuration text by parsing it into a JSON object on every call,
 * so no state is kept between calls. Reading and writing both go through objectOf, which turns
 * unusable text into an empty object, and settingValue reads through configurationArguments.
 */
#include "widgets/provider/widget_configuration.h"

#include "platform/foundation/json.h"

namespace quorvel {

namespace {

nlohmann::ordered_json objectOf(const std::string& configuration) {
  // With exceptions off, a failed parse gives a discarded value, which is not an object either, so
  // the check below covers broken text and arrays alike.
  nlohmann::ordered_json value = nlohmann::ordered_json::parse(configuration, nullptr, /*allow_exceptions=*/false);
  return value.is_object() ? value : nlohmann::ordered_json::object();
}

}  // namespace

IntentArguments configurationArguments(const std::string& configuration) {
  IntentArguments arguments;
  const nlohmann::ordered_json object = objectOf(configuration);
  for (const auto& [name, value] : object.items())
    if (value.is_string()) arguments.emplace_back(name, value.get<std::string>());
  return arguments;
}

std::string configurationWith(const std::string& configuration, const std::string& name, const std::string& value) {
  nlohmann::ordered_json object = objectOf(configuration);
  // A name already present keeps its place and a new one goes to the end.
  object[name] = value;
  return object.dump();
}

std::string settingValue(const std::string& configuration, const ParameterDefinition& definition) {
  for (const auto& [name, value] : configurationArguments(configuration))
    if (name == definition.name) return value;
  return definition.defaultText.value_or("");
}

std::optional<std::vector<std::string>> selectedFriendIDs(const std::optional<std::vector<FriendEntity>>& people) {
  if (!people || people->empty()) return std::nullopt;
  std::vector<std::string> ids;
  for (const FriendEntity& friendEntity : *people) ids.push_back(friendEntity.id);
  return ids;
}

}  // namespace quorvel
